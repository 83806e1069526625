// The rules of the configuration dialog: opening, the changes made in it,
// import, export, the multi-row key button and the close procedure.
#include "config/configurate_logic.h"

#include "config/config_file.h"
#include "config/configuration_confirmation.h"
#include "config/criterion_setting.h"
#include "config/dialog_exchange.h"
#include "platform/file_readable.h"
#include "platform/paths.h"

namespace vn {

namespace {

// The questions of the close procedure.
constexpr char kInvalidOnCloseText[] = "当前配置错误，继续更改(确定)，还是放弃(取消)？";
constexpr char kConfigErrorCaption[] = "配置错误";
constexpr char kSaveQuestionText[] = "当前配置已经更改，是否保存？";
constexpr char kSaveQuestionCaption[] = "保存当前配置";

}  // namespace

const char* CriterionLogLine(Criterion criterion) {
  return criterion == Criterion::ValueRange ? "判定依据：测试值上下限范围" : "判定依据：样本偏差";
}

ConfigurateLogic::ConfigurateLogic(Tester& tester, ConfigurateView& view, FileChooser& files)
    : tester_(tester), view_(view), files_(files) {}

std::string ConfigurateLogic::InitialFileName() const {
  return JoinPath(JoinPath(tester_.state().appDirectory, "Config"), ".txt");
}

void ConfigurateLogic::Initialise() {
  FillFromMainRecord();
  const Criterion stored = ReadCriterionSetting(tester_.state().appDirectory);
  MainWindowState& s = tester_.state();
  // The basis changes under a confirmation made for the other one: it is
  // confirmed again on closing, as after a radio click.
  if (stored != s.criterion) s.criterionReady = false;
  state_.members.criterionChoice = stored;
  s.criterion = stored;
  tester_.presenter().SetEnabled(Control::ArrangeSampleMenuItem, stored == Criterion::SampleDeviation);
  tester_.UpdateStartButton();
  state_.matrixEdited = false;
  ExchangeOut();
}

void ConfigurateLogic::ChooseCriterion(Criterion choice) {
  MainWindowState& s = tester_.state();
  state_.members.criterionChoice = choice;
  s.criterion = choice;
  s.criterionReady = false;
  tester_.presenter().SetEnabled(Control::ArrangeSampleMenuItem, choice == Criterion::SampleDeviation);
  tester_.UpdateStartButton();
}

void ConfigurateLogic::ListCheckChanged(ChannelAxis axis, ChannelList list, std::size_t item, bool checked) {
  if (item >= ChannelItemCount(axis)) return;
  state_.Axis(axis).List(list)[item] = checked ? 1 : 0;
  if (list != ChannelList::KeyArea) return;
  state_.Keys(axis) = CountKeyChannels(state_.Axis(axis).keyArea, axis);
  UpdateMultiKeyButton();
}

// A count that is no number of channels is refused with its field and its
// one range named, and the field shows the count in force again.
void ConfigurateLogic::ChannelCountEdited(ChannelAxis axis) {
  const bool x = axis == ChannelAxis::X;
  const std::size_t edit = x ? kXCountEdit : kYCountEdit;
  const std::int64_t most = static_cast<std::int64_t>(x ? kXChannelCount : kYChannelCount);
  const std::optional<std::int64_t> typed = ParseExchangeNumber(view_.EditTexts()[edit], ExchangeKind::Unsigned);
  if (!typed || *typed > most) {
    const OperatorMessage m = ExchangeMessage(std::string(x ? "X有效通道数量" : "Y有效通道数量") + "：" +
                                              OutOfRangeText(0, most));
    tester_.presenter().ShowMessage(m.text, m.caption, m.icon, MessageButtons::Ok);
    view_.ShowEditText(edit, std::to_string(x ? state_.members.xCount : state_.members.yCount));
    view_.FocusEdit(edit);
    return;
  }
  ExchangeIn();
  const std::uint8_t count = x ? state_.members.xCount : state_.members.yCount;
  ApplyChannelCount(state_.Axis(axis), axis, count);
  state_.Keys(axis) = CountKeyChannels(state_.Axis(axis).keyArea, axis);
  state_.keyMatrix = {};
  ExchangeOut();
}

bool ConfigurateLogic::MultiKeyDefinitionAvailable() {
  if (state_.keyX.count <= kKeyMatrixSize && state_.keyY.count <= kKeyMatrixSize) return true;
  tester_.presenter().ShowMessage(kTooManyKeyChannelsText, kKeyErrorCaption, MessageIcon::Stop, MessageButtons::Ok);
  return false;
}

// "导入配置": a configuration text file straight into the main record.
void ConfigurateLogic::Import() {
  const auto chosen = files_.ChooseFileToOpen({kConfigFileFilter, InitialFileName(), false});
  if (!chosen || !FileReadable(*chosen)) return;  // cancelled or unreadable: nothing to say
  MainWindowState& s = tester_.state();
  const ConfigParseResult result = ParseConfigFile(*chosen, s.testParameters);
  if (result.ok()) {
    state_.filePath = *chosen;
    FillFromMainRecord();
    ExchangeOut();
    return;
  }
  if (result.status != ConfigParseStatus::OpenFailed) {
    s.criterionReady = false;
    s.configErrorLine = result.errorLine;
    tester_.log().Append(result.logLine);
    tester_.UpdateStartButton();
  }
  Show(result.message);
}

// "导出配置": the dialog's values into a configuration text file and, once
// the file is written, into the main record.
bool ConfigurateLogic::Export() {
  // What is checked and written is what the edits hold now.
  if (!ExchangeIn()) return false;
  const auto invalid = ValidateMembers(state_.members);
  state_.lastValid = !invalid;
  if (invalid) {
    Show(*invalid);
    return false;
  }
  const auto chosen = files_.ChooseFileToSave({kConfigFileFilter, InitialFileName(), true});
  if (!chosen) return false;
  const std::string path = ConfigExportPath(*chosen);
  const ConfigWriteResult written = WriteConfigFile(path, RecordForExport(state_));
  if (!written.ok()) {
    Show(written.message);
    return false;
  }
  state_.filePath = path;
  ExchangeOut();
  MainWindowState& s = tester_.state();
  ApplyToRecord(state_, s.testParameters);
  s.criterion = state_.members.criterionChoice;
  return true;
}

// The close procedure: the criterion is stored first, whatever follows.
CloseOutcome ConfigurateLogic::Close() {
  MainWindowState& s = tester_.state();
  WriteCriterionSetting(s.appDirectory, s.criterion);  // first, whatever follows

  bool closeNow = false;
  if (!ConfirmClosingWhenInvalid(closeNow)) return closeNow ? CloseOutcome::Closed : CloseOutcome::StaysOpen;

  // "Save" that saves nothing (the file dialog cancelled, the file not
  // written) returns to the dialog with the edits, instead of dropping them
  // while the old configuration is confirmed.
  if (ConfigurateChanged(state_, s.testParameters) &&
      tester_.presenter().ShowMessage(kSaveQuestionText, kSaveQuestionCaption, MessageIcon::Warning,
                                      MessageButtons::OkCancel) == MessageResult::Ok &&
      !Export())
    return CloseOutcome::StaysOpen;
  ConfirmConfiguration();
  return CloseOutcome::Closed;
}

// True when the edits hold a valid configuration. Otherwise the operator
// chooses: go on editing (closeNow false) or abandon the dialog (closeNow
// true, nothing applied).
bool ConfigurateLogic::ConfirmClosingWhenInvalid(bool& closeNow) {
  bool valid = ExchangeIn();
  if (valid) {
    const auto invalid = ValidateMembers(state_.members);
    if (invalid) Show(*invalid);
    valid = !invalid;
  }
  state_.lastValid = valid;
  if (valid) return true;
  closeNow = tester_.presenter().ShowMessage(kInvalidOnCloseText, kConfigErrorCaption, MessageIcon::Stop,
                                             MessageButtons::OkCancel) == MessageResult::Cancel;
  return false;
}

void ConfigurateLogic::ConfirmConfiguration() {
  MainWindowState& s = tester_.state();
  // Nothing imported or exported here: the file of the record in force stays named.
  if (!state_.filePath.empty()) s.configFilePath = state_.filePath;
  // The next start takes the confirmed file back.
  if (!s.configFilePath.empty()) WriteConfigurationInUse(s.appDirectory, s.configFilePath);
  vn::ConfirmConfiguration(tester_, s.criterion);
  tester_.presenter().DisplayChanged(DisplayChange::NodeLists);
}

bool ConfigurateLogic::ExchangeIn() {
  const auto failure = ExchangeConfigurateEdits(view_.EditTexts(), state_.members, tester_.presenter());
  if (failure) view_.FocusEdit(failure->field);
  return !failure;
}

void ConfigurateLogic::ExchangeOut() {
  view_.ShowMembers(state_.members);
  view_.ShowChecks(state_);
  UpdateMultiKeyButton();
}

void ConfigurateLogic::FillFromMainRecord() { FillFromRecord(state_, tester_.state().testParameters); }

void ConfigurateLogic::UpdateMultiKeyButton() {
  view_.SetMultiKeyButtonEnabled(MultiKeyDefinitionOffered(state_.keyX, state_.keyY));
}

void ConfigurateLogic::Show(const OperatorMessage& message) {
  tester_.presenter().ShowMessage(message.text, message.caption, message.icon, MessageButtons::Ok);
}

}  // namespace vn
