// The sample work directory and what goes in and out of it: the film on the
// fixture captured as a new sample file, a listed sample copied to a file the
// operator chose ("导出样本文件"), and the directory emptied ("清空列表").
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "config/operator_message.h"
#include "engine/main_window_state.h"
#include "engine/tester.h"
#include "samples/sample_file.h"

namespace vn {

// --- capture -----------------------------------------------------------------

// Capturing the film on the fixture as a sample. The sample dialog raises
// the main window's capture request flag; the next tick of the main window's
// timer 4 runs one test and writes the measured values as a new sample file,
// then lowers the flag, which the dialog waits for.

// The dialog's capture command.
inline void RequestCapture(MainWindowState& state) { state.captureRequested = true; }
inline bool CapturePending(const MainWindowState& state) { return state.captureRequested; }

struct CaptureStepResult {
  bool ran = false;                         // a capture was requested and a test was run
  RunOutcome outcome;                       // of that test
  CaptureJudgement judgement = CaptureJudgement::NotJudged;  // how the film would have been judged
  bool declined = false;                    // the film did not pass and was not kept as a sample
  std::optional<SampleWriteResult> sample;  // nothing when the run was aborted or the film declined
};

// Asked when the captured film would be NG: true keeps it as a sample anyway.
// Without an answer such a film is never kept.
using KeepUnpassedCapture = std::function<bool(CaptureJudgement)>;

// Timer 4's capture step: nothing unless a capture is requested. A run that
// was aborted (board or controller not answering) writes no sample, since
// its values are not those of the film; the request is lowered in any case
// so the dialog does not wait forever.
// The time of writing comes from `now`, asked after the run.
using SampleClock = std::function<SampleTime()>;
CaptureStepResult RunCaptureStep(Tester& tester, const SampleClock& now = CurrentSampleTime,
                                 const KeepUnpassedCapture& keepUnpassed = {});

// The question for a film that did not pass, in the operator's words.
inline constexpr char kKeepNgCaptureQuestion[] = "该膜片判定为NG，仍要作为样本吗？";

// --- export ------------------------------------------------------------------

// "导出样本文件": a listed sample file copied to a name the operator chose.

// ".ini" is appended unless the chosen file name already ends in exactly
// ".ini" (letter case counts, so "A.INI" becomes "A.INI.ini").
std::string SampleExportPath(const std::string& chosenPath);

struct SampleExportResult {
  bool copied = false;
  OperatorMessage message;  // when the target could not be written
};

// Copies the sample over the target. A sample file that has vanished copies
// nothing and says nothing.
SampleExportResult ExportSampleFile(const std::string& samplePath, const std::string& targetPath);

// --- emptying the directory --------------------------------------------------

// Emptying the sample work directory for "清空列表": every "*.ini" file in
// it goes, listed or not; other files and sub-folders stay.

// The number of files deleted; a missing directory deletes nothing.
std::size_t DeleteSampleFiles(const std::string& sampleWorkDirectory);

}  // namespace vn
