// The menu of the main window and its commands.
#include <QMenuBar>

#include "app/dialogs/about_dialog.h"
#include "app/main_window/main_window.h"

namespace vn::app {

// Builds the three menus and keeps every QAction pointer in a member so that SetEnabled and the
// accessors can reach it later; each command lambda is connected with the window as its context
// object, so Qt drops the connection when the window goes away.
void CMyUsbHidTestAppDlg::CreateMenu() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  burnAction_ = file->addAction(QStringLiteral("烧录文件"), this, [this] { OnBurnFile(); });
  configurationAction_ = file->addAction(QStringLiteral("测试配置"), this, [this] { OnTestConfiguration(); });
  file->addSeparator();
  arrangeSampleAction_ = file->addAction(QStringLiteral("整理样本"), this, [this] { OnArrangeSample(); });
  file->addSeparator();
  // close() sends a close event, so this command takes the same path through closeEvent as the
  // window's own close button.
  exitAction_ = file->addAction(QStringLiteral("退出"), this, [this] { close(); });

  QMenu* tools = menuBar()->addMenu(QStringLiteral("工具(&T)"));
  mainInterfaceAction_ = tools->addAction(QStringLiteral("主界面控制"), this, [this] { OnMainInterfaceCommand(); });
  // These two actions have no slot connected, and they are disabled below, so choosing them does
  // nothing.
  icInfoAction_ = tools->addAction(QStringLiteral("显示IC信息"));
  firmwareAction_ = tools->addAction(QStringLiteral("升级固件"));
  icInfoAction_->setEnabled(false);  // always greyed
  firmwareAction_->setEnabled(false);
  // Shown once the station file asks for it (ApplyStationSettings).
  verificationAction_ = tools->addAction(QStringLiteral("参考膜片验证"), this, [this] { RunReferenceVerification(); });
  verificationAction_->setVisible(false);

  QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
  aboutAction_ = help->addAction(QStringLiteral("关于"), this, [this] { OnAbout(); });
}

// Timer 5 is stopped before the virtual call, so an override of OpenMainInterfaceControl always
// starts with no repetition pending; restarting it is left to StartRefreshTimer.
void CMyUsbHidTestAppDlg::OnMainInterfaceCommand() {
  StopRefreshTimer();  // no automatic run while the settings are open
  OpenMainInterfaceControl();
}

void CMyUsbHidTestAppDlg::OnAbout() {
  // A stack dialog shown with exec(): it blocks here until closed and is destroyed on return.
  CAboutDlg about(this);
  about.exec();
}

}  // namespace vn::app
