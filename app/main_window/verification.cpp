// Beyond PASS and NG, as the station file (Config/Station.ini) asks for it:
// the margin's colour legend, the menu item "参考膜片验证", and the policy
// "verification required every N hours", under which Start asks for the
// reference film first. The decisions (the margin, whether a verification
// is due, the verification run and its record) are the core's; this file
// presents them.
#include <QAction>
#include <QLabel>
#include <QStatusBar>

#include <iostream>

#include "app/busy_scope.h"
#include "app/colorref.h"
#include "app/dialogs/verification_result_dialog.h"
#include "app/main_window/main_window.h"
#include "app/widgets/node_grid_model.h"
#include "app/widgets/node_list_view.h"
#include "results/reference_verification.h"
#include "results/station_file_warnings.h"

namespace vn::app {

namespace {

constexpr char kVerificationCaption[] = "参考膜片验证";


QString Swatch(Colorref colour, bool filled) {
  const QString name = ToQColor(colour).name();
  return filled ? QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>").arg(name)
                : QStringLiteral("<span style=\"color:%1\">■</span>").arg(name);
}

// The legend of the value list's colours, shown only while the station sets a margin.
QString ColourLegendText(const MarginSetting& margin) {
  return QStringLiteral("图例：") + Swatch(kRed, false) + QStringLiteral(" 红字 不合格　　") + Swatch(kBlue, false) +
         QStringLiteral(" 蓝字 自检故障通道　　") + Swatch(kAmber, true) +
         QStringLiteral(" 琥珀色 临界节点（合格，但") + QString::fromStdString(MarginWords(margin)) +
         QStringLiteral("）");
}

}  // namespace

void CMyUsbHidTestAppDlg::ApplyStationSettings() {
  MainWindowState& s = tester_->state();
  for (const std::string& warning : StationFileWarnings(s.appDirectory)) {
    tester_->log().Append(warning);
    std::cerr << warning << "\n";
  }
  stationSettings_ = LoadStationSettings(s.appDirectory);
  const StationSettings& settings = stationSettings_.settings;
  // A file that cannot be read turns nothing on; Start then says why it tests no film.
  s.margin = stationSettings_.ok ? settings.margin : MarginSetting{};
  verificationAction_->setVisible(!stationSettings_.ok || !settings.referenceSample.empty() ||
                                  settings.verificationIntervalHours > 0);
  if (s.margin.enabled()) ShowColourLegend();
  CheckVerificationDue();
}

void CMyUsbHidTestAppDlg::ShowColourLegend() {
  if (colourLegend_ == nullptr) {
    colourLegend_ = new QLabel(this);
    colourLegend_->setTextFormat(Qt::RichText);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(colourLegend_, 1);
  }
  colourLegend_->setText(ColourLegendText(tester_->state().margin));
}

void CMyUsbHidTestAppDlg::CheckVerificationDue() {
  const int hours = stationSettings_.ok ? stationSettings_.settings.verificationIntervalHours : 0;
  verificationDue_ = CheckStationVerificationDue(hours, tester_->state().appDirectory, CurrentLocalDateTime());
  ShowVerdictReason();
}

bool CMyUsbHidTestAppDlg::FilmMayBeTested(bool ask) {
  if (!stationSettings_.ok) {
    if (ask) {
      tester_->log().Append(StationSettingsNotice(stationSettings_));
      ShowMessage(StationSettingsNotice(stationSettings_) + "\n不能测试，请联系工程师。", {}, MessageIcon::Stop,
                  MessageButtons::Ok);
    }
    return false;
  }
  CheckVerificationDue();
  if (!verificationDue_.due) return true;
  const std::string question = VerificationDueNotice(verificationDue_) + "\n" + VerificationDueDetail(verificationDue_) +
                               "\n请放上参考膜片，现在进行参考膜片验证吗？";
  // No unless the operator says yes: whatever lies on the fixture is not verified by a reflexive Space.
  if (ask && ShowMessage(question, kVerificationCaption, MessageIcon::Question, MessageButtons::YesNoDefaultNo) ==
                 MessageResult::Yes)
    VerifyReferenceFilmNow();
  return false;
}

bool CMyUsbHidTestAppDlg::RunReferenceVerification() {
  if (busy_ > 0 || tester_->runInProgress()) return false;
  BusyScope scope(busy_);
  return VerifyReferenceFilmNow();
}

bool CMyUsbHidTestAppDlg::VerifyReferenceFilmNow() {
  const auto refuse = [this](const std::string& text) {
    ShowMessage(text, kVerificationCaption, MessageIcon::Warning, MessageButtons::Ok);
    return false;
  };
  if (!tester_->connection().linkOk) return refuse("测试板未连接，不能进行参考膜片验证");
  const VerificationSetup setup = ResolveVerificationSetup(stationSettings_, {}, {});
  if (!setup.ok()) return refuse(VerificationSetupNotice(setup));
  const ReferenceLoad reference = LoadReferenceNodes(setup.reference, tester_->state().testParameters);
  if (!reference.ok) return refuse(ReferenceProblemNotice(reference, setup.reference));

  verdictTimer_.stop();  // the outcome stays until the next run
  valueList_->clearSelection();
  differenceList_->clearSelection();
  driftedNodes_.reset();
  const ReferenceVerification verification = VerifyReferenceFilm(*tester_, setup, reference.nodes, station_);
  for (const DriftedNode& node : verification.record.result.drifted)
    driftedNodes_.set(NodeIndex(node.node.x, node.node.y));
  valueModel_->NotifyColoursChanged();
  BringFailingNodesIntoView();
  CheckVerificationDue();  // a recorded pass lifts the notice
  if (!verification.record.result.drifted.empty()) ShowVerificationResult(verification.record);
  if (!verification.recorded)
    return refuse("验证记录写入失败：" + verification.recordPath + "\n这次验证没有记录，不能作为验证依据。");
  return verification.record.passed();
}

void CMyUsbHidTestAppDlg::ShowVerificationResult(const VerificationRecord& record) {
  if (verificationResultDialog_ == nullptr) verificationResultDialog_ = new CVerificationResultDlg(this);
  verificationResultDialog_->ShowRecord(record);
  verificationResultDialog_->ShowCentredOver(this);
}

}  // namespace vn::app
