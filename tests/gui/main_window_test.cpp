// The main window on the simulated board: start-up state, readiness of
// Start, runs with their verdicts, colours and counters, hot-plug, keys,
// timers and the closing order.
#include <QAction>
#include <QBrush>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

#include "../results/store_file.h"
#include "../results/stored_records.h"
#include "app/colorref.h"
#include "app/dialogs/about_dialog.h"
#include "app/dialogs/configuration_dialog.h"
#include "app/dialogs/sample_dialog.h"
#include "app/main_window/verdict_reason_line.h"
#include "app/widgets/digi_static.h"
#include "app/widgets/node_grid_model.h"
#include "app/widgets/node_list_view.h"
#include "app/widgets/static_text.h"
#include "config/config_file.h"
#include "config/configuration_confirmation.h"
#include "config/criterion_setting.h"
#include "gui_test_support.h"

using namespace vn;
using namespace vn::app;
using vn::gui_test::WaitFor;
using vn::gui_test::WindowRig;

// Makes CellColour storable in a QVariant, so Qt's variant-based data paths can carry it.
Q_DECLARE_METATYPE(vn::app::CellColour)

namespace {

// Converts the display's std::string text to QString so it compares directly with the space-padded
// literals used below, such as "    0" for a zero count.
QString Text(const CDigiStatic* display) { return QString::fromStdString(display->displayText()); }

// Column 0 of the grid model holds the row label (index(51, 0) reads "Y51"), so node X x sits in
// column x + 1 and row y. For example, node X5 Y7 is model.index(7, 6), the same cell the
// picked-row test grabs.
QColor ForegroundOf(const NodeGridModel& model, int x, int y) {
  return model.data(model.index(y, x + 1), Qt::ForegroundRole).value<QBrush>().color();
}

// Expected grid text colours: red for a failing value, blue for a channel the self test faulted,
// black otherwise.
const QColor kRedText(255, 0, 0);
const QColor kBlueText(0, 0, 255);
const QColor kBlackText(0, 0, 0);

}  // namespace

// Presses Escape in the next modal dialog once it is open (it ends without
// its close procedure) and hands back its caption.
void EscapeNextModalDialog(QString* caption = nullptr) {
  // The caller arms this before triggering the action that opens the dialog. That call blocks in
  // the dialog's own event loop, so this timer fires while the dialog is up.
  QTimer::singleShot(100, [caption] {
    QWidget* dialog = QApplication::activeModalWidget();
    // With no modal widget open, nothing is pressed and the caption is left untouched, so the
    // caller's later compare fails instead of crashing.
    if (dialog == nullptr) return;
    if (caption != nullptr) *caption = dialog->windowTitle();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
}

// QtTest runs each private slot as one case in declaration order, and a slot ending in _data
// supplies the rows for its namesake. Each case that needs the window builds its own WindowRig, so
// no board or counter state carries from one case to the next.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void startUpState() {
    // The board starts unplugged, so nothing may leave the idle state.
    WindowRig rig("good", /*plugged=*/false);
    QVERIFY(rig.Show());
    // The fixed wait lets the discovery timer tick several times. With no board they must change
    // nothing, so the checks below see the settled idle state.
    QTest::qWait(250);  // a few discovery ticks find nothing
    CMyUsbHidTestAppDlg& w = rig.window();
    QCOMPARE(w.verdictBox()->text(), QStringLiteral("WAIT"));
    QCOMPARE(w.verdictBox()->backgroundColour(), kBlue);
    QCOMPARE(w.verdictBox()->textColour(), kWhite);
    QCOMPARE(Text(w.okCountDisplay()), QStringLiteral("    0"));
    QCOMPARE(Text(w.ngCountDisplay()), QStringLiteral("    0"));
    // Yield is shown six wide with two decimals: 0 reads "  0.00", 50 reads " 50.00" and 100 reads
    // "100.00", as later cases confirm.
    QCOMPARE(Text(w.yieldDisplay()), QStringLiteral("  0.00"));
    QCOMPARE(w.okCountDisplay()->litColour(), kGreen);
    QCOMPARE(w.ngCountDisplay()->litColour(), kRed);
    QCOMPARE(w.yieldDisplay()->litColour(), kMagenta);
    QCOMPARE(w.okCountDisplay()->displayStyle(), 0x1Cu);
    QCOMPARE(w.okLabel()->text(), QStringLiteral("OK数量"));
    QCOMPARE(w.ngLabel()->text(), QStringLiteral("NG数量"));
    QCOMPARE(w.yieldLabel()->text(), QStringLiteral("良率"));
    QVERIFY(rig.LogText().isEmpty());
    // Start needs both a link and a confirmed criterion, and here there is neither.
    QVERIFY(!w.startButton()->isEnabled());
    QVERIFY(!w.arrangeSampleAction()->isEnabled());
    // Burn is offered without a board. The two board-information actions are not, and arrange
    // sample waits for the sample criterion.
    QVERIFY(w.burnAction()->isEnabled());
    QVERIFY(!w.icInfoAction()->isEnabled());
    QVERIFY(!w.firmwareAction()->isEnabled());
    // Timer 2 runs from start-up but is stopped once the board is connected and confirmed. Timer 4
    // is the sample-capture poll, and timer 1 stays off.
    QVERIFY(w.timerActive(2));
    QVERIFY(w.timerActive(4));
    QVERIFY(!w.timerActive(1));
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("VN4820双层功能片测试软件 V")));
    QVERIFY(w.windowTitle().endsWith(QStringLiteral("（模拟测试板）")));
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    // The criterion already holds ValueRange even though nothing has confirmed it yet.
    QCOMPARE(rig.tester().state().criterion, Criterion::ValueRange);
  }

  void listsFollowTheDefaultConfigurationFromTheStart() {
    WindowRig rig("good", false);
    const NodeGridModel& model = *rig.window().valueModel();
    // The default gives 52 rows (Y0..Y51) and 33 columns: one label column plus X0..X31.
    QCOMPARE(model.rowCount(), 52);
    QCOMPARE(model.columnCount(), 33);
    // Node headers pad the number to two places after a leading space: X31 reads " X31", X3 reads
    // " X 3".
    QCOMPARE(model.headerData(32, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral(" X31"));
    QCOMPARE(model.data(model.index(51, 0), Qt::DisplayRole).toString(), QStringLiteral("Y51"));
  }

  void startNeedsLinkAndConfirmation_data() {
    QTest::addColumn<bool>("confirmFirst");
    // Both rows end connected and confirmed; they differ only in which of the two comes first.
    QTest::newRow("confirmed before the board is connected") << true;
    QTest::newRow("confirmed after the board is connected") << false;
  }
  void startNeedsLinkAndConfirmation() {
    QFETCH(bool, confirmFirst);
    WindowRig rig;
    // Confirming before Show checks that the window picks up a confirmation made before it existed
    // on screen.
    if (confirmFirst) rig.tester().ConfirmCriterion(Criterion::ValueRange);
    QVERIFY(rig.Show());
    QVERIFY(rig.WaitConnected());
    QVERIFY(rig.LogText().contains(QStringLiteral("USB连接正常")));
    // Start turns on only once both conditions hold, whichever arrives last.
    QCOMPARE(rig.window().startButton()->isEnabled(), confirmFirst);
    if (!confirmFirst) rig.tester().ConfirmCriterion(Criterion::ValueRange);
    QVERIFY(rig.window().startButton()->isEnabled());
    QVERIFY(!rig.window().timerActive(1));
    QVERIFY(!rig.window().timerActive(2));
    // Arrange sample belongs to the sample-deviation criterion (1), and this confirmation was for
    // value range (0).
    QVERIFY(!rig.window().arrangeSampleAction()->isEnabled());  // criterion 0
  }

  // A board already present at start-up gets the connection line but not the arrival line; the
  // arrival line is kept for a hot-plug, as the replug test shows.
  void boardPresentAtStartUpIsNoArrival() {
    WindowRig rig;
    QVERIFY(rig.Show());
    QVERIFY(rig.WaitConnected());
    QVERIFY(!rig.LogText().contains(QStringLiteral("测试板已连接")));
  }

  void runShowsVerdictAndCounts_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<uint>("background");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("ng");
    QTest::addColumn<QString>("yield");
    // Each colour is cast to uint to match the column's declared type, which is what
    // backgroundColour() is compared with.
    QTest::newRow("good") << "good" << "PASS" << uint(kGreen) << "    1" << "    0" << "100.00";
    QTest::newRow("open-node") << "open-node" << "NG" << uint(kRed) << "    0" << "    1" << "  0.00";
    QTest::newRow("short-gnd-x3") << "short-gnd-x3" << "NG" << uint(kRed) << "    0" << "    1" << "  0.00";
    // The difference criterion is off by default, so a profile that fails only on differences
    // still passes.
    QTest::newRow("diff criterion off: diff-fail passes") << "diff-fail" << "PASS" << uint(kGreen) << "    1"
                                                          << "    0" << "100.00";
  }
  void runShowsVerdictAndCounts() {
    QFETCH(QString, profile);
    QFETCH(QString, verdict);
    QFETCH(uint, background);
    QFETCH(QString, ok);
    QFETCH(QString, ng);
    QFETCH(QString, yield);
    WindowRig rig(profile.toStdString());
    QVERIFY(rig.ShowConnectAndConfirm());
    CMyUsbHidTestAppDlg& w = rig.window();
    // A real click goes through the button's signal path. The checks follow with no wait, so the
    // whole run must finish inside the click.
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QCOMPARE(w.verdictBox()->text(), verdict);
    QCOMPARE(w.verdictBox()->backgroundColour(), background);
    QCOMPARE(Text(w.okCountDisplay()), ok);
    QCOMPARE(Text(w.ngCountDisplay()), ng);
    QCOMPARE(Text(w.yieldDisplay()), yield);
    QVERIFY(w.startButton()->isEnabled());
    // Timer 3 is the one that later returns a PASS verdict to WAIT.
    QVERIFY(w.timerActive(3));
    const QString log = rig.LogText();
    // The log of the run, checked for a calibration step and the elapsed-time line.
    QVERIFY(log.contains(QStringLiteral("calib & clear")));
    QVERIFY(log.contains(QStringLiteral("共花费时间：")));
    QVERIFY(!log.contains(QStringLiteral("USB连接正常")));  // emptied at the start of the run
  }

  void onePassOneNgGiveFiftyPercent() {
    WindowRig rig("good");
    QVERIFY(rig.ShowConnectAndConfirm());
    rig.window().RunTest();
    // The override forces node X5 Y7 to 1200, the value the open-node profile fails on, so the
    // second film is NG. The yield is then 1 OK of 2 films, which is 50.00.
    rig.controller().profile().overrides.push_back({5, 7, 1200});
    rig.window().RunTest();
    QCOMPARE(Text(rig.window().yieldDisplay()), QStringLiteral(" 50.00"));
  }

  void openNodeTurnsItsCellRed() {
    WindowRig rig("open-node");
    QVERIFY(rig.ShowConnectAndConfirm());
    rig.window().RunTest();
    const NodeGridModel& model = *rig.window().valueModel();
    QCOMPARE(rig.ValueCellText(5, 7), QStringLiteral(" 1200"));
    // Only the failing cell is red. Its left and lower neighbours stay black, so colour is set per
    // cell, not per row or column.
    QCOMPARE(ForegroundOf(model, 5, 7), kRedText);
    QCOMPARE(ForegroundOf(model, 4, 7), kBlackText);
    QCOMPARE(ForegroundOf(model, 5, 8), kBlackText);
    QCOMPARE(model.ColourAt(5, 7), CellColour::Red);
  }

  // A picked row is no fault mark: pale grey, its red cell stays red, and the
  // next film starts without it.
  void pickedRowIsNoFaultColour() {
    WindowRig rig("open-node");
    QVERIFY(rig.ShowConnectAndConfirm());
    rig.window().RunTest();
    NodeListView& list = *rig.window().valueList();
    // Row 7 is Y7, the row holding the failing X5 cell.
    list.selectRow(7);
    QCOMPARE(list.selectionModel()->selectedRows().size(), 1);
    const QColor highlight = list.palette().color(QPalette::Highlight);
    // Highlight must be a pale grey: neither fault colour, and saturation under 30 on Qt's 0–255
    // scale. Otherwise a picked row could read as a fault mark.
    QVERIFY(highlight != kRedText && highlight != kBlueText && highlight.saturation() < 30);
    // index(7, 6) is node X5 Y7. It is scrolled into view so the grab below contains it.
    list.scrollTo(list.model()->index(7, 6));
    // Lets the scroll and repaint happen before the viewport is grabbed.
    QCoreApplication::processEvents();
    const QImage shot = list.viewport()->grab().toImage();
    // The intersection keeps the pixel loop inside the image even if the cell hangs past the
    // viewport edge.
    const QRect cell = list.visualRect(list.model()->index(7, 6)) & shot.rect();
    bool redText = false;
    for (int y = cell.top(); y <= cell.bottom() && !redText; ++y)
      for (int x = cell.left(); x <= cell.right() && !redText; ++x) {
        const QColor c = shot.pixelColor(x, y);
        // Loose thresholds accept antialiased glyph pixels that are still clearly red, while
        // rejecting grey highlight and black text.
        redText = c.red() > 180 && c.green() < 90 && c.blue() < 90;
      }
    QVERIFY2(redText, "the failing value stays red in the picked row");
    // The next film starts with no row picked.
    rig.window().RunTest();
    QVERIFY(list.selectionModel()->selectedRows().isEmpty());
  }

  void selfTestFaultTurnsItsChannelBlue_data() {
    QTest::addColumn<QString>("profile");
    // -1 matches no channel, so only the other axis turns blue.
    QTest::addColumn<int>("faultX");  // -1: none
    QTest::addColumn<int>("faultY");
    QTest::newRow("short to GND at X 3") << "short-gnd-x3" << 3 << -1;
    QTest::newRow("short between channels at Y 10") << "short-between-y10" << -1 << 10;
  }
  void selfTestFaultTurnsItsChannelBlue() {
    QFETCH(QString, profile);
    QFETCH(int, faultX);
    QFETCH(int, faultY);
    WindowRig rig(profile.toStdString());
    QVERIFY(rig.ShowConnectAndConfirm());
    rig.window().RunTest();
    // Lets pending model updates land before the colours are read.
    QCoreApplication::processEvents();
    const NodeGridModel& model = *rig.window().valueModel();
    // Every cell of the default 52 by 32 grid is checked. The faulted column or row must be blue
    // throughout, and everything else black.
    for (int y = 0; y < 52; ++y) {
      for (int x = 0; x < 32; ++x) {
        const bool blue = x == faultX || y == faultY;
        QCOMPARE(ForegroundOf(model, x, y), blue ? kBlueText : kBlackText);
      }
    }
    // The blue mark changes the colour only; the X-fault header keeps its plain " X 3" label.
    if (faultX >= 0)
      QCOMPARE(model.headerData(faultX + 1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral(" X 3"));
  }

  void unplugAndReplugOnTheSamePath() {
    WindowRig rig;
    QVERIFY(rig.ShowConnectAndConfirm());
    CMyUsbHidTestAppDlg& w = rig.window();
    QVERIFY(w.startButton()->isEnabled());
    // After unplugging, the window must log the removal, grey Start and burn, clear both link
    // flags and drop the device.
    rig.board().Unplug();
    QVERIFY(WaitFor([&] { return rig.LogHasLine(QStringLiteral("测试板已断开")); }));
    QVERIFY(!w.startButton()->isEnabled());
    QVERIFY(!w.burnAction()->isEnabled());
    QCOMPARE(rig.tester().connection().linkOk, 0);
    QCOMPARE(rig.tester().connection().controllerReady, 0);
    QVERIFY(!rig.tester().link().deviceFound());

    // The board comes back on the same device path, so the window logs an arrival and reconnects.
    rig.board().Plug();
    QVERIFY(WaitFor([&] { return rig.LogHasLine(QStringLiteral("测试板已连接")); }));
    QVERIFY(rig.WaitConnected());
    QVERIFY(w.startButton()->isEnabled());  // the configuration is still confirmed
    rig.window().RunTest();
    QCOMPARE(w.verdictBox()->text(), QStringLiteral("PASS"));
  }

  void replugOnAnotherPathIsNotFollowed() {
    WindowRig rig;
    QVERIFY(rig.ShowConnectAndConfirm());
    rig.board().Unplug();
    QVERIFY(WaitFor([&] { return rig.LogHasLine(QStringLiteral("测试板已断开")); }));
    // The board returns on a different device path than the one it left.
    rig.board().Plug("/dev/hidraw-sim9");
    // This gives several discovery ticks; none may report an arrival or reconnect, so Start stays
    // grey.
    QTest::qWait(600);
    QVERIFY(!rig.LogText().contains(QStringLiteral("测试板已连接")));
    QCOMPARE(rig.tester().connection().controllerReady, 0);
    QVERIFY(!rig.window().startButton()->isEnabled());
  }

  // A film the board did not finish is no NG: the verdict box says 中止 on
  // grey with what to do, and no value of the film before stays in the grid.
  void removalDuringARunEndsIt() {
    WindowRig rig;
    QVERIFY(rig.ShowConnectAndConfirm());
    // A first passing film fills the grid, so the aborted run below can be seen to empty it.
    QVERIFY(rig.window().RunTest().passed);
    QVERIFY(!rig.ValueCellText(5, 7).trimmed().isEmpty());
    FaultPlan plan;
    // The fault index is counted from the board's current transaction total. That lands it 20
    // exchanges into the next run, however many the connection and the first film used.
    plan.at[rig.board().transactions() + 20] = SimFault::Remove;
    rig.board().SetFaultPlan(plan);
    QElapsedTimer clock;
    clock.start();
    const RunOutcome outcome = rig.window().RunTest();
    QVERIFY(clock.elapsed() < 3000);  // bounded by the answer deadline, not hanging
    // judged false means neither PASS nor NG: the film is left for a retest.
    QVERIFY(!outcome.judged);
    QCOMPARE(rig.window().verdictBox()->text(), QStringLiteral("中止"));
    QCOMPARE(rig.window().verdictBox()->backgroundColour(), kGrey);
    QVERIFY2(rig.window().verdictReason()->reason().contains(QStringLiteral("请重新测试这片膜片")),
             qPrintable(rig.window().verdictReason()->reason()));
    QVERIFY(rig.ValueCellText(5, 7).trimmed().isEmpty());
    QCOMPARE(Text(rig.window().ngCountDisplay()), QStringLiteral("    0"));  // not counted
    // The removal mid-run is also reported as a disconnect afterwards, which leaves Start grey.
    QVERIFY(WaitFor([&] { return rig.LogHasLine(QStringLiteral("测试板已断开")); }));
    QVERIFY(!rig.window().startButton()->isEnabled());
  }

  void spaceRunsATestOnlyWhileStartIsEnabled_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("ok");
    QTest::newRow("Start enabled") << true << "    1";
    QTest::newRow("Start disabled") << false << "    0";
  }
  void spaceRunsATestOnlyWhileStartIsEnabled() {
    QFETCH(bool, confirmed);
    QFETCH(QString, ok);
    WindowRig rig;
    QVERIFY(rig.Show());
    QVERIFY(rig.WaitConnected());
    // Confirms the configuration already loaded, the same step the operator takes, rather than
    // calling the tester directly.
    if (confirmed) rig.window().ConfirmConfigurationInForce();
    QCOMPARE(rig.window().startButton()->isEnabled(), confirmed);
    // Activation and focus send the key to the Start button as a real keyboard press would. A
    // disabled button ignores it, so the OK count stays 0.
    rig.window().activateWindow();
    rig.window().startButton()->setFocus();
    QTest::keyClick(rig.window().startButton(), Qt::Key_Space);
    QCoreApplication::processEvents();
    QCOMPARE(Text(rig.window().okCountDisplay()), ok);
  }

  // Space with Start grey and the focus on 统计清零 does nothing at all; the
  // button itself asks first, No unless the operator says yes.
  void spaceNeverClearsTheShiftAndClearingAsksFirst() {
    WindowRig rig;
    QVERIFY(rig.Show());
    QVERIFY(rig.WaitConnected());
    QVERIFY(!rig.window().startButton()->isEnabled());
    rig.window().activateWindow();
    // Focus sits on the clear button while Start is grey, the case where Space could hit the wrong
    // button.
    rig.window().clearButton()->setFocus();
    QTest::keyClick(rig.window().clearButton(), Qt::Key_Space);
    QCoreApplication::processEvents();
    // The rig records every message box shown, so an empty list means no clearing question was
    // asked.
    QVERIFY(rig.messages.empty());
    // No clearing log line either, so the counters were not touched.
    QVERIFY(!rig.LogHasLine(QStringLiteral("统计清零：OK 0，NG 0，良率 0.00")));

    rig.window().ConfirmConfigurationInForce();
    rig.window().RunTest();
    // Answers are consumed by the next message boxes in order; No must leave the OK count at 1.
    rig.answers = {MessageResult::No};
    QTest::mouseClick(rig.window().clearButton(), Qt::LeftButton);
    QCOMPARE(rig.messages.size(), std::size_t(1));
    // The question defaults to No, so Enter or a stray key at the question keeps the shift's
    // counts.
    QCOMPARE(rig.messages[0].buttons, MessageButtons::YesNoDefaultNo);
    QCOMPARE(Text(rig.window().okCountDisplay()), QStringLiteral("    1"));
    rig.answers = {MessageResult::Yes};
    QTest::mouseClick(rig.window().clearButton(), Qt::LeftButton);
    QCOMPARE(Text(rig.window().okCountDisplay()), QStringLiteral("    0"));
  }

  void spaceOnAFocusedStartRunsOnce() {
    WindowRig rig;
    QVERIFY(rig.ShowConnectAndConfirm());
    // One key click is a press and a release. The count of exactly 1 shows that only one of them
    // starts a run.
    QTest::keyClick(rig.window().startButton(), Qt::Key_Space);
    QTest::qWait(50);
    QCOMPARE(Text(rig.window().okCountDisplay()), QStringLiteral("    1"));
  }

  void enterNeitherClosesNorRuns_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
  }
  void enterNeitherClosesNorRuns() {
    QFETCH(int, key);
    WindowRig rig;
    QVERIFY(rig.ShowConnectAndConfirm());
    // Each key goes to both Start and the window itself. The window must stay open and the OK
    // count stay 0.
    QTest::keyClick(rig.window().startButton(), Qt::Key(key));
    QTest::keyClick(&rig.window(), Qt::Key(key));
    QTest::qWait(50);
    QVERIFY(rig.window().isVisible());
    QCOMPARE(Text(rig.window().okCountDisplay()), QStringLiteral("    0"));
  }

  void counterOverflowRuleOnTheDisplay() {
    WindowRig rig;
    QVERIFY(rig.ShowConnectAndConfirm());
    // The OK count is set just below the display's width so the next films cross it.
    rig.tester().state().counters.okCount = 9000;
    rig.window().RunTest();
    QCOMPARE(Text(rig.window().okCountDisplay()), QStringLiteral(" 9001"));
    QCOMPARE(Text(rig.window().yieldDisplay()), QStringLiteral("100.00"));
    // From 9001, the next film clears both counters and is not itself counted. The film after that
    // counts from 1.
    rig.window().RunTest();  // both counters cleared, this film not counted
    QCOMPARE(Text(rig.window().okCountDisplay()), QStringLiteral("    0"));
    QCOMPARE(Text(rig.window().ngCountDisplay()), QStringLiteral("    0"));
    QCOMPARE(Text(rig.window().yieldDisplay()), QStringLiteral("  0.00"));
    rig.window().RunTest();
    QCOMPARE(Text(rig.window().okCountDisplay()), QStringLiteral("    1"));
  }

  void clearStatisticsLeavesVerdictAndLists() {
    WindowRig rig("open-node");
    QVERIFY(rig.ShowConnectAndConfirm());
    rig.window().RunTest();
    // The answer is queued for the question the clear button asks first.
    rig.answers = {MessageResult::Yes};  // the question before clearing
    QTest::mouseClick(rig.window().clearButton(), Qt::LeftButton);
    QCOMPARE(Text(rig.window().ngCountDisplay()), QStringLiteral("    0"));
    QCOMPARE(Text(rig.window().yieldDisplay()), QStringLiteral("  0.00"));
    QCOMPARE(rig.window().verdictBox()->text(), QStringLiteral("NG"));
    QCOMPARE(rig.ValueCellText(5, 7), QStringLiteral(" 1200"));
    // The clearing line records the counts as they were before clearing: NG 1, yield 0.00.
    QVERIFY(rig.LogHasLine(QStringLiteral("统计清零：OK 0，NG 1，良率 0.00")));
  }

  void verdictReturnsToWaitAfterAPass_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("after");
    QTest::newRow("PASS returns to WAIT") << "good" << "WAIT";
    QTest::newRow("NG stays") << "open-node" << "NG";
  }
  void verdictReturnsToWaitAfterAPass() {
    QFETCH(QString, profile);
    QFETCH(QString, after);
    WindowRig rig(profile.toStdString());
    QVERIFY(rig.ShowConnectAndConfirm());
    rig.window().RunTest();
    // Timer 3 is armed after any verdict. Only a PASS changes the box when it expires.
    QVERIFY(rig.window().timerActive(3));
    // Waits up to 4.5 s for timer 3 to stop by itself.
    QVERIFY(WaitFor([&] { return !rig.window().timerActive(3); }, 4500));
    QCOMPARE(rig.window().verdictBox()->text(), after);
    // A PASS goes back to WAIT on blue; an NG keeps red.
    QCOMPARE(rig.window().verdictBox()->backgroundColour(), after == "WAIT" ? kBlue : kRed);
  }

  void automaticRepetition() {
    WindowRig rig;
    QVERIFY(rig.ShowConnectAndConfirm());
    // Repetition needs both the flag and the refresh timer; the flag alone starts nothing.
    rig.tester().state().autoRefreshEnabled = true;
    rig.window().StartRefreshTimer(150);
    QVERIFY(WaitFor([&] { return rig.tester().state().counters.okCount >= 2; }, 5000));
    // Start is grey while the timer drives the runs, and timer 3 is not started, so the PASS stays
    // in view between films.
    QVERIFY(!rig.window().startButton()->isEnabled());  // the runs come from the timer
    QVERIFY(!rig.window().timerActive(3));
    QCOMPARE(rig.window().verdictBox()->text(), QStringLiteral("PASS"));
    // Armed first because the trigger blocks inside the modal dialog until Escape closes it.
    EscapeNextModalDialog();
    rig.window().mainInterfaceAction()->trigger();  // stops the repetition, then opens the dialog
    // Timer 5, the repetition, was stopped before the dialog opened.
    QVERIFY(!rig.window().timerActive(5));
  }

  void repetitionWaitsForTheLink() {
    WindowRig rig("good", false);
    QVERIFY(rig.Show());
    rig.tester().ConfirmCriterion(Criterion::ValueRange);
    // The refresh timer runs without a link, but no film is tested, so both counts remain zero.
    rig.window().StartRefreshTimer(100);
    QTest::qWait(350);
    QCOMPARE(rig.tester().state().counters.okCount + rig.tester().state().counters.ngCount, 0);
  }

  void sampleCaptureRunsOnceOnRequest() {
    WindowRig rig;
    QVERIFY(rig.ShowConnectAndConfirm());
    QVERIFY(rig.window().timerActive(4));
    // Timer 4 polls this flag. The window clears it after one capture and stops timer 4; the
    // capture counts as no film and shows 样本.
    rig.tester().state().captureRequested = true;
    QVERIFY(WaitFor([&] { return !rig.tester().state().captureRequested; }));
    QVERIFY(!rig.window().timerActive(4));
    QCOMPARE(rig.tester().state().counters.okCount, 0);  // a capture is no production film
    QCOMPARE(rig.window().verdictBox()->text(), QStringLiteral("样本"));
    // Capturing stops the poll, so it has to be restarted explicitly.
    rig.window().StartSampleCaptureTimer();
    QVERIFY(rig.window().timerActive(4));
  }

  // A new station: empty working directory, sample deviation chosen, three
  // captures through "整理样本", their average put into use, one good film.
  void goldenSamplesOnAFreshStation() {
    QTemporaryDir results;
    // Results go to a temporary folder so the stored records of this station can be read back at
    // the end.
    WindowRig rig("good", true,
                  [&](app::MainWindowOptions& options) { options.resultsFolder = results.path().toStdString(); });
    // The default settings file written into the fresh working directory must already hold the
    // sample-list limit.
    QFile settings(rig.workdir.filePath(QStringLiteral("Config/AdditionalPara1.ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(settings.readAll()).contains(QStringLiteral("NumberOfSamplesListMAX=32")));
    QVERIFY(rig.Show());
    QVERIFY(rig.WaitConnected());
    CArrangeSample& dialog = rig.OpenSampleDialog();
    auto* capture = dialog.controlAs<QPushButton>(ArrangeSampleControlId::CaptureButton);
    for (int i = 0; i < 3; ++i) {
      // Capture is greyed while one is in progress. Waiting for it keeps each click a separate
      // capture, and the row count grows by exactly one each time.
      QVERIFY(WaitFor([&] { return capture->isEnabled(); }));
      capture->click();
      QVERIFY(WaitFor([&] { return dialog.sampleList()->rowCount() == i + 1 && capture->isEnabled(); }));
      QCOMPARE(rig.window().verdictBox()->text(), QStringLiteral("样本"));
      QVERIFY(rig.window().verdictReason()->reason().startsWith(QStringLiteral("已获取样本")));
      QCOMPARE(rig.window().valueModel()->ColourAt(4, 4), CellColour::Black);  // no sample in use: nothing red
    }
    QVERIFY(rig.messages.empty());
    QCOMPARE(Text(rig.window().ngCountDisplay()), QStringLiteral("    0"));
    QCOMPARE(Text(rig.window().okCountDisplay()), QStringLiteral("    0"));
    for (int row = 0; row < 3; ++row) dialog.sampleList()->item(row, 0)->setCheckState(Qt::Checked);
    // Averaging the three checked captures appends a fourth row, the one checked next.
    dialog.controlAs<QPushButton>(ArrangeSampleControlId::AverageButton)->click();
    for (int row = 0; row < 3; ++row) dialog.sampleList()->item(row, 0)->setCheckState(Qt::Unchecked);
    dialog.sampleList()->item(3, 0)->setCheckState(Qt::Checked);
    dialog.controlAs<QRadioButton>(ArrangeSampleControlId::AbsoluteRadio)->click();  // "绝对偏差" -3000 .. +3000
    // Both bounds are typed unsigned; the radio's label gives the range as -3000 .. +3000.
    dialog.controlAs<QLineEdit>(ArrangeSampleControlId::AbsoluteLowerEdit)->setText(QStringLiteral("3000"));
    dialog.controlAs<QLineEdit>(ArrangeSampleControlId::AbsoluteUpperEdit)->setText(QStringLiteral("3000"));
    // Putting a sample in use is itself the confirmation: Start enables with no further step.
    dialog.controlAs<QPushButton>(ArrangeSampleControlId::UseSelectedButton)->click();
    QVERIFY(rig.window().startButton()->isEnabled());
    QVERIFY(rig.window().RunTest().passed);
    QCOMPARE(Text(rig.window().yieldDisplay()), QStringLiteral("100.00"));
    QVERIFY(rig.messages.empty());

    QString text;
    // The stored JSON lines are joined and counted: the three captures are recorded as CAPTURE,
    // apart from the one production PASS.
    for (const std::string& line : test::StoredJsonLines(results.path().toStdString()))
      text += QString::fromStdString(line);
    QCOMPARE(text.count(QStringLiteral("\"verdict\":\"CAPTURE\"")), 3);
    QCOMPARE(text.count(QStringLiteral("\"verdict\":\"PASS\"")), 1);
  }

  // Every NG explains itself: a reason line under the verdict, a log line
  // naming the first failing node against its limits, that node in view.
  void ngNamesItsReason_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("differenceCriterion");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("x");  // the cell brought into view
    QTest::addColumn<int>("y");
    // The "good" profile is made to fail at X31 Y51 with 850 (the override is set below). The
    // reason names the node, its value and the range 19000~28000, and the far bottom-right cell
    // must scroll into view.
    QTest::newRow("node far right and down") << "good" << false << "NG：X31 Y51 = 850（范围 19000~28000）" << 31 << 51;
    QTest::newRow("short found by the self test") << "short-gnd-x3" << false << "通道对GND短路，位置在X 3" << 3 << 0;
    // Only the prefix is compared, since the difference value itself depends on the profile.
    QTest::newRow("difference out of range") << "diff-fail" << true << "NG：X0 Y0 差值 = " << 0 << 0;
  }
  void ngNamesItsReason() {
    QFETCH(QString, profile);
    QFETCH(bool, differenceCriterion);
    QFETCH(QString, reason);
    QFETCH(int, x);
    QFETCH(int, y);
    WindowRig rig(profile.toStdString());
    // The override is added through WithController before the window shows. The cast reaches the
    // profile, which the base controller type does not expose.
    if (profile == QStringLiteral("good"))
      rig.board().WithController([](SimController& c) {
        static_cast<SimTouchController&>(c).profile().overrides.push_back({31, 51, 850});
      });
    QVERIFY(rig.ShowConnectAndConfirm());
    // Set after confirmation, so the run below judges differences too.
    rig.tester().state().diffCriterionEnabled = differenceCriterion;
    // Starting at the top means showing Y51 needs the window to scroll the list.
    rig.window().valueList()->scrollToTop();
    rig.window().RunTest();
    QCOMPARE(rig.window().verdictBox()->text(), QStringLiteral("NG"));
    QVERIFY2(rig.window().verdictReason()->isVisible(), "the reason line shows");
    QVERIFY2(rig.window().verdictReason()->reason().startsWith(reason),
             qPrintable(rig.window().verdictReason()->reason()));
    QVERIFY(rig.LogText().contains(reason));
    NodeListView& list = *rig.window().valueList();
    // x + 1 skips the label column; the cell's centre must lie inside the viewport.
    const QRect cell = list.visualRect(list.model()->index(y, x + 1));
    QVERIFY2(list.viewport()->rect().contains(cell.center()), "the failing node is in view");
    // With the difference criterion on, the log also states the difference limits.
    if (differenceCriterion) QVERIFY(rig.LogText().contains(QStringLiteral("（差值范围 3000~10000）")));
  }

  void passShowsNoReason() {
    WindowRig rig;
    QVERIFY(rig.ShowConnectAndConfirm());
    QVERIFY(rig.window().RunTest().passed);
    QVERIFY(!rig.window().verdictReason()->isVisible());
    // A pass writes no NG line to the log and leaves the reason line hidden.
    QVERIFY(!rig.LogText().contains(QStringLiteral("NG：")));
  }

  void differenceCriterionFillsTheSecondList() {
    WindowRig rig("diff-fail");
    QVERIFY(rig.ShowConnectAndConfirm());
    rig.tester().state().diffCriterionEnabled = true;
    // Changing the flag does not change the screen by itself; ApplyScreenLayout shows or hides the
    // second list.
    rig.window().ApplyScreenLayout();
    QVERIFY(rig.window().differenceList()->isVisible());
    rig.window().RunTest();
    QCOMPARE(rig.window().verdictBox()->text(), QStringLiteral("NG"));
    const NodeGridModel& model = *rig.window().differenceModel();
    QCOMPARE(model.ColourAt(5, 7), CellColour::Red);
    QVERIFY(!rig.DifferenceCellText(5, 7).trimmed().isEmpty());
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("差值"));
    // Both difference ranges are logged with their fixed padding, for the key area and the area
    // outside it.
    QVERIFY(rig.LogHasLine(QStringLiteral("非按键区差值范围： 3000~10000  ")));
    QVERIFY(rig.LogHasLine(QStringLiteral("按键区差值范围  ： 3000~10000  ")));
    rig.tester().state().diffCriterionEnabled = false;
    rig.window().ApplyScreenLayout();
    QVERIFY(!rig.window().differenceList()->isVisible());
    // With the criterion off, the difference cell is black even though it held a failing value.
    QCOMPARE(model.ColourAt(5, 7), CellColour::Black);  // never red while the criterion is off
  }

  void importedConfigurationShapesTheLists() {
    WindowRig rig("good", false);
    TestParameters p;
    // A film of 10 X by 20 Y channels gives 20 rows and 11 columns (label plus 10) in both models.
    // Importing it confirms the criterion without any message box.
    p.x_channel_valid = 10;
    p.y_channel_valid = 20;
    const std::string path = rig.workdir.filePath("film.txt").toStdString();
    QVERIFY(WriteConfigFile(path, p).ok());
    QVERIFY(rig.window().ImportConfigurationFile(path));
    QCOMPARE(rig.tester().state().criterionReady, 1);
    QCOMPARE(rig.window().valueModel()->rowCount(), 20);
    QCOMPARE(rig.window().valueModel()->columnCount(), 11);
    QCOMPARE(rig.window().differenceModel()->columnCount(), 11);
    QVERIFY(rig.messages.empty());
  }

  // --config under the basis "测试配置" keeps: the value range is confirmed
  // with "配置文件正确"; sample deviation offers "整理样本" and says why
  // "开始" waits.
  void importConfirmsUnderTheStoredCriterion_data() {
    QTest::addColumn<int>("criterion");
    QTest::newRow("value range") << 0;
    QTest::newRow("sample deviation") << 1;
  }
  void importConfirmsUnderTheStoredCriterion() {
    QFETCH(int, criterion);
    WindowRig rig;
    QVERIFY(rig.Show());
    QVERIFY(rig.WaitConnected());
    // The stored criterion is written before the import, which then confirms under it. Value range
    // enables Start and logs 配置文件正确; sample deviation enables arrange sample and logs that no
    // sample is in use, so Start waits.
    QVERIFY(WriteCriterionSetting(rig.workdir.path().toStdString(), static_cast<Criterion>(criterion)));
    const std::string path = rig.workdir.filePath("film.txt").toStdString();
    QVERIFY(WriteConfigFile(path, TestParameters{}).ok());
    QVERIFY(rig.window().ImportConfigurationFile(path));
    QCOMPARE(rig.window().arrangeSampleAction()->isEnabled(), criterion == 1);
    QCOMPARE(rig.window().startButton()->isEnabled(), criterion == 0);
    QCOMPARE(rig.LogHasLine(QStringLiteral("配置文件正确")), criterion == 0);
    QVERIFY(rig.LogHasLine(criterion == 0 ? QStringLiteral("判定依据：测试值上下限范围")
                                          : QStringLiteral("判定依据：样本偏差")));
    QCOMPARE(rig.LogHasLine(QString::fromUtf8(kNoSampleInUseLine)), criterion == 1);
  }

  // Closing "测试配置" (here: Cancel at the save question) rebuilds the
  // lists but keeps the last film's values on them.
  void closingTheConfigurationKeepsTheLastFilm() {
    WindowRig rig("open-node");
    QVERIFY(rig.ShowConnectAndConfirm());
    rig.window().RunTest();
    {
      CConfigurate dialog(rig.tester(), rig.window().fileChooser(), &rig.window());
      dialog.show();
      // A changed lower limit makes closing ask whether to save.
      dialog.controlAs<QLineEdit>(ConfigurateControlId::VaLowerEdit)->setText(QStringLiteral("20000"));
      rig.answers = {MessageResult::Cancel};
      dialog.close();
      QVERIFY(!dialog.isVisible());
    }
    // back() is the last message shown, the save question.
    QCOMPARE(rig.messages.back().text, std::string("当前配置已经更改，是否保存？"));
    QCOMPARE(rig.ValueCellText(5, 7), QStringLiteral(" 1200"));
    QCOMPARE(rig.window().valueModel()->ColourAt(5, 7), CellColour::Red);
  }

  void failedImportShowsItsMessageAndConfirmsNothing() {
    WindowRig rig("good", false);
    const std::string path = rig.workdir.filePath("missing.txt").toStdString();
    // A missing file returns false. It shows one failure message, owned by the window and
    // captioned with the application title, confirms nothing and leaves the parameters at their
    // defaults.
    QVERIFY(!rig.window().ImportConfigurationFile(path));
    QCOMPARE(rig.tester().state().criterionReady, 0);
    QCOMPARE(rig.messages.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(rig.messages[0].text).contains(QStringLiteral("失败")));
    QCOMPARE(rig.messages[0].owner, &rig.window());
    QCOMPARE(rig.messages[0].caption, std::string(kApplicationTitle));
    QCOMPARE(rig.tester().state().testParameters, TestParameters{});
  }

  void refusedLineKeepsTheConfigurationInForce() {
    WindowRig rig("good", false);
    TestParameters p;
    p.x_channel_valid = 10;
    std::optional<std::string> text = FormatConfigFile(p);
    QVERIFY(text.has_value());
    // line2 is the index just past the first newline. The replace then spans up to the next
    // newline: in "a\nbb\nc", line2 is 2, the next newline is at 4, and "bb" becomes "garbage".
    const std::size_t line2 = text->find("\n") + 1;
    text->replace(line2, text->find("\n", line2) - line2, "garbage");
    const QString path = rig.workdir.filePath("bad.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text->data(), qint64(text->size()));
    file.close();
    QVERIFY(!rig.window().ImportConfigurationFile(path.toStdString()));
    QCOMPARE(rig.messages.size(), std::size_t(1));
    QCOMPARE(rig.tester().state().configErrorLine, std::uint8_t(2));
    // 32 is the default X count (the default grid had 33 columns), so even the valid first line
    // was not applied.
    QCOMPARE(rig.tester().state().testParameters.x_channel_valid, std::uint8_t(32));  // line 1 not taken over
    QVERIFY(rig.LogText().contains(QStringLiteral("配置文件错误")));
  }

  void runAfterAChangedChannelCountRebuildsTheLists() {
    WindowRig rig;
    QVERIFY(rig.ShowConnectAndConfirm());
    // The channel count is changed directly, without an import; the next run must rebuild the
    // lists to match.
    rig.tester().state().testParameters.x_channel_valid = 8;
    rig.window().RunTest();
    QCOMPARE(rig.window().valueModel()->columnCount(), 9);
    // Node columns take the width computed for this screen and 8 channels. The label column may be
    // wider, but never narrower, than its computed width.
    const ColumnWidths widths = NodeColumnWidths(rig.window().screenSize().width(), 8);
    QCOMPARE(rig.window().valueList()->columnWidth(1), widths.node);
    QCOMPARE(rig.window().valueList()->columnWidth(8), widths.node);
    QVERIFY(rig.window().valueList()->columnWidth(0) >= widths.label);
  }

  void rowLabelsAreNeverCut() {
    WindowRig rig("good", false);
    const NodeListView& list = *rig.window().valueList();
    // The label column fits the widest default row label in the list's own font.
    QVERIFY(list.columnWidth(0) >= list.fontMetrics().horizontalAdvance(QStringLiteral("Y51")));
  }

  void startUpActionsRunOnce() {
    WindowRig rig;
    QVERIFY(rig.ShowConnectAndConfirm());
    // Hiding and showing again repeats the show. Start-up actions must not run a second time, so
    // Start stays enabled and timer 2 stays off.
    rig.window().hide();
    rig.window().show();
    QCoreApplication::processEvents();
    QVERIFY(rig.window().startButton()->isEnabled());  // a second first-show would have disabled it
    QVERIFY(!rig.window().timerActive(2));
  }

  void logIsBoundedAndAppended() {
    WindowRig rig("good", false);
    QVERIFY(rig.Show());
    OperatorLog& log = rig.tester().log();
    // Without a stamp or line break, "a" is joined to the following append on the same line.
    log.Append("a", Stamp::No, LineBreak::No);
    log.Append("b");
    QCOMPARE(rig.LogText(), QStringLiteral("ab\n"));
    // Writes 100 lines past the limit. The box keeps at most the limit, and the newest line,
    // numbered limit + 99, is 5099, so the oldest lines are the ones dropped.
    for (int i = 0; i < CMyUsbHidTestAppDlg::kLogLineLimit + 100; ++i) log.Append("line " + std::to_string(i));
    QCoreApplication::processEvents();
    QVERIFY(rig.window().logBox()->blockCount() <= CMyUsbHidTestAppDlg::kLogLineLimit);
    QVERIFY(rig.LogText().endsWith(QStringLiteral("line 5099\n")));
  }

  void exitClosesTheBoardFirst() {
    WindowRig rig;
    QVERIFY(rig.ShowConnectAndConfirm());
    QVERIFY(rig.tester().link().deviceFound());
    // Exit releases the board link and stops all five timers as the window closes.
    rig.window().exitAction()->trigger();
    QVERIFY(!rig.window().isVisible());
    QVERIFY(!rig.tester().link().deviceFound());
    for (int timer = 1; timer <= 5; ++timer) QVERIFY(!rig.window().timerActive(timer));
  }

  void recordsEveryFilmWithItsSerial() {
    QTemporaryDir results;
    WindowRig rig("good", true, [&](app::MainWindowOptions& options) {
      options.resultsFolder = results.path().toStdString();
      options.station = "line-3";
      // With askSerial on, each run first asks for a serial in an input dialog.
      options.askSerial = true;
    });
    QVERIFY(rig.ShowConnectAndConfirm());
    // A scanner types the serial and ends it with Enter.
    QTimer::singleShot(100, [] {
      if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
        dialog->setTextValue(QStringLiteral("SN-0042"));
        dialog->accept();
      }
    });
    QVERIFY(rig.window().RunTest().passed);
    // Cancelling the question tests no film.
    EscapeNextModalDialog();
    QVERIFY(!rig.window().RunTest().judged);
    QCOMPARE(rig.tester().state().counters.okCount, 1);

    // The CSV holds a header and one row for the single film, carrying its serial, station and
    // verdict.
    const QStringList lines = QString::fromStdString(test::StoredCsv(results.path().toStdString()))
                                  .split(QStringLiteral("\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);  // the header and the one film tested
    QVERIFY(lines[1].contains(QStringLiteral("SN-0042")));
    QVERIFY(lines[1].contains(QStringLiteral("line-3")));
    QVERIFY(lines[1].contains(QStringLiteral("PASS")));
  }

  // A serial that cannot be recorded is refused before the film is tested.
  void aSerialThatCannotBeRecordedTestsNoFilm() {
    const struct {
      QString serial;
      const char* message;
    } cases[] = {{QString(201, QChar(u'序')), "序列号超过 200 个字符"}, {QStringLiteral("SN\x1b[2J"), "序列号含有控制字符"}};
    QTemporaryDir results;
    WindowRig rig("good", true, [&](app::MainWindowOptions& options) {
      options.resultsFolder = results.path().toStdString();
      options.askSerial = true;
    });
    QVERIFY(rig.ShowConnectAndConfirm());
    for (const auto& c : cases) {
      // Cleared per case so each case expects exactly its own single message.
      rig.messages.clear();
      // A zero delay fires as soon as RunTest's input dialog runs its loop; the lambda fills and
      // accepts that dialog.
      QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
          dialog->setTextValue(c.serial);
          dialog->accept();
        }
      });
      QVERIFY(!rig.window().RunTest().judged);
      QCOMPARE(rig.messages.size(), std::size_t(1));
      QVERIFY2(rig.messages[0].text.find(c.message) != std::string::npos, rig.messages[0].text.c_str());
    }
    // Neither refused serial counted a film.
    QCOMPARE(rig.tester().state().counters.okCount + rig.tester().state().counters.ngCount, 0);
  }

  // A film that could not be recorded says so under its verdict, every film,
  // with its reason; a film whose record waits for a held store says that.
  void aFilmNotRecordedSaysSoUnderItsVerdict() {
    // AFile puts a file where the results folder should be. Newer and Held need the SQLite build
    // and are compiled in only with it.
    enum class Store { AFile, Newer, Held };
    const struct {
      const char* name;
      Store store;
      const char* said;
    } cases[] = {
        {"a file, not a folder", Store::AFile, "测试结果记录失败"},
#if defined(VN_HAVE_SQLITE)
        {"a newer program's store", Store::Newer, "记录库来自更新版本的程序"},
        {"a store another program holds", Store::Held, "测试结果暂未写入"},
#endif
    };
    for (const auto& c : cases) {
      QTemporaryDir dir;
      const QString results = dir.filePath("records");
      if (c.store == Store::AFile) {
        QFile file(results);
        QVERIFY(file.open(QIODevice::WriteOnly));
      }
#if defined(VN_HAVE_SQLITE)
      if (c.store == Store::Newer) QVERIFY(test::MakeNewerStore(results.toStdString()));
      if (c.store == Store::Held) {
        StoreResult opened;
        QDir().mkpath(results);
        // Opens the store once here, with the flag set, so it exists on disk before the holder
        // below takes it.
        QVERIFY(RecordStore::Open(results.toStdString(), true, opened));
      }
      std::optional<test::StoreHolder> backup;
      // The holder keeps the store held for the whole case, so the window's writes have to wait.
      if (c.store == Store::Held) backup.emplace(results.toStdString());
#endif
      WindowRig rig("good", true, [&](app::MainWindowOptions& options) { options.resultsFolder = results.toStdString(); });
      QVERIFY(rig.ShowConnectAndConfirm());
      // Both films must carry the note, so it appears with every film and not only the first.
      for (int film = 0; film < 2; ++film) {
        QVERIFY2(rig.window().RunTest().passed, c.name);
        QVERIFY2(rig.window().verdictReason()->reason().contains(QString::fromUtf8(c.said)),
                 qPrintable(QString::fromUtf8(c.name) + ": " + rig.window().verdictReason()->reason()));
        QVERIFY2(rig.LogText().contains(QString::fromUtf8(c.said)), c.name);
      }
#if defined(VN_HAVE_SQLITE)
      backup.reset();  // the window, closing, writes what waited
#endif
    }
  }

  void menuCommandsOpenTheirDialogs() {
    WindowRig rig("good", false);
    QVERIFY(rig.Show());
    const std::pair<QAction*, QString> commands[] = {
        {rig.window().burnAction(), QStringLiteral("烧录文件")},
        {rig.window().configurationAction(), QStringLiteral("配置参数")},
        {rig.window().mainInterfaceAction(), QStringLiteral("主界面控制")},
    };
    // Each command opens a modal dialog, closed by Escape, which also records its caption for the
    // compare.
    for (const auto& [action, caption] : commands) {
      QString shown;
      EscapeNextModalDialog(&shown);
      action->trigger();
      QCOMPARE(shown, caption);
    }
    // Enabled by hand, since no sample criterion is confirmed here.
    rig.window().arrangeSampleAction()->setEnabled(true);
    rig.window().arrangeSampleAction()->trigger();
    // Arrange sample opens a modeless dialog kept by the window. A second trigger reuses it, and
    // the main window stays visible.
    QVERIFY(rig.window().sampleDialog() != nullptr);
    QVERIFY(rig.window().sampleDialog()->isVisible());
    auto* first = rig.window().sampleDialog();
    rig.window().arrangeSampleAction()->trigger();
    QCOMPARE(rig.window().sampleDialog(), first);  // created once
    QVERIFY(rig.window().isVisible());
  }

  void sampleCriterionEnablesArrangeSample() {
    WindowRig rig("good", false);
    // Confirming a criterion switches arrange sample on or off straight away, without any call on
    // the window.
    rig.tester().ConfirmCriterion(Criterion::SampleDeviation);
    QVERIFY(rig.window().arrangeSampleAction()->isEnabled());
    rig.tester().ConfirmCriterion(Criterion::ValueRange);
    QVERIFY(!rig.window().arrangeSampleAction()->isEnabled());
  }

  void aboutBox() {
    CAboutDlg about;
    QCOMPARE(about.windowTitle(), QStringLiteral("关于VN4820功能片测试软件"));
    QCOMPARE(about.okButton()->text(), QStringLiteral("确定"));
    QVERIFY(!about.notice()->text().isEmpty());
    // A zero delay clicks OK once exec's loop is running, so exec returns Accepted.
    QTimer::singleShot(0, &about, [&] { about.okButton()->click(); });
    QCOMPARE(about.exec(), int(QDialog::Accepted));
  }
};

// Creates the application object and runs every slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
