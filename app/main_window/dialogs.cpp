// The menu commands that open the settings, sample and burn dialogs.
#include "app/dialogs/burn_dialog.h"
#include "app/dialogs/configuration_dialog.h"
#include "app/dialogs/main_interface_dialog.h"
#include "app/dialogs/sample_dialog.h"
#include "app/main_window/main_window.h"
#include "app/qt_file_chooser.h"

namespace vn::app {

// Returns either the chooser supplied in the options or the window's own CFileDialogChooser.
FileChooser& CMyUsbHidTestAppDlg::fileChooser() { return *fileChooser_; }

void CMyUsbHidTestAppDlg::OnBurnFile() {
  // The burn and configuration dialogs are modal stack objects; exec blocks until they close.
  CFlashMemory dialog(tester(), fileChooser(), this);
  dialog.exec();
}

void CMyUsbHidTestAppDlg::OnTestConfiguration() {
  CConfigurate dialog(tester(), fileChooser(), this);
  dialog.exec();
}

void CMyUsbHidTestAppDlg::OnArrangeSample() {
  // The sample dialog is created once and kept, so its state survives closing, and the capture
  // request is connected only at creation, which avoids duplicate connections.
  if (sampleDialog_ == nullptr) {
    sampleDialog_ = new CArrangeSample(tester(), fileChooser(), this);
    connect(sampleDialog_, &CArrangeSample::captureTimerRequested, this, [this] { StartSampleCaptureTimer(); });
  }
  sampleDialog_->ShowCentredOver(this);
}

void CMyUsbHidTestAppDlg::OpenMainInterfaceControl() {
  CMainInterfaceControl dialog(tester(), this);
  // These requests reach the main window only while exec runs; the connections end with the stack
  // dialog.
  connect(&dialog, &CMainInterfaceControl::refreshTimerStartRequested, this,
          [this](int intervalMs) { StartRefreshTimer(intervalMs); });
  connect(&dialog, &CMainInterfaceControl::refreshTimerStopRequested, this, [this] { StopRefreshTimer(); });
  connect(&dialog, &CMainInterfaceControl::screenLayoutRequested, this, [this] { ApplyScreenLayout(); });
  dialog.exec();
}

void CMyUsbHidTestAppDlg::StoreCapturedSample(const RunOutcome& outcome) {
  // An outcome is dropped if the sample dialog has never been opened.
  if (sampleDialog_ != nullptr) sampleDialog_->StoreCapturedSample(outcome);
}

}  // namespace vn::app
