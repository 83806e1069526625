/*
 * Holds the main window's capture step, the export target names and copies, and the emptying of
 * the sample work directory. RunCaptureStep acts only while state.captureRequested is set. It runs
 * one sample-capture test and writes the measured values as a new sample, unless the run was
 * aborted or an NG film is declined. It then lowers the flag whether or not a sample was written.
 */
#include "samples/sample_capture.h"

#include <filesystem>
#include <system_error>

#include "platform/file_chooser.h"
#include "platform/file_copy.h"
#include "platform/native_path.h"
#include "samples/sample_messages.h"

namespace vn {

// --- capture -----------------------------------------------------------------

CaptureStepResult RunCaptureStep(Tester& tester, const SampleClock& now, const KeepUnpassedCapture& keepUnpassed) {
  CaptureStepResult result;
  MainWindowState& state = tester.state();
  if (!state.captureRequested) return result;
  result.ran = true;
  result.outcome = tester.RunTest(RunPurpose::SampleCapture);
  result.judgement = state.run.captureJudgement;
  if (result.outcome.judged) {
    // An NG film is kept only when a keepUnpassed callback exists and answers true. A NotJudged or
    // OK film is kept without asking.
    const bool keep = result.judgement != CaptureJudgement::Ng || (keepUnpassed && keepUnpassed(result.judgement));
    result.declined = !keep;
    if (keep) result.sample = WriteCapturedSample(state, now());
  }
  state.captureRequested = false;
  return result;
}

// --- export ------------------------------------------------------------------

std::string SampleExportPath(const std::string& chosenPath) {
  const std::string name = FileNameOfPath(chosenPath);
  // The size test comes first because a name shorter than four characters cannot end in ".ini". So
  // "a.ini" stays as it is, and "a.txt" becomes "a.txt.ini".
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ini") != 0) return chosenPath + ".ini";
  return chosenPath;
}

SampleExportResult ExportSampleFile(const std::string& samplePath, const std::string& targetPath) {
  const CopyResult copy = CopyFileReplacing(samplePath, targetPath);
  if (copy) return {true, {}};
  // A source that cannot be read gives no message. Any other copy failure is reported against the
  // target.
  if (copy.status == CopyStatus::SourceUnreadable) return {false, {}};
  return {false, FileWriteFailedMessage(targetPath)};
}

// --- emptying the directory --------------------------------------------------

namespace fs = std::filesystem;

std::size_t DeleteSampleFiles(const std::string& sampleWorkDirectory) {
  std::error_code error;
  std::size_t deleted = 0;
  for (fs::directory_iterator it(NativePath(sampleWorkDirectory), error), end; !error && it != end; it.increment(error)) {
    std::error_code fileError;
    // Only regular files with the extension ".ini" are removed. A file whose removal fails is
    // skipped and not counted.
    if (!it->is_regular_file(fileError) || it->path().extension() != ".ini") continue;
    if (fs::remove(it->path(), fileError)) ++deleted;
  }
  return deleted;
}

}  // namespace vn
