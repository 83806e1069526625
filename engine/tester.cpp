/*
 * Owns the link, controller and window state behind the main window and turns its events into
 * state and button changes. Construction wires the link to the shared log and sends board messages
 * into forwarded_. Connection steps and hot-plug changes keep connection_ in step with the board,
 * and ProcessForwardedMessages decodes queued self-test messages into the current run.
 * UpdateStartButton and ConfirmCriterion set Start from StartAllowed: a confirmed criterion and a
 * live link.
 */
#include "engine/tester.h"

#include "engine/self_test.h"
#include "link/board_identity.h"
#include "platform/paths.h"

namespace vn {

// Members are built in declaration order, so log_ exists before link_ takes it, and link_ exists
// before controller_ takes it.
Tester::Tester(HidBackend& backend, Presenter& presenter, TesterOptions options)
    : backend_(backend),
      presenter_(presenter),
      link_(backend, log_, options.linkTiming),
      controller_(link_, log_, options.controllerTiming) {
  state_.appDirectory = options.appDirectory.empty() ? CurrentDirectory() : options.appDirectory;
  state_.sampleWorkDirectory =
      options.sampleWorkDirectory.empty() ? DefaultSampleWorkDirectory() : options.sampleWorkDirectory;
  // Forwarded messages go to the user-interface thread; the reader never waits.
  link_.SetMessageHandler([this](const BridgeReport& report) { forwarded_.Push(report); });
}

void Tester::Initialise() {
  EnsureDirectory(JoinPath(state_.appDirectory, "Config"));
  EnsureDirectory(JoinPath(state_.appDirectory, "Sample"));
  EnsureDirectory(state_.sampleWorkDirectory);
  // Counters start at zero and the basis at value ranges; criterionReady is left unchanged, so
  // Start still waits for ConfirmCriterion.
  state_.counters = {};
  state_.criterion = Criterion::ValueRange;
  presenter_.SetEnabled(Control::ArrangeSampleMenuItem, false);
}

void Tester::OnFirstShow() {
  if (shown_) return;  // the start-up actions run once, however often the window is shown
  shown_ = true;
  presenter_.SetEnabled(Control::StartButton, false);
  presenter_.SetEnabled(Control::BurnMenuItem, true);
}

// --- connection ----------------------------------------------------------------------

bool Tester::TryDiscover() { return link_.deviceFound() || link_.FindTestBoard(); }

// After LinkFailed the operator is asked to re-plug; discovery resumes with
// the board's arrival.
ConnectionOutcome Tester::RunConnectionStep() {
  const ConnectionOutcome outcome = ConnectionSequence(controller_, connection_, state_.sheetType);
  if (outcome == ConnectionOutcome::Ready && state_.criterionReady)
    presenter_.SetEnabled(Control::StartButton, true);
  return outcome;
}

BoardChange Tester::HandleDeviceChange(const DeviceChange& change) {
  const std::string boardPath = link_.devicePath();
  // With no board open the path is empty and every change is ignored; paths are compared ignoring
  // case.
  if (boardPath.empty() || !PathsEqualIgnoringCase(change.path, boardPath)) return BoardChange::None;
  if (change.kind == DeviceChange::Kind::Arrival) {
    log_.Append("测试板已连接");
    // An arrival for a board that is already open changes nothing.
    return link_.deviceFound() ? BoardChange::None : BoardChange::DiscoveryNeeded;
  }
  log_.Append("测试板已断开");
  // Removal marks the controller unready and disables Start and burn before closing the handles;
  // linkOk then stays false until reconnection.
  connection_.controllerReady = false;
  presenter_.SetEnabled(Control::StartButton, false);
  presenter_.SetEnabled(Control::BurnMenuItem, false);
  if (link_.deviceFound()) link_.CloseBoardHandles();
  connection_.linkOk = false;
  return BoardChange::Removed;
}

void Tester::ProcessForwardedMessages() {
  for (const BridgeReport& report : forwarded_.TakeAll()) {
    // Byte 3 carries the report id; position 0 means no object owns it, and messages from objects
    // other than the self test are dropped.
    const std::uint8_t position = controller_.table().ObjectIndexForReportId(report[3]);
    if (position == 0 || controller_.table().Entry(position).type != object_type::kSelfTest) continue;
    DecodeSelfTestMessage(report, state_.run, log_);
  }
}

// --- readiness ------------------------------------------------------------------------

void Tester::UpdateStartButton() { presenter_.SetEnabled(Control::StartButton, StartAllowed()); }

void Tester::ConfirmCriterion(Criterion criterion) {
  state_.criterion = criterion;
  state_.criterionReady = true;
  presenter_.SetEnabled(Control::ArrangeSampleMenuItem, criterion == Criterion::SampleDeviation);
  UpdateStartButton();
}

}  // namespace vn
