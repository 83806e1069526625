// The rules of the sample dialog: creation, settings and closing, the
// capture handshake, the file operations, averaging and putting a sample
// into use.
#include "samples/arrange_sample_logic.h"

#include "platform/file_readable.h"
#include "platform/paths.h"
#include "platform/sha256.h"
#include "samples/sample_capture.h"
#include "samples/sample_file.h"
#include "samples/sample_limits_derivation.h"
#include "samples/sample_messages.h"
#include "samples/sample_statistics.h"

namespace vn {

// --- creation, settings and closing; the helpers of the operations ----------

ArrangeSampleLogic::ArrangeSampleLogic(Tester& tester, ArrangeSampleView& view, FileChooser& files)
    : tester_(tester), view_(view), files_(files) {}

std::string ArrangeSampleLogic::InitialFileName() const {
  return JoinPath(JoinPath(tester_.state().appDirectory, "Sample"), ".ini");
}

void ArrangeSampleLogic::Create() {
  const SampleSettingsReadResult read = ReadSampleSettings(tester_.state().appDirectory);
  // An unreadable file leaves the initial settings, capacity 0 among them.
  settings_ = read.settings;
  if (!read.ok()) Show(read.message);
  list_ = SampleList(settings_.NumberOfSamplesListMAX);
  ShowMethodControls();
  for (const auto control : {ArrangeSampleControl::AverageButton, ArrangeSampleControl::ClearButton,
                             ArrangeSampleControl::ImportButton, ArrangeSampleControl::ExportButton})
    view_.SetEnabled(control, true);
  view_.SetEnabled(ArrangeSampleControl::SelectAllBox, false);
  view_.ShowSelectAll(false, kSelectAllCaption);
  LinkTick();
  ShowSettings();
}

void ArrangeSampleLogic::SelectAll(bool ticked) {
  for (std::size_t row = 0; row < list_.entryCount() && row < view_.RowCount(); ++row) view_.SetRowTicked(row, ticked);
  view_.ShowSelectAll(ticked, ticked ? kUnselectAllCaption : kSelectAllCaption);
}

void ArrangeSampleLogic::ChooseDeviationMethod(int method) {
  settings_.deviation.DeviationMethod = method;
  ShowMethodControls();
}

void ArrangeSampleLogic::Close() {
  TakeSettings();
  const SampleSettingsWriteResult written =
      WriteSampleSettings(tester_.state().appDirectory, settings_, tester_.state().configFilePath);
  if (!written.ok) Show(written.message);
  ShowSettings();
}

bool ArrangeSampleLogic::AddRow(const SampleRecord& record) {
  const auto row = list_.Add(record.path);
  if (!row) {
    Show(SampleDialogMessage(kSampleListFullText));
    return false;
  }
  record_ = record;
  view_.InsertRow(*row, SampleRowTextsFor(*row, record));
  return true;
}

std::vector<std::size_t> ArrangeSampleLogic::TickedEntries() const {
  std::vector<bool> ticked;
  for (std::size_t row = 0; row < list_.entryCount() && row < view_.RowCount(); ++row)
    ticked.push_back(view_.RowTicked(row));
  return list_.TickedEntries(ticked);
}

bool ArrangeSampleLogic::ListEmpty() {
  if (list_.entryCount() != 0) return false;
  Show(SampleDialogMessage(kSampleListEmptyText));
  return true;
}

// The settings from the controls; an entry with a message stops the reading
// there, and the operation goes on with what was taken.
void ArrangeSampleLogic::TakeSettings() {
  DeviationSettings& d = settings_.deviation;
  const int choice = view_.DeviationMethodChoice();
  if (choice == kAbsoluteDeviation || choice == kPercentageDeviation) d.DeviationMethod = choice;
  const auto failure = ExchangeDeviationEdits(view_.DeviationTexts(), d, tester_.presenter());
  if (failure) view_.FocusDeviationEdit(failure->field);
}

void ArrangeSampleLogic::ShowSettings() { view_.ShowDeviation(settings_.deviation); }

void ArrangeSampleLogic::ShowMethodControls() {
  const int method = settings_.deviation.DeviationMethod;
  if (method == kAbsoluteDeviation || method == kPercentageDeviation) {
    view_.SetEnabled(ArrangeSampleControl::AbsoluteControls, method == kAbsoluteDeviation);
    view_.SetEnabled(ArrangeSampleControl::PercentageControls, method == kPercentageDeviation);
  }
}

void ArrangeSampleLogic::Show(const OperatorMessage& message) {
  tester_.presenter().ShowMessage(message.text, message.caption, message.icon, MessageButtons::Ok);
}

// --- capture -----------------------------------------------------------------

// "获取一个样本": the handshake with the main window's timer 4. The capture
// button is enabled exactly while the board is ready and no capture is
// pending, whatever the last capture or refusal did.

void ArrangeSampleLogic::UpdateCaptureButton() {
  view_.SetEnabled(ArrangeSampleControl::CaptureButton, tester_.connection().linkOk && !capturePending_);
}

CaptureStart ArrangeSampleLogic::Capture() {
  view_.SetEnabled(ArrangeSampleControl::AverageButton, true);
  view_.SetEnabled(ArrangeSampleControl::SelectAllBox, true);
  if (list_.CaptureCapacity() == 0) {
    Show(SampleCapacityZeroMessage(SampleSettingsPath(tester_.state().appDirectory)));
    return CaptureStart::Refused;
  }
  if (!list_.CaptureAllowed()) {
    Show(SampleDialogMessage(kSampleListFullText));
    list_.RestartAtTop();
    return CaptureStart::Refused;
  }
  capturedSample_.reset();
  capturePending_ = true;
  UpdateCaptureButton();
  RequestCapture(tester_.state());
  return CaptureStart::Requested;
}

void ArrangeSampleLogic::StoreCapturedSample(const RunOutcome& outcome) {
  if (!outcome.judged) {  // an aborted run holds no values of the film
    Show(SampleDialogMessage(kCaptureAbortedText));
    return;
  }
  // A capture run says how the film would have been judged; a production run has its verdict.
  const bool wouldFail = outcome.sampleCapture ? tester_.state().run.captureJudgement == CaptureJudgement::Ng
                                               : !outcome.passed;
  if (wouldFail && !AskToKeepNgFilm()) return;
  const SampleWriteResult written = WriteCapturedSample(tester_.state());
  if (!written.ok()) {
    Show(written.message);
    return;
  }
  capturedSample_ = written.record;
}

bool ArrangeSampleLogic::AskToKeepNgFilm() {
  return tester_.presenter().ShowMessage(kKeepNgCaptureQuestion, kSampleDialogCaption, MessageIcon::Question,
                                         MessageButtons::YesNoDefaultNo) == MessageResult::Yes;
}

bool ArrangeSampleLogic::CaptureFinished() {
  if (CapturePending(tester_.state())) return false;
  if (capturedSample_) AddRow(*capturedSample_);
  capturedSample_.reset();
  capturePending_ = false;
  UpdateCaptureButton();
  return true;
}

// --- import, export and clearing ---------------------------------------------

// "导入样本文件", "导出样本文件" and "清空列表".

void ArrangeSampleLogic::Import() {
  const auto chosen = files_.ChooseFileToOpen({kSampleFileFilter, InitialFileName(), false});
  if (!chosen || !FileReadable(*chosen)) return;
  if (list_.Full()) {
    Show(SampleDialogMessage(kSampleListFullText));
    return;
  }
  // A file that is no sample of this configuration would later give limits from zeros.
  const SampleFileCheck check = CheckSampleFile(*chosen, tester_.state().testParameters);
  if (!check.ok()) {
    Show(SampleFileRefusedMessage(*chosen, check));
    return;
  }
  const SampleHeaderResult header = ReadSampleHeader(*chosen);
  if (!header.ok()) {
    Show(header.message);
    return;
  }
  AddRow(header.record);
}

void ArrangeSampleLogic::Export() {
  if (ListEmpty()) return;
  const std::vector<std::size_t> ticked = TickedEntries();
  if (ticked.empty()) {
    Show(SampleDialogMessage(kNoSampleTickedForExportText));
    return;
  }
  for (const std::size_t entry : ticked) {
    const auto chosen = files_.ChooseFileToSave({kSampleFileFilter, InitialFileName(), true});
    if (chosen) {
      const SampleExportResult exported = ExportSampleFile(list_.Path(entry), SampleExportPath(*chosen));
      if (!exported.copied && !exported.message.text.empty()) Show(exported.message);
    }
    view_.SetRowTicked(entry, false);
  }
}

void ArrangeSampleLogic::Clear() {
  view_.RemoveAllRows();
  list_.Clear();
  view_.SetEnabled(ArrangeSampleControl::AverageButton, false);
  view_.SetEnabled(ArrangeSampleControl::SelectAllBox, false);
  view_.ShowSelectAll(false, kSelectAllCaption);
  DeleteSampleFiles(tester_.state().sampleWorkDirectory);
}

// --- averaging and use -------------------------------------------------------

// "生成平均样本" and "使用选中样本".

void ArrangeSampleLogic::Average() {
  if (ListEmpty()) return;
  const MainWindowState& s = tester_.state();
  const SampleAverageResult average = AverageSamples(list_.PathsOf(TickedEntries()), s.testParameters);
  if (!average.ok) {
    Show(average.message);
    return;
  }
  if (list_.Full()) {  // no file that could never be listed
    Show(SampleDialogMessage(kSampleListFullText));
    return;
  }
  const SampleWriteResult written = WriteAverageSample(s, average.values);
  if (!written.ok()) {
    Show(written.message);
    return;
  }
  AddRow(written.record);
}

void ArrangeSampleLogic::UseSelected() {
  TakeSettings();
  view_.SetEnabled(ArrangeSampleControl::UseButton, false);
  if (!ListEmpty()) {
    const SampleUseResult use =
        UseSelectedSample(tester_, record_, list_.PathsOf(TickedEntries()), settings_.deviation);
    if (!use.message.text.empty()) Show(use.message);
  }
  view_.SetEnabled(ArrangeSampleControl::UseButton, true);
  ShowSettings();
}

// --- putting a sample into use -----------------------------------------------

SampleUseResult UseSelectedSample(Tester& tester, SampleRecord& record, const std::vector<std::string>& tickedPaths,
                                  const DeviationSettings& settings) {
  if (tickedPaths.empty()) return {false, SampleDialogMessage(kNoSampleTickedForUseText)};
  if (tickedPaths.size() > 1) return {false, SampleDialogMessage(kTooManySamplesForUseText)};
  if (DeviationLeavesNoRoom(settings)) return {false, SampleDialogMessage(kZeroDeviationText)};

  MainWindowState& state = tester.state();
  const std::string& path = tickedPaths.front();
  // The fingerprint first: the limits are derived from the contents it stands for.
  const std::optional<std::string> fingerprint = FileSha256Hex(path);
  const SampleLimitsResult derived = DeriveSampleLimits(path, state.testParameters, settings);
  if (!derived.ok()) return {false, derived.message};

  record.path = path;
  state.sampleLimits = derived.limits;
  state.sampleInForce = {path, DeviationText(settings)};
  const LimitFilesResult records = WriteSampleLimitFiles(state.appDirectory, state.sampleLimits);
  // Kept for the next start; a sample that cannot be read again is asked for again then.
  const SampleSettingsWriteResult kept =
      RecordSampleInUse(state.appDirectory, {path, fingerprint.value_or("")}, settings);
  tester.ConfirmCriterion(Criterion::SampleDeviation);
  tester.log().Append(kSampleInUseLogLine);
  if (!records.ok) return {true, records.message};
  return {true, kept.ok ? OperatorMessage{} : kept.message};
}

}  // namespace vn
