// The timers of the main window and the device changes of the hot-plug
// watcher. Every handler runs on the user-interface thread; none enters the
// core while another handler is inside it (a message box of the core runs a
// nested event loop, in which timers go on firing).
#include "app/main_window/main_window.h"

#include <QInputDialog>

#include "app/busy_scope.h"
#include "app/widgets/node_grid_model.h"
#include "app/widgets/node_list_view.h"
#include "results/record_names.h"
#include "results/results_recorder.h"

namespace vn::app {

void CMyUsbHidTestAppDlg::CreateTimers() {
  connect(&connectionTimer_, &QTimer::timeout, this, [this] { OnConnectionTimer(); });
  connect(&discoveryTimer_, &QTimer::timeout, this, [this] { OnDiscoveryTimer(); });
  verdictTimer_.setSingleShot(true);
  connect(&verdictTimer_, &QTimer::timeout, this, [this] { OnVerdictTimer(); });
  connect(&captureTimer_, &QTimer::timeout, this, [this] { OnCaptureTimer(); });
  connect(&refreshTimer_, &QTimer::timeout, this, [this] { OnRefreshTimer(); });
  connect(&hotPlugTimer_, &QTimer::timeout, this, [this] { OnHotPlugPoll(); });
  connect(&forwardedTimer_, &QTimer::timeout, this, [this] { OnForwardedMessages(); });
  settleTimer_.setSingleShot(true);
  connect(&settleTimer_, &QTimer::timeout, this, [this] { ApplyPendingScreenLayout(); });
  connect(&policyTimer_, &QTimer::timeout, this, [this] { CheckVerificationDue(); });
}

RunOutcome CMyUsbHidTestAppDlg::RunTest(RunPurpose purpose) {
  if (busy_ > 0 || tester_->runInProgress()) return {};
  BusyScope scope(busy_);
  if (purpose == RunPurpose::Film && !FilmMayBeTested(/*ask=*/true)) return {};
  FilmDetails details;
  if (askSerial_ && purpose == RunPurpose::Film) {
    const std::optional<std::string> serial = AskSerial();
    if (!serial) return {};  // the operator cancelled: no film is tested
    details.serial = *serial;
  }
  verdictTimer_.stop();
  valueList_->clearSelection();  // a row picked during the last film is no mark on this one
  differenceList_->clearSelection();
  const RunOutcome outcome = tester_->RunTest(purpose);
  if (recorder_) {
    const RecordResult recorded = recorder_->Record(*tester_, outcome, details);
    if (!recorded.written) ShowRecordFailure(recorded.failureLine);
  }
  if (outcome.startVerdictTimer) verdictTimer_.start(kVerdictResetMs);
  valueModel_->NotifyColoursChanged();  // the self test may have blamed channels after the values were written
  BringFailingNodesIntoView();
  return outcome;
}

// Timer 1 runs the connection sequence until it is ready or the link failed.
void CMyUsbHidTestAppDlg::OnConnectionTimer() {
  if (busy_ > 0) return;
  BusyScope scope(busy_);
  if (tester_->RunConnectionStep() != ConnectionOutcome::Interrupted) connectionTimer_.stop();
}

// Timer 2 looks for the board until one is open, then hands over to timer 1
// unless the controller is ready already.
void CMyUsbHidTestAppDlg::OnDiscoveryTimer() {
  if (busy_ > 0) return;
  BusyScope scope(busy_);
  if (!tester_->TryDiscover()) return;
  discoveryTimer_.stop();
  if (!tester_->ControllerReady()) connectionTimer_.start(kTimerPeriodMs);
}

void CMyUsbHidTestAppDlg::ApplyBoardChange(BoardChange change) {
  switch (change) {
    case BoardChange::None: break;
    case BoardChange::DiscoveryNeeded:
      if (!discoveryTimer_.isActive()) discoveryTimer_.start(kTimerPeriodMs);
      break;
    case BoardChange::Removed: connectionTimer_.stop(); break;
  }
}

void CMyUsbHidTestAppDlg::OnVerdictTimer() {
  if (busy_ > 0) return;
  tester_->ResetVerdictAfterRun();
}

void CMyUsbHidTestAppDlg::OnCaptureTimer() {
  if (busy_ > 0 || !tester_->state().captureRequested) return;
  captureTimer_.stop();
  const RunOutcome outcome = RunTest(RunPurpose::SampleCapture);
  StoreCapturedSample(outcome);
  tester_->state().captureRequested = false;
}

void CMyUsbHidTestAppDlg::OnRefreshTimer() {
  const MainWindowState& s = tester_->state();
  if (busy_ > 0 || !FilmMayBeTested(/*ask=*/false)) return;  // the result panel says why
  if (s.criterionReady && tester_->connection().linkOk) RunTest();
}

void CMyUsbHidTestAppDlg::OnHotPlugPoll() {
  if (busy_ > 0) return;  // changes are noticed on the next poll
  BusyScope scope(busy_);
  for (const DeviceChange& change : watcher_.Poll()) ApplyBoardChange(tester_->HandleDeviceChange(change));
}

void CMyUsbHidTestAppDlg::OnForwardedMessages() {
  if (busy_ > 0) return;
  tester_->ProcessForwardedMessages();
}

void CMyUsbHidTestAppDlg::StartRefreshTimer(int intervalMs) {
  if (intervalMs <= 0) {
    refreshTimer_.stop();
    return;
  }
  refreshTimer_.start(intervalMs);
}

void CMyUsbHidTestAppDlg::StopRefreshTimer() { refreshTimer_.stop(); }

void CMyUsbHidTestAppDlg::StartSampleCaptureTimer() { captureTimer_.start(kTimerPeriodMs); }

bool CMyUsbHidTestAppDlg::timerActive(int number) const {
  switch (number) {
    case 1: return connectionTimer_.isActive();
    case 2: return discoveryTimer_.isActive();
    case 3: return verdictTimer_.isActive();
    case 4: return captureTimer_.isActive();
    case 5: return refreshTimer_.isActive();
    default: return false;
  }
}

std::optional<std::string> CMyUsbHidTestAppDlg::AskSerial() {
  bool ok = false;
  const QString serial = QInputDialog::getText(this, windowTitle(), QStringLiteral("请扫描或输入产品序列号："),
                                               QLineEdit::Normal, QString(), &ok);
  if (!ok) return std::nullopt;
  const std::string text = serial.trimmed().toStdString();
  switch (CheckRecordName(text)) {
    case RecordNameFault::None: return text;
    case RecordNameFault::TooLong:
      ShowMessage("序列号超过 " + std::to_string(kRecordNameMaxCharacters) + " 个字符，未测试。", {}, MessageIcon::Warning,
                  MessageButtons::Ok);
      break;
    case RecordNameFault::ControlCharacter:
      ShowMessage("序列号含有控制字符，未测试。", {}, MessageIcon::Warning, MessageButtons::Ok);
      break;
  }
  return std::nullopt;
}

}  // namespace vn::app
