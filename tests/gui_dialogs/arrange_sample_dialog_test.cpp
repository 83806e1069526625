// The sample dialog "整理样本" on the offscreen platform, with timer 4 of
// the main window played by the test.
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "app/dialogs/sample_dialog.h"
#include "dialog_test_support.h"
#include "platform/profile_document.h"
#include "samples/sample_file.h"

namespace vn {

using dialog_test::DialogRig;
using Id = ArrangeSampleControlId;

namespace {

// What the main window does with timer 4: on its first tick with the
// request up, stop, run one test, store the sample, lower the request.
class CaptureTimer {
 public:
  // Connects the dialog's request signal to a 100 ms timer. Each tick does nothing until the
  // tester's captureRequested flag is set. Then the timer stops, one SampleCapture test runs, its
  // outcome is stored into the dialog, and the flag is cleared last. Tester and dialog are
  // captured by reference, so both must outlive this object.
  CaptureTimer(Tester& tester, CArrangeSample& dialog) {
    QObject::connect(&dialog, &CArrangeSample::captureTimerRequested, [this] { timer_.start(100); });
    QObject::connect(&timer_, &QTimer::timeout, [&tester, &dialog, this] {
      if (!tester.state().captureRequested) return;
      timer_.stop();
      const RunOutcome outcome = tester.RunTest(RunPurpose::SampleCapture);
      dialog.StoreCapturedSample(outcome);
      tester.state().captureRequested = false;
    });
  }

 private:
  // The timer started by the dialog's request. It lives exactly as long as this object.
  QTimer timer_;
};

// Writes the sample settings with method 0 and absolute deviations of 1000 each way, and capacity
// as NumberOfSamplesListMAX, using CRLF line ends. A failing QVERIFY here returns only from this
// helper, not from the calling test.
void WriteSettings(DialogRig& rig, int capacity) {
  QVERIFY(DialogRig::Put(SampleSettingsPath(rig.AppDirectory()),
                         "[TestStandards]\r\nDeviationMethod=0\r\nAbsoluteDeviationNegative=1000\r\n"
                         "AbsoluteDeviationPositive=1000\r\n[SampleInformation]\r\nNumberOfSamplesListMAX=" +
                             std::to_string(capacity) + "\r\n"));
}

QPushButton* Button(CArrangeSample& d, Id id) { return d.controlAs<QPushButton>(id); }

// Column 0 of each row holds its check box.
void Tick(CArrangeSample& d, int row, bool on) {
  d.sampleList()->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Waits for the capture button, clicks it, then waits for exactly one new row and a stopped
// capture timer. Returns false if either wait runs out. A CaptureTimer must be connected to the
// dialog, or no row ever appears.
bool CaptureOne(CArrangeSample& dialog) {
  const int rows = dialog.sampleList()->rowCount();
  if (!dialog_test::WaitFor([&] { return dialog.control(Id::CaptureButton)->isEnabled(); })) return false;
  QTest::mouseClick(Button(dialog, Id::CaptureButton), Qt::LeftButton);
  return dialog_test::WaitFor([&] { return dialog.sampleList()->rowCount() == rows + 1 && !dialog.captureTimerActive(); });
}

}  // namespace

class ArrangeSampleDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // With capacity 5, the list must show nine columns with fixed widths. The link timer runs from
  // construction, and Select All is disabled on the empty list. After one capture, row 0 reads "
  // 0", column 3 is cyan on black, and Select All is enabled.
  void listHasNineCentredColumnsInCyan() {
    DialogRig rig;
    WriteSettings(rig, 5);
    QVERIFY(rig.rig().Connect());
    CArrangeSample dialog(rig.tester(), rig.files);
    CaptureTimer timer4(rig.tester(), dialog);
    QTableWidget* list = dialog.sampleList();
    QCOMPARE(list->columnCount(), 9);
    QCOMPARE(list->horizontalHeaderItem(0)->text(), QStringLiteral("序号"));
    QCOMPARE(list->horizontalHeaderItem(8)->text(), QStringLiteral("KEYaver"));
    QCOMPARE(list->columnWidth(0), 50);
    QCOMPARE(list->columnWidth(1), 75);
    QVERIFY(dialog.linkTimerActive());
    QVERIFY(!dialog.control(Id::SelectAllBox)->isEnabled());
    QVERIFY(CaptureOne(dialog));
    QCOMPARE(list->item(0, 0)->text(), QStringLiteral(" 0"));
    QCOMPARE(list->item(0, 2)->text(), QStringLiteral("当前数据"));
    QCOMPARE(list->item(0, 3)->background().color(), QColor(0, 255, 255));
    QCOMPARE(list->item(0, 3)->foreground().color(), QColor(0, 0, 0));
    QCOMPARE(int(list->item(0, 5)->textAlignment()), int(Qt::AlignCenter));
    QVERIFY(dialog.linkTimerActive());  // the capture button goes on following the board
    QVERIFY(dialog.control(Id::CaptureButton)->isEnabled());
    QVERIFY(dialog.control(Id::SelectAllBox)->isEnabled());
  }

  // Three captures are averaged into a fourth row, and only that row is used. This must switch the
  // criterion to SampleDeviation, enable Start and write the low-limit file. The first run passes.
  // Then the simulated board reports node (6,6) 200 above the sample's upper limit, and the next
  // run must be NG.
  void captureThreeAverageUseAndJudgeBySample() {
    DialogRig rig;
    WriteSettings(rig, 10);
    QVERIFY(rig.rig().Connect());
    CArrangeSample dialog(rig.tester(), rig.files);
    CaptureTimer timer4(rig.tester(), dialog);
    dialog.show();
    for (int i = 0; i < 3; ++i) QVERIFY(CaptureOne(dialog));
    for (int row = 0; row < 3; ++row) Tick(dialog, row, true);
    QTest::mouseClick(Button(dialog, Id::AverageButton), Qt::LeftButton);
    QCOMPARE(dialog.sampleList()->rowCount(), 4);
    QCOMPARE(dialog.sampleList()->item(3, 2)->text(), QStringLiteral("平均样本"));
    for (int row = 0; row < 3; ++row) Tick(dialog, row, false);
    Tick(dialog, 3, true);
    QTest::mouseClick(Button(dialog, Id::UseSelectedButton), Qt::LeftButton);
    QVERIFY(rig.presenter().messages.empty());
    QCOMPARE(rig.state().criterion, Criterion::SampleDeviation);
    QCOMPARE(rig.state().criterionReady, 1);
    QVERIFY(rig.Logged("配置文件正确"));
    QVERIFY(rig.presenter().Enabled(Control::StartButton));
    QVERIFY(std::filesystem::exists(SampleLowLimitFilePath(rig.AppDirectory())));

    const RunOutcome pass = rig.tester().RunTest();
    QVERIFY(pass.judged && pass.passed);
    const std::size_t node = NodeIndex(6, 6);
    const auto value = static_cast<std::uint16_t>(rig.state().sampleLimits.upper[node] + 200);
    // If this premise fails, the NG below would not show the sample's limits at work.
    QVERIFY(value <= 28000);  // inside the value range, outside the sample's limits
    rig.rig().board.WithController([value](SimController& c) {
      static_cast<SimTouchController&>(c).profile().overrides.push_back({6, 6, value});
    });
    const RunOutcome ng = rig.tester().RunTest();
    QVERIFY(ng.judged && !ng.passed);
  }

  // A refusal leaves the capture button as the board and the pending capture
  // decide: enabled again at once, with or without an earlier capture.
  void refusedCapturesSayWhyAndKeepTheButton_data() {
    // Two refusals. Capacity 0 must name the setting in its message. A capacity-1 list already
    // holding one row must say it is full.
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("capturesFirst");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("capacity 0 names the setting") << 0 << 0 << QStringLiteral("NumberOfSamplesListMAX=32");
    QTest::newRow("full list") << 1 << 1 << QStringLiteral("列表已满，请清空！");
  }
  // After the refused click there must be exactly one message with the 提示 caption and no pending
  // capture. The row count must be unchanged, the capture timer stopped, and the button still
  // enabled.
  void refusedCapturesSayWhyAndKeepTheButton() {
    QFETCH(int, capacity);
    QFETCH(int, capturesFirst);
    QFETCH(QString, refusal);
    DialogRig rig;
    WriteSettings(rig, capacity);
    QVERIFY(rig.rig().Connect());
    CArrangeSample dialog(rig.tester(), rig.files);
    CaptureTimer timer4(rig.tester(), dialog);
    for (int i = 0; i < capturesFirst; ++i) QVERIFY(CaptureOne(dialog));
    QVERIFY(dialog_test::WaitFor([&] { return dialog.control(Id::CaptureButton)->isEnabled(); }));
    QTest::mouseClick(Button(dialog, Id::CaptureButton), Qt::LeftButton);
    QCOMPARE(rig.presenter().messages.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(rig.presenter().messages[0].text).contains(refusal));
    QCOMPARE(rig.presenter().messages[0].caption, std::string("提示"));
    QVERIFY(!rig.state().captureRequested);
    QCOMPARE(dialog.sampleList()->rowCount(), capturesFirst);
    QVERIFY(!dialog.captureTimerActive());
    QVERIFY(dialog.control(Id::CaptureButton)->isEnabled());
    QVERIFY(dialog_test::WaitFor([&] { return !rig.state().captureRequested; }));
  }

  // The board going away greys the button; its return brings it back.
  void captureButtonFollowsTheBoard() {
    // Toggles the link flag on the tester's connection directly. The dialog's link timer greys and
    // restores the button, so each step waits for it. After closing and showing again, the link
    // timer must run again.
    DialogRig rig;
    WriteSettings(rig, 5);
    QVERIFY(rig.rig().Connect());
    CArrangeSample dialog(rig.tester(), rig.files);
    dialog.ShowCentredOver(nullptr);
    QVERIFY(dialog_test::WaitFor([&] { return dialog.control(Id::CaptureButton)->isEnabled(); }));
    rig.tester().connection().linkOk = false;
    QVERIFY(dialog_test::WaitFor([&] { return !dialog.control(Id::CaptureButton)->isEnabled(); }));
    rig.tester().connection().linkOk = true;
    QVERIFY(dialog_test::WaitFor([&] { return dialog.control(Id::CaptureButton)->isEnabled(); }));
    dialog.close();
    dialog.ShowCentredOver(nullptr);  // shown again: timer 10 runs again
    QVERIFY(dialog.linkTimerActive());
  }

  // A fresh working directory: start-up wrote the additional-parameters file
  // with a capacity that works.
  void freshStationCapturesAtOnce() {
    // No WriteSettings here. The rig's start-up must have written capacity 32, and two captures
    // must succeed without any message.
    DialogRig rig;
    QVERIFY(rig.rig().Connect());
    const ProfileLoadResult file = ProfileDocument::Load(SampleSettingsPath(rig.AppDirectory()));
    QCOMPARE(file.status, ProfileLoadStatus::Loaded);
    QCOMPARE(file.document.ReadInt("SampleInformation", "NumberOfSamplesListMAX", -1), 32);
    CArrangeSample dialog(rig.tester(), rig.files);
    CaptureTimer timer4(rig.tester(), dialog);
    QVERIFY(rig.presenter().messages.empty());
    QVERIFY(CaptureOne(dialog));
    QVERIFY(CaptureOne(dialog));
    QVERIFY(rig.presenter().messages.empty());
  }

  // Replaces the settings file with a directory of the same name, so it exists but cannot be read.
  // Construction must show one failure message and fall back to the percentage method with its
  // edits enabled. A capture then names NumberOfSamplesListMAX, since capacity is 0.
  void unreadableSettingsGiveCapacityZero() {
    DialogRig rig;
    std::filesystem::remove(SampleSettingsPath(rig.AppDirectory()));
    std::filesystem::create_directory(SampleSettingsPath(rig.AppDirectory()));  // exists, cannot be read
    QVERIFY(rig.rig().Connect());
    CArrangeSample dialog(rig.tester(), rig.files);
    QCOMPARE(rig.presenter().messages.size(), std::size_t{1});
    QVERIFY(rig.presenter().messages[0].text.find("失败！") != std::string::npos);
    QVERIFY(dialog.controlAs<QRadioButton>(Id::PercentageRadio)->isChecked());
    QVERIFY(!dialog.control(Id::AbsoluteLowerEdit)->isEnabled());
    QVERIFY(dialog.control(Id::PercentageLowerEdit)->isEnabled());
    QVERIFY(dialog_test::WaitFor([&] { return dialog.control(Id::CaptureButton)->isEnabled(); }));
    QTest::mouseClick(Button(dialog, Id::CaptureButton), Qt::LeftButton);
    QVERIFY(rig.presenter().messages.back().text.find("NumberOfSamplesListMAX") != std::string::npos);
  }

  // Exports two ticked rows while the chooser answers "plain" and then "named.ini". ".ini" is
  // added only where it is missing. Both rows are unticked afterwards. The first save dialog must
  // start at Sample/.ini.
  void exportWithAndWithoutIni() {
    DialogRig rig;
    WriteSettings(rig, 5);
    QVERIFY(rig.rig().Connect());
    CArrangeSample dialog(rig.tester(), rig.files);
    CaptureTimer timer4(rig.tester(), dialog);
    QVERIFY(CaptureOne(dialog));
    QVERIFY(CaptureOne(dialog));
    Tick(dialog, 0, true);
    Tick(dialog, 1, true);
    rig.files.answers = {rig.Path("plain"), rig.Path("named.ini")};
    QTest::mouseClick(Button(dialog, Id::ExportButton), Qt::LeftButton);
    QVERIFY(rig.presenter().messages.empty());
    QVERIFY(std::filesystem::exists(rig.Path("plain.ini")));
    QVERIFY(std::filesystem::exists(rig.Path("named.ini")));
    QVERIFY(!std::filesystem::exists(rig.Path("named.ini.ini")));
    QCOMPARE(dialog.sampleList()->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(dialog.sampleList()->item(1, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(rig.files.requests[0].dialog.initialPath, rig.Path("Sample/.ini"));
  }

  // The dialog is shown and exposed first, because Select All is clicked as a widget. The first
  // click ticks every row and relabels the box. The second click clears the rows and restores the
  // label.
  void selectAllTicksTheListedRows() {
    DialogRig rig;
    WriteSettings(rig, 5);
    QVERIFY(rig.rig().Connect());
    CArrangeSample dialog(rig.tester(), rig.files);
    CaptureTimer timer4(rig.tester(), dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(CaptureOne(dialog));
    QVERIFY(CaptureOne(dialog));
    auto* all = dialog.controlAs<QCheckBox>(Id::SelectAllBox);
    all->click();
    QCOMPARE(all->text(), QStringLiteral("全部取消"));
    QCOMPARE(dialog.sampleList()->item(1, 0)->checkState(), Qt::Checked);
    all->click();
    QCOMPARE(all->text(), QStringLiteral("全选"));
    QCOMPARE(dialog.sampleList()->item(0, 0)->checkState(), Qt::Unchecked);
  }

  // The close box and Escape end the modeless dialog the same way: hidden,
  // the settings written, timer 10 stopped.
  void closingHidesAndWritesTheSettings_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("close box") << false;
    QTest::newRow("Escape") << true;
  }
  // configFilePath is set before the dialog opens and must be saved as
  // BasicParametersFullDirectory on closing. Choosing percentage disables the absolute edits. The
  // 10 typed must be saved as RelativeDeviationNegative, with DeviationMethod 1. Showing the
  // dialog again keeps the captured row.
  void closingHidesAndWritesTheSettings() {
    QFETCH(bool, escape);
    DialogRig rig;
    WriteSettings(rig, 5);
    QVERIFY(rig.rig().Connect());
    rig.state().configFilePath = "/cfg/film.txt";
    CArrangeSample dialog(rig.tester(), rig.files);
    CaptureTimer timer4(rig.tester(), dialog);
    dialog.ShowCentredOver(nullptr);
    QVERIFY(CaptureOne(dialog));
    QTest::mouseClick(dialog.controlAs<QRadioButton>(Id::PercentageRadio), Qt::LeftButton);
    QVERIFY(!dialog.control(Id::AbsoluteLowerEdit)->isEnabled());
    dialog.controlAs<QLineEdit>(Id::PercentageLowerEdit)->setText(QStringLiteral("10"));
    if (escape)
      QTest::keyClick(&dialog, Qt::Key_Escape);
    else
      dialog.close();
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.linkTimerActive());
    const ProfileLoadResult file = ProfileDocument::Load(SampleSettingsPath(rig.AppDirectory()));
    QCOMPARE(file.document.ReadInt("TestStandards", "DeviationMethod"), 1);
    QCOMPARE(file.document.ReadInt("TestStandards", "RelativeDeviationNegative"), 10);
    QCOMPARE(file.document.ReadString("BasicParameters", "BasicParametersFullDirectory"), std::string("/cfg/film.txt"));
    dialog.ShowCentredOver(nullptr);
    QCOMPARE(dialog.sampleList()->rowCount(), 1);  // the list survives hiding
  }
};

}  // namespace vn

// QTEST_MAIN creates the QApplication that the dialogs need.
QTEST_MAIN(vn::ArrangeSampleDialogTest)
#include "arrange_sample_dialog_test.moc"
