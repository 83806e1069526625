// The main-interface dialog "主界面控制" on the offscreen platform.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "app/dialogs/main_interface_dialog.h"
#include "dialog_test_support.h"

namespace vn {

using dialog_test::DialogRig;
using Id = MainInterfaceControlId;

namespace {

// The order in which the close procedure asked the main window.
struct Requests {
  // Connects before close so that the three requests land in calls in the order the dialog emits
  // them. Each test builds it after the dialog and before close(); a request emitted before this
  // constructor runs is not recorded.
  explicit Requests(CMainInterfaceControl& dialog) {
    QObject::connect(&dialog, &CMainInterfaceControl::refreshTimerStartRequested,
                     [this](int ms) { calls << QStringLiteral("start %1").arg(ms); });
    QObject::connect(&dialog, &CMainInterfaceControl::refreshTimerStopRequested,
                     [this] { calls << QStringLiteral("stop"); });
    QObject::connect(&dialog, &CMainInterfaceControl::screenLayoutRequested,
                     [this] { calls << QStringLiteral("layout"); });
  }
  // Holds entries such as "start 1000", "stop" and "layout" in emission order. Tests compare the
  // whole list, so an extra or reordered request fails them.
  QStringList calls;
};

// Looks up a line edit by its control id with controlAs, so each check stays on one line.
QLineEdit* Edit(CMainInterfaceControl& d, Id id) { return d.controlAs<QLineEdit>(id); }

}  // namespace

class MainInterfaceDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // On a fresh rig the auto-refresh and difference options are off, so the interval list and its
  // unit label are disabled, and so are the limit fields and their labels. The fields still show
  // their default values, and the GFF radio starts checked.
  void opensWithTheDefaults() {
    DialogRig rig;
    CMainInterfaceControl dialog(rig.tester());
    auto* intervals = dialog.controlAs<QComboBox>(Id::IntervalList);
    QCOMPARE(intervals->count(), 5);
    QCOMPARE(intervals->currentText(), QStringLiteral("1000"));
    QVERIFY(!intervals->isEnabled());
    QVERIFY(!dialog.control(Id::IntervalUnitLabel)->isEnabled());
    QCOMPARE(Edit(dialog, Id::VaDiffLowerEdit)->text(), QStringLiteral("3000"));
    QCOMPARE(Edit(dialog, Id::KeyDiffUpperEdit)->text(), QStringLiteral("10000"));
    QVERIFY(!Edit(dialog, Id::VaDiffLowerEdit)->isEnabled());
    QVERIFY(!dialog.control(Id::VaDiffLowerLabel)->isEnabled());
    QVERIFY(dialog.controlAs<QRadioButton>(Id::GffRadio)->isChecked());
  }

  // The board is connected and the start button disabled first, so the test can see close() enable
  // it again. The checkbox writes autoRefreshEnabled as soon as it is clicked and enables the
  // interval list. Close then emits start with the default 1000 ms before layout, stores the
  // interval and logs it.
  void closingWithRepetitionOnStartsAThousandMillisecondRepetition() {
    DialogRig rig;
    QVERIFY(rig.rig().ConnectAndConfirm());
    rig.presenter().SetEnabled(Control::StartButton, false);
    CMainInterfaceControl dialog(rig.tester());
    Requests requests(dialog);
    QTest::mouseClick(dialog.controlAs<QCheckBox>(Id::AutoRefreshBox), Qt::LeftButton);
    QCOMPARE(rig.state().autoRefreshEnabled, 1);
    QVERIFY(dialog.control(Id::IntervalList)->isEnabled());
    dialog.close();
    QCOMPARE(requests.calls, (QStringList{QStringLiteral("start 1000"), QStringLiteral("layout")}));
    QCOMPARE(rig.state().refreshIntervalMs, 1000);
    QVERIFY(rig.Logged("连续刷新时间= 1000ms"));
    QVERIFY(rig.presenter().Enabled(Control::StartButton));
  }

  // The index is stored as soon as the selection changes, and the milliseconds come from it on
  // close. Index 4, the last of the five entries, gives "start 3000" and the matching log line.
  void chosenIntervalIsUsed() {
    DialogRig rig;
    rig.state().autoRefreshEnabled = true;
    CMainInterfaceControl dialog(rig.tester());
    Requests requests(dialog);
    dialog.controlAs<QComboBox>(Id::IntervalList)->setCurrentIndex(4);
    QCOMPARE(rig.state().refreshIntervalIndex, 4);
    dialog.close();
    QCOMPARE(requests.calls.front(), QStringLiteral("start 3000"));
    QVERIFY(rig.Logged("连续刷新时间= 3000ms"));
  }

  // The state starts on, so one click turns it off. Close then asks for stop before layout and
  // logs no interval.
  void closingWithRepetitionOffStopsIt() {
    DialogRig rig;
    rig.state().autoRefreshEnabled = true;
    CMainInterfaceControl dialog(rig.tester());
    Requests requests(dialog);
    QTest::mouseClick(dialog.controlAs<QCheckBox>(Id::AutoRefreshBox), Qt::LeftButton);
    QCOMPARE(rig.state().autoRefreshEnabled, 0);
    dialog.close();
    QCOMPARE(requests.calls, (QStringList{QStringLiteral("stop"), QStringLiteral("layout")}));
    QVERIFY(!rig.Logged("连续刷新时间= 1000ms"));
  }

  // A limit of 20000 is refused with its field named; the dialog stays open
  // on it, and closes once it is corrected.
  void differenceLimitOf20000KeepsTheDialogOpen() {
    DialogRig rig;
    CMainInterfaceControl dialog(rig.tester());
    // The dialog is shown and exposed so that hasFocus() at the end can be true for the refused
    // field.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.controlAs<QCheckBox>(Id::DifferenceBox)->click();
    QCOMPARE(rig.state().diffCriterionEnabled, 1);
    QVERIFY(Edit(dialog, Id::KeyDiffUpperEdit)->isEnabled());
    dialog_test::TypeInto(Edit(dialog, Id::KeyDiffUpperEdit), QStringLiteral("20000"));
    dialog_test::TypeInto(Edit(dialog, Id::VaDiffLowerEdit), QStringLiteral("2500"));
    // 20000 is outside the range in the message, so close is refused. The dialog stays visible,
    // exactly one message is posted, and the key upper limit keeps its 10000 default.
    dialog.close();
    QVERIFY(dialog.isVisible());
    QCOMPARE(rig.presenter().messages.size(), std::size_t{1});
    QCOMPARE(rig.presenter().messages[0].text, std::string("按键区合格差值上限：请输入一个 -10000 至 16000 之间的整数。"));
    QCOMPARE(int(rig.state().differenceLimits.keyDiffUpper), 10000);  // nothing applied
    QVERIFY(Edit(dialog, Id::KeyDiffUpperEdit)->hasFocus());
    // 12000 is within range, so the second close succeeds and writes both typed limits, including
    // the 2500 entered before the refusal.
    dialog_test::TypeInto(Edit(dialog, Id::KeyDiffUpperEdit), QStringLiteral("12000"));
    dialog.close();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(int(rig.state().differenceLimits.keyDiffUpper), 12000);
    QCOMPARE(int(rig.state().differenceLimits.vaDiffLower), 2500);
  }

  // With the difference box unchecked the limit fields are neither validated nor read. "abc"
  // raises no message, and the typed 1234 leaves keyDiffLower at 3000.
  void limitsAreIgnoredWhileTheDifferenceCriterionIsOff() {
    DialogRig rig;
    CMainInterfaceControl dialog(rig.tester());
    Edit(dialog, Id::VaDiffUpperEdit)->setText(QStringLiteral("abc"));
    Edit(dialog, Id::KeyDiffLowerEdit)->setText(QStringLiteral("1234"));
    dialog.close();
    QVERIFY(rig.presenter().messages.empty());
    QCOMPARE(int(rig.state().differenceLimits.keyDiffLower), 3000);
  }

  // Unlike the checkboxes, the radio choice is not written on click; the state still says GFF
  // until close() takes OGS.
  void sheetTypeIsTakenOnClose() {
    DialogRig rig;
    CMainInterfaceControl dialog(rig.tester());
    QTest::mouseClick(dialog.controlAs<QRadioButton>(Id::OgsRadio), Qt::LeftButton);
    QCOMPARE(rig.state().sheetType, SheetType::Gff);
    dialog.close();
    QCOMPARE(rig.state().sheetType, SheetType::Ogs);
  }
};

}  // namespace vn

// QTEST_MAIN creates the application object and runs each private slot as a test. The .moc include
// is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(vn::MainInterfaceDialogTest)
#include "main_interface_dialog_test.moc"
