// The burn dialog "烧录文件" on the offscreen platform.
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/dialogs/burn_dialog.h"
#include "app/widgets/static_text.h"
#include "dialog_test_support.h"

namespace vn {

using dialog_test::DialogRig;
using Id = FlashMemoryControlId;

namespace {

// Path of the sample burn file under the test data directory.
const std::string kExample = std::string(VN_TEST_DATA_DIR) + "/xcfg/example.xcfg";

// Enabled states of the three action buttons, compared in one step through the defaulted ==; the
// extra parentheses around each comparison keep its braces' comma away from the macro's argument
// list.
struct Buttons {
  bool burnOnce, start, update;
  bool operator==(const Buttons&) const = default;
};

// The order is burn once, start burning, update board file, matching the fields.
Buttons ActionButtons(CFlashMemory& d) {
  return {d.control(Id::BurnOnceButton)->isEnabled(), d.control(Id::StartBurningButton)->isEnabled(),
          d.control(Id::UpdateBoardFileButton)->isEnabled()};
}

void ClickMode(CFlashMemory& d, Id id) { QTest::mouseClick(d.controlAs<QRadioButton>(id), Qt::LeftButton); }

}  // namespace

class FlashMemoryDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Without a file nothing is enabled in either mode; once a file is chosen, continuous mode
  // enables only Start and manual mode only Burn once, while Update stays disabled throughout.
  void buttonsFollowTheModeOnceAFileIsChosen() {
    DialogRig rig;
    CFlashMemory dialog(rig.tester(), rig.files);
    dialog.show();
    QVERIFY((ActionButtons(dialog) == Buttons{false, false, false}));
    QVERIFY(!dialog.control(Id::ExportButton)->isEnabled());
    QVERIFY(!dialog.control(Id::OfflineMode)->isEnabled());
    QVERIFY(!dialog.control(Id::NotConnectedLabel)->isVisible());
    QVERIFY(dialog.controlAs<QRadioButton>(Id::ManualMode)->isChecked());
    ClickMode(dialog, Id::ContinuousMode);
    QVERIFY((ActionButtons(dialog) == Buttons{false, false, false}));
    rig.files.answers = {kExample};
    QTest::mouseClick(dialog.controlAs<QPushButton>(Id::ImportButton), Qt::LeftButton);
    QCOMPARE(dialog.controlAs<QLineEdit>(Id::BurnFilePath)->text(), QString::fromStdString(kExample));
    QVERIFY((ActionButtons(dialog) == Buttons{false, true, false}));
    ClickMode(dialog, Id::ManualMode);
    QVERIFY((ActionButtons(dialog) == Buttons{true, false, false}));
    // The open dialog is offered the Config folder with the .xcfg extension.
    QCOMPARE(rig.files.requests[0].dialog.initialPath, rig.Path("Config/.xcfg"));
  }

  void burnOfTheExampleMovesTheBarToOneHundred() {
    DialogRig rig;
    QVERIFY(rig.rig().Connect());
    CFlashMemory dialog(rig.tester(), rig.files);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    rig.files.answers = {kExample};
    QTest::mouseClick(dialog.controlAs<QPushButton>(Id::ImportButton), Qt::LeftButton);
    QList<int> values;
    // Records every value the bar takes during the burn.
    connect(dialog.progressBar(), &QProgressBar::valueChanged, this, [&](int v) { values << v; });
    QTest::mouseClick(dialog.controlAs<QPushButton>(Id::BurnOnceButton), Qt::LeftButton);
    // More than two values means the bar moved during the burn and did not just jump at the end.
    QVERIFY(values.size() > 2);  // it moved during the burn, not only at its end
    QCOMPARE(values.back(), 100);
    QCOMPARE(dialog.progressBar()->value(), 100);
    QCOMPARE(rig.state().burnProgress, 100);
    QVERIFY(rig.Logged("更新烧录文件成功 ( 9: 5:30)"));
    QVERIFY(dialog.control(Id::BurnOnceButton)->isEnabled());
    // The progress timer is still running after the burn; closing the dialog stops it along with
    // the version timer.
    QVERIFY(dialog.progressTimerActive());
    dialog.close();
    QVERIFY(!dialog.progressTimerActive());
    QVERIFY(!dialog.versionTimerActive());
  }

  void versionLabelShowsTheControllersVersion() {
    DialogRig rig;
    CFlashMemory before(rig.tester(), rig.files);
    // Before any connection, the label shows its prefix with no version.
    QCOMPARE(before.versionLabel()->text(), QStringLiteral("IC版本:"));
    QCOMPARE(before.versionLabel()->textColour(), app::Colorref(0x0000FF));
    QVERIFY(rig.rig().Connect());
    CFlashMemory dialog(rig.tester(), rig.files);
    QCOMPARE(dialog.versionLabel()->text(), QStringLiteral("IC版本:2.1"));
    QCOMPARE(dialog.versionLabel()->backgroundColour(), app::Colorref(0x000000));
    rig.tester().connection().firmwareVersionText = "1.0";
    // A changed firmware version reaches the label without any user action, so it is polled for;
    // the label's colours change along with its text.
    QVERIFY(dialog_test::WaitFor([&] { return dialog.versionLabel()->text() == QStringLiteral("IC版本:1.0"); }));
    QCOMPARE(dialog.versionLabel()->textColour(), app::Colorref(0x00FF00));
    QCOMPARE(dialog.versionLabel()->backgroundColour(), app::Colorref(0xF0F0F0));
  }

  void refusedFileGivesItsMessage_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("no header") << QByteArray("[COMMENTS]\r\n") << QStringLiteral("烧录文件头错误！");
    QTest::newRow("negative data byte")
        << QByteArray("[COMMENTS]\r\nx\r\n[A_T5 INSTANCE 0]\r\nOBJECT_ADDRESS=1\r\nOBJECT_SIZE=1\r\n0 1 DATA=-1\r\n")
        << QStringLiteral("烧录文件不正确！第 6 行：DATA 应为十进制数，宽度 1 为 0~255，宽度 2 为 0~65535");
    QTest::newRow("no object") << QByteArray("[COMMENTS]\r\nSaved by: x\r\n[VERSION_INFO_HEADER]\r\n")
                               << QStringLiteral("烧录文件不正确！没有可烧录的对象");
  }
  // The file is accepted at import and refused only at the burn, which gives exactly one message,
  // no success log line, and leaves Burn once enabled for another try.
  void refusedFileGivesItsMessage() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    DialogRig rig;
    QVERIFY(rig.rig().Connect());
    QVERIFY(DialogRig::Put(rig.Path("bad.xcfg"), file.toStdString()));
    CFlashMemory dialog(rig.tester(), rig.files);
    rig.files.answers = {rig.Path("bad.xcfg")};
    QTest::mouseClick(dialog.controlAs<QPushButton>(Id::ImportButton), Qt::LeftButton);
    QTest::mouseClick(dialog.controlAs<QPushButton>(Id::BurnOnceButton), Qt::LeftButton);
    QCOMPARE(rig.presenter().messages.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(rig.presenter().messages[0].text), message);
    QVERIFY(!rig.Logged("更新烧录文件成功 ( 9: 5:30)"));
    QVERIFY(dialog.control(Id::BurnOnceButton)->isEnabled());
  }
};

}  // namespace vn

// Creates the application and runs every private slot of FlashMemoryDialogTest.
QTEST_MAIN(vn::FlashMemoryDialogTest)
#include "flash_memory_dialog_test.moc"
