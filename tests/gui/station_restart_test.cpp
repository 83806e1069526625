// A station that starts ready: the window takes back the configuration and
// the sample in use from the station's files, and the result panel says what
// is in force or what to do; a sample with no deviation is never put into
// use; "save" in the configuration dialog never drops the edits.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "../support/scripted_file_chooser.h"
#include "app/dialogs/configuration_dialog.h"
#include "app/dialogs/sample_dialog.h"
#include "app/main_window/verdict_reason_line.h"
#include "config/config_file.h"
#include "config/criterion_setting.h"
#include "gui_test_support.h"
#include "platform/sha256.h"
#include "samples/sample_file.h"
#include "samples/sample_messages.h"
#include "samples/sample_settings.h"

using namespace vn;
using namespace vn::app;
using namespace vn::gui_test;

namespace {

// What the station's files hold when the window starts.
enum class StationFiles { ValueRange, SampleInUse, ConfigurationGone, SampleChanged };

std::string Join(const QString& dir, const char* name) { return QDir(dir).filePath(name).toStdString(); }

// Config/station.txt named under its criterion; a sample of it kept in use
// with -500/+800, changed afterwards where asked.
bool PrepareStation(const QString& workdir, StationFiles files) {
  const std::string appDirectory = workdir.toStdString();
  if (!QDir(workdir).mkpath("Config") || !QDir(workdir).mkpath("samples")) return false;
  const std::string config = Join(workdir, "Config/station.txt");
  if (files != StationFiles::ConfigurationGone && !WriteConfigFile(config, TestParameters{}).ok()) return false;
  const bool sample = files == StationFiles::SampleInUse || files == StationFiles::SampleChanged;
  if (!WriteConfigurationInUse(appDirectory, config) ||
      !WriteCriterionSetting(appDirectory, sample ? Criterion::SampleDeviation : Criterion::ValueRange))
    return false;
  if (!sample) return true;
  const SampleWriteResult written = WriteSampleFile({appDirectory, Join(workdir, "samples")}, TestParameters{},
                                                    SampleValues{}, kSampleSourceCaptured, SampleTime{});
  const auto fingerprint = FileSha256Hex(written.record.path);
  if (!written.ok() || !fingerprint) return false;
  DeviationSettings deviation;
  deviation.DeviationMethod = kAbsoluteDeviation;
  deviation.AbsoluteDeviationNegative = 500;
  deviation.AbsoluteDeviationPositive = 800;
  if (!RecordSampleInUse(appDirectory, {written.record.path, *fingerprint}, deviation).ok) return false;
  if (files != StationFiles::SampleChanged) return true;
  QFile changed(QString::fromStdString(written.record.path));
  return changed.open(QIODevice::Append) && changed.write("[Other]\r\n") > 0;
}

}  // namespace

class StationRestartTest : public QObject {
  Q_OBJECT

 private slots:
  void restartedStationSaysWhatIsInForce_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("value range") << int(StationFiles::ValueRange) << true
                                 << "判定依据：测试值上下限范围；配置 station.txt"
                                 << "；判定依据：测试值上下限范围";
    QTest::newRow("sample in use") << int(StationFiles::SampleInUse) << true
                                   << "判定依据：样本偏差；配置 station.txt；样本 19700101000000.ini，偏差 -500/+800"
                                   << "，偏差 -500/+800";
    QTest::newRow("configuration gone") << int(StationFiles::ConfigurationGone) << false << "请载入测试配置"
                                        << "请载入测试配置";
    QTest::newRow("sample changed") << int(StationFiles::SampleChanged) << false
                                    << "判定依据：样本偏差；请重新选择样本"
                                    << "请重新选择样本";
  }
  // Start is enabled without any dialog once the board is connected, or
  // stays grey with the log and the result panel saying what to do.
  void restartedStationSaysWhatIsInForce() {
    QFETCH(int, files);
    QFETCH(bool, ready);
    QFETCH(QString, panel);
    QFETCH(QString, logLine);
    bool prepared = false;
    WindowRig rig("good", true, [&](MainWindowOptions& options) {
      prepared = PrepareStation(QString::fromStdString(options.tester.appDirectory), StationFiles(files));
    });
    QVERIFY(prepared);
    QVERIFY(rig.Show());
    QVERIFY(rig.WaitConnected());
    QVERIFY(WaitFor([&] { return rig.window().startButton()->isEnabled() == ready; }));
    QVERIFY(rig.messages.empty());
    QCOMPARE(rig.window().verdictReason()->reason(), panel);
    QVERIFY2(rig.LogText().contains(logLine), qPrintable(rig.LogText()));
    if (ready) QVERIFY(rig.LogText().contains(QStringLiteral("已载入配置 ")));
  }

  // "使用选中样本" refuses 0/0 with a message; a rule with room puts the
  // sample into use and the result panel names it with its deviation.
  void zeroDeviationIsRefusedAndTheSampleInForceIsShown() {
    WindowRig rig;
    QVERIFY(rig.Show());
    QVERIFY(rig.WaitConnected());
    CArrangeSample& dialog = rig.OpenSampleDialog();
    auto* capture = dialog.controlAs<QPushButton>(ArrangeSampleControlId::CaptureButton);
    QVERIFY(WaitFor([&] { return capture->isEnabled(); }));
    capture->click();
    QVERIFY(WaitFor([&] { return dialog.sampleList()->rowCount() == 1 && capture->isEnabled(); }));
    dialog.sampleList()->item(0, 0)->setCheckState(Qt::Checked);
    dialog.controlAs<QRadioButton>(ArrangeSampleControlId::AbsoluteRadio)->click();
    auto* lower = dialog.controlAs<QLineEdit>(ArrangeSampleControlId::AbsoluteLowerEdit);
    auto* upper = dialog.controlAs<QLineEdit>(ArrangeSampleControlId::AbsoluteUpperEdit);
    lower->setText(QStringLiteral("0"));
    upper->setText(QStringLiteral("0"));
    rig.messages.clear();
    dialog.controlAs<QPushButton>(ArrangeSampleControlId::UseSelectedButton)->click();
    QCOMPARE(rig.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(rig.messages[0].text), QString::fromUtf8(kZeroDeviationText));
    QVERIFY(!rig.window().startButton()->isEnabled());

    lower->setText(QStringLiteral("300"));
    upper->setText(QStringLiteral("500"));
    dialog.controlAs<QPushButton>(ArrangeSampleControlId::UseSelectedButton)->click();
    QVERIFY(rig.window().startButton()->isEnabled());
    rig.tester().ResetVerdictAfterRun();  // the capture's verdict back to "WAIT"
    const QString panel = rig.window().verdictReason()->reason();
    QVERIFY2(panel.startsWith(QStringLiteral("判定依据：样本偏差；配置 默认配置；样本 ")), qPrintable(panel));
    QVERIFY2(panel.endsWith(QStringLiteral(".ini，偏差 -300/+500")), qPrintable(panel));
  }

  // "save" answered, then the Save As dialog cancelled: the dialog stays
  // with the edits, nothing is confirmed; Cancel at the question then closes.
  void cancelledSaveAsKeepsTheDialogAndTheEdits() {
    test::ScriptedFileChooser chooser;  // answers every file dialog with Cancel
    WindowRig rig("good", true, [&](MainWindowOptions& options) { options.fileChooser = &chooser; });
    QVERIFY(rig.Show());
    QVERIFY(rig.WaitConnected());
    CConfigurate dialog(rig.tester(), rig.window().fileChooser(), &rig.window());
    dialog.show();
    auto* vaLower = dialog.controlAs<QLineEdit>(ConfigurateControlId::VaLowerEdit);
    vaLower->setText(QStringLiteral("20000"));
    rig.answers = {MessageResult::Ok};
    dialog.close();
    QCOMPARE(chooser.requests.size(), std::size_t(1));
    QVERIFY(chooser.requests[0].save);
    QVERIFY(dialog.isVisible());
    QCOMPARE(vaLower->text(), QStringLiteral("20000"));
    QVERIFY(!rig.LogText().contains(QStringLiteral("配置文件正确")));
    QVERIFY(!rig.window().startButton()->isEnabled());

    rig.answers = {MessageResult::Cancel};
    dialog.close();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(rig.tester().state().testParameters.rawdata_va_min, 19000);
  }
};

QTEST_MAIN(StationRestartTest)
#include "station_restart_test.moc"
