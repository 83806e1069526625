// The configuration dialog "配置参数" on the offscreen platform.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "app/dialogs/configuration_dialog.h"
#include "app/dialogs/multi_key_dialog.h"
#include "app/widgets/channel_check_list.h"
#include "config/config_file.h"
#include "config/config_lines_fixture.h"
#include "config/criterion_setting.h"
#include "dialog_test_support.h"
#include "platform/profile_file.h"

namespace vn {

using dialog_test::DialogRig;
using Id = ConfigurateControlId;

namespace {

// Looks the control up by its id and casts it to a line edit; controlAs yields null for a widget
// of another kind, so callers that dereference the result rely on the id naming an edit.
QLineEdit* Edit(CConfigurate& d, Id id) { return d.controlAs<QLineEdit>(id); }
// Same lookup for push buttons, used to click the import and export buttons.
QPushButton* Button(CConfigurate& d, Id id) { return d.controlAs<QPushButton>(id); }

// Ticks an item as the operator does: through its check box.
void Tick(CChannelCheckList* list, int item, bool on) {
  // QListWidget::item returns null for a row out of range, so item must lie below the list's
  // count.
  list->item(item)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Reads the Criterion key of the BasicParameters section from the additional-parameters profile in
// the rig's application directory; -1 comes back when the key is absent, so a comparison with 0 or
// 1 also proves that the dialog wrote the key.
int StoredCriterion(const DialogRig& rig) {
  return ReadProfileInt(AdditionalParametersPath(rig.AppDirectory()), "BasicParameters", "Criterion", -1);
}

}  // namespace

// Each private slot runs as one test case, and each builds its own DialogRig, so no tester state,
// files or recorded messages carry over from one case to the next.
class ConfigurateDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void listsHoldTheChannelItemsInColumns() {
    DialogRig rig;
    CConfigurate dialog(rig.tester(), rig.files);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CChannelCheckList* x = dialog.list(ChannelAxis::X, ChannelList::Display);
    CChannelCheckList* y = dialog.list(ChannelAxis::Y, ChannelList::KeyArea);
    // The X lists hold 32 items and the Y lists 52; single-digit labels are padded ("X 0") while
    // two-digit ones are not ("Y51").
    QCOMPARE(x->count(), 32);
    QCOMPARE(y->count(), 52);
    QCOMPARE(x->item(0)->text(), QStringLiteral("X 0"));
    QCOMPARE(y->item(51)->text(), QStringLiteral("Y51"));
    // By default the last X display item is ticked and the first Y key-area item is not.
    QVERIFY(x->IsChecked(31));
    QVERIFY(!y->IsChecked(0));
    // Columns of items 50 pixels wide, filled top to bottom.
    const QRect first = x->visualItemRect(x->item(0));
    const QRect second = x->visualItemRect(x->item(1));
    const QRect ninth = x->visualItemRect(x->item(8));
    QCOMPARE(second.left(), first.left());
    QVERIFY(second.top() > first.top());
    QCOMPARE(ninth.left() - first.left(), 50);
    // With no key channels ticked, the multi-key button starts disabled, as the key-list case
    // below also shows.
    QCOMPARE(Edit(dialog, Id::XCountEdit)->text(), QStringLiteral("32"));
    QCOMPARE(Edit(dialog, Id::KeyUpperEdit)->text(), QStringLiteral("28000"));
    QVERIFY(dialog.controlAs<QRadioButton>(Id::ValueRangeRadio)->isChecked());
    QVERIFY(!dialog.control(Id::MultiKeyButton)->isEnabled());
  }

  void closingAtOnceConfirmsAndStartFollowsTheLink() {
    // Runs once with the link up and once without; both closes must pass the same checks, and the
    // only difference is whether Start ends up enabled.
    for (const bool connected : {true, false}) {
      DialogRig rig;
      // The connection is made before the dialog exists, so the enabled state of Start after the
      // close must equal connected.
      if (connected) QVERIFY(rig.rig().Connect());
      CConfigurate dialog(rig.tester(), rig.files);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      dialog.close();
      QVERIFY(!dialog.isVisible());
      QVERIFY(rig.presenter().messages.empty());
      QVERIFY(rig.Logged("配置文件正确"));
      QVERIFY(rig.Logged("判定依据：测试值上下限范围"));
      // An unedited, valid configuration closes with no question, marks the criterion ready (1)
      // and stores criterion 0, the value-range choice.
      QCOMPARE(rig.state().criterionReady, 1);
      QCOMPARE(rig.presenter().Enabled(Control::StartButton), connected);
      QCOMPARE(StoredCriterion(rig), 0);
      QVERIFY(!rig.presenter().changes.empty());
      // The last display change the close sends is the node-list refresh.
      QCOMPARE(rig.presenter().changes.back(), DisplayChange::NodeLists);
    }
  }

  void cancelAtTheSaveQuestionClosesWithoutTheEdits() {
    DialogRig rig;
    CConfigurate dialog(rig.tester(), rig.files);
    dialog.show();
    dialog_test::TypeInto(Edit(dialog, Id::VaLowerEdit), QStringLiteral("20000"));
    // Queues the reply the recording presenter gives to the one question that the close asks.
    rig.presenter().answers = {MessageResult::Cancel};
    dialog.close();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(rig.presenter().messages.size(), std::size_t{1});
    QCOMPARE(rig.presenter().messages[0].text, std::string("当前配置已经更改，是否保存？"));
    // The typed 20000 never reaches the tester's parameters; the earlier 19000 stands, and the
    // empty file requests show that no save dialog was opened.
    QCOMPARE(int(rig.state().testParameters.rawdata_va_min), 19000);
    QVERIFY(rig.Logged("配置文件正确"));
    QVERIFY(rig.files.requests.empty());
  }

  void invalidValuesKeepTheDialogOpenOnOk() {
    DialogRig rig;
    CConfigurate dialog(rig.tester(), rig.files);
    dialog.show();
    // A key lower limit of 100 makes the configuration invalid, so the close asks whether to go on
    // editing.
    dialog_test::TypeInto(Edit(dialog, Id::KeyLowerEdit), QStringLiteral("100"));
    // Each close gets two queued replies; the last one answers the error question: Ok keeps the
    // dialog open here, and Cancel gives up at the second close.
    rig.presenter().answers = {MessageResult::Ok, MessageResult::Ok};
    dialog.close();
    QVERIFY(dialog.isVisible());
    QCOMPARE(rig.presenter().messages.back().text, std::string("当前配置错误，继续更改(确定)，还是放弃(取消)？"));
    rig.presenter().answers = {MessageResult::Ok, MessageResult::Cancel};
    dialog.close();
    QVERIFY(!dialog.isVisible());
    // Giving up leaves the criterion not ready (0), unlike a valid close, which sets 1.
    QCOMPARE(rig.state().criterionReady, 0);
  }

  void failedImportNamesLineSix() {
    DialogRig rig;
    std::vector<std::string> lines = testing::ValidLines();
    lines[5] = "rawdata_key_max=1\t%c";
    QVERIFY(DialogRig::Put(rig.Path("bad.txt"), testing::Join(lines)));
    CConfigurate dialog(rig.tester(), rig.files);
    // Queues the path that the file-dialog stub returns when the import button asks for a file.
    rig.files.answers = {rig.Path("bad.txt")};
    QTest::mouseClick(Button(dialog, Id::ImportButton), Qt::LeftButton);
    QCOMPARE(rig.presenter().messages.size(), std::size_t{1});
    const std::string& text = rig.presenter().messages[0].text;
    // rfind with position 0 succeeds only when the text starts with the prefix, so this is a
    // prefix test; the offending key must also appear later in the text.
    QVERIFY2(text.rfind("配置文件错误，位置在第 6行：", 0) == 0, text.c_str());  // then why the line fails
    QVERIFY2(text.find("rawdata_key_max") != std::string::npos, text.c_str());
    QCOMPARE(rig.presenter().messages[0].caption, std::string("配置错误"));
    QVERIFY(rig.Logged("配置文件错误>_<,位置在第 6行。"));
    // The open dialog is offered the Config folder with the .txt extension.
    QCOMPARE(rig.files.requests[0].dialog.initialPath, rig.Path("Config/.txt"));
  }

  void importShowsTheFile() {
    DialogRig rig;
    std::vector<std::string> lines = testing::ValidLines();
    lines[1] = "y_channel_valid=30\t%c";
    // The Y count becomes 30, and the display row is rewritten to match it.
    lines[7] = "display_area_y[52]=" + testing::Cells(30, 52) + "\t%c";
    QVERIFY(DialogRig::Put(rig.Path("good.txt"), testing::Join(lines)));
    CConfigurate dialog(rig.tester(), rig.files);
    rig.files.answers = {rig.Path("good.txt")};
    QTest::mouseClick(Button(dialog, Id::ImportButton), Qt::LeftButton);
    QVERIFY(rig.presenter().messages.empty());
    QCOMPARE(Edit(dialog, Id::YCountEdit)->text(), QStringLiteral("30"));
    // Item 29 is ticked and item 30 is not: the imported count of 30 bounds the ticks.
    QVERIFY(dialog.list(ChannelAxis::Y, ChannelList::Display)->IsChecked(29));
    QVERIFY(!dialog.list(ChannelAxis::Y, ChannelList::Display)->IsChecked(30));
  }

  void typingAnXCountResetsTheXLists() {
    DialogRig rig;
    CConfigurate dialog(rig.tester(), rig.files);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Ticks a key-area item first, so the later reset can be seen to clear it.
    Tick(dialog.list(ChannelAxis::X, ChannelList::KeyArea), 3, true);
    dialog_test::TypeInto(Edit(dialog, Id::XCountEdit), QStringLiteral("10"));
    QVERIFY2(dialog.list(ChannelAxis::X, ChannelList::KeyArea)->IsChecked(3), "nothing happens while typing");
    // Return ends the edit and applies the count, yet the dialog stays open.
    QTest::keyClick(Edit(dialog, Id::XCountEdit), Qt::Key_Return);  // editing finished
    QVERIFY(dialog.isVisible());
    QVERIFY(rig.presenter().messages.empty());
    QCOMPARE(Edit(dialog, Id::XCountEdit)->text(), QStringLiteral("10"));
    // After the count of 10 is applied, the X display and visible-area lists tick items 0 to 9
    // only, and every X key-area tick is cleared.
    for (int i = 0; i < 32; ++i) {
      QCOMPARE(dialog.list(ChannelAxis::X, ChannelList::Display)->IsChecked(i), i < 10);
      QCOMPARE(dialog.list(ChannelAxis::X, ChannelList::VisibleArea)->IsChecked(i), i < 10);
      QVERIFY(!dialog.list(ChannelAxis::X, ChannelList::KeyArea)->IsChecked(i));
    }
    // The Y lists are left alone by an X count change.
    QVERIFY(dialog.list(ChannelAxis::Y, ChannelList::Display)->IsChecked(51));
  }

  // A wrong count is refused once, when the field is left, and the field
  // shows the count in force again; the lists keep their ticks.
  void wrongCountIsRefusedOnceWhenTheFieldIsLeft() {
    DialogRig rig;
    CConfigurate dialog(rig.tester(), rig.files);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // "1a0" is not an integer, but nothing is checked while the operator types.
    dialog_test::TypeInto(Edit(dialog, Id::XCountEdit), QStringLiteral("1a0"));
    QVERIFY2(rig.presenter().messages.empty(), "no message while typing");
    // Moving the focus away ends the edit, which is when the value is checked.
    Edit(dialog, Id::VaLowerEdit)->setFocus();  // leaves the field
    // Polls for the refusal, since it may appear only after the focus change has been processed.
    QVERIFY(dialog_test::WaitFor([&] { return !rig.presenter().messages.empty(); }));
    QCOMPARE(rig.presenter().messages.size(), std::size_t{1});
    QCOMPARE(rig.presenter().messages[0].text, std::string("X有效通道数量：请输入一个 0 至 32 之间的整数。"));
    // The field shows 32, the count in force, again.
    QCOMPARE(Edit(dialog, Id::XCountEdit)->text(), QStringLiteral("32"));
    QVERIFY(dialog.list(ChannelAxis::X, ChannelList::Display)->IsChecked(31));
  }

  void exportOfAnUpperCaseTxtNameAppendsTxt() {
    DialogRig rig;
    CConfigurate dialog(rig.tester(), rig.files);
    // The ".txt" check is case-sensitive, so "film.TXT" gets ".txt" appended: the file is written
    // as film.TXT.txt and no film.TXT is created.
    rig.files.answers = {rig.Path("film.TXT")};
    QTest::mouseClick(Button(dialog, Id::ExportButton), Qt::LeftButton);
    QVERIFY(rig.presenter().messages.empty());
    QVERIFY(std::filesystem::exists(rig.Path("film.TXT.txt")));
    QVERIFY(!std::filesystem::exists(rig.Path("film.TXT")));
    // The first file request must be a save dialog, not an open one.
    QVERIFY(rig.files.requests[0].save);
  }

  // Escape is the close box: checked, asked, confirmed.
  void escapeTakesTheCloseProcedure() {
    DialogRig rig;
    CConfigurate dialog(rig.tester(), rig.files);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Return reaches the dialog first to show that the default-button key closes nothing.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY2(dialog.isVisible(), "Enter ends nothing");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QVERIFY(rig.Logged("配置文件正确"));
    QVERIFY(rig.Logged("判定依据：测试值上下限范围"));
    // Escape stores the value-range criterion (0) just as the close box does.
    QCOMPARE(StoredCriterion(rig), 0);
  }

  void escapeWithAnInvalidValueAsksLikeTheCloseBox() {
    DialogRig rig;
    CConfigurate dialog(rig.tester(), rig.files);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* lower = dialog.controlAs<QLineEdit>(Id::VaLowerEdit);
    auto* upper = dialog.controlAs<QLineEdit>(Id::VaUpperEdit);
    // setText puts a lower limit of 30000 above an upper limit of 20000, which makes the pair
    // invalid without typing key by key.
    lower->setText(QStringLiteral("30000"));
    upper->setText(QStringLiteral("20000"));
    // A single Ok answers the error question with "keep editing".
    rig.presenter().answers = {MessageResult::Ok};  // keep editing
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY2(dialog.isVisible(), "the operator chose to go on editing");
    QVERIFY(!rig.presenter().messages.empty());
    QCOMPARE(rig.presenter().messages.back().text, std::string("当前配置错误，继续更改(确定)，还是放弃(取消)？"));
    // The valid-configuration line is never logged when the check fails.
    QVERIFY(!rig.Logged("配置文件正确"));
  }

  void keyListsDecideTheMultiKeyButton() {
    DialogRig rig;
    CConfigurate dialog(rig.tester(), rig.files);
    QVERIFY(!dialog.control(Id::MultiKeyButton)->isEnabled());
    // X key ticks alone leave the button disabled; it becomes enabled only once the Y key list has
    // ticks as well.
    for (int i : {2, 3}) Tick(dialog.list(ChannelAxis::X, ChannelList::KeyArea), i, true);
    QVERIFY(!dialog.control(Id::MultiKeyButton)->isEnabled());
    for (int i : {10, 11}) Tick(dialog.list(ChannelAxis::Y, ChannelList::KeyArea), i, true);
    QVERIFY(dialog.control(Id::MultiKeyButton)->isEnabled());
    // Changing the current row only selects an item and ticks nothing, so the button keeps its
    // state.
    dialog.list(ChannelAxis::Y, ChannelList::KeyArea)->setCurrentRow(5);  // selection only
    QVERIFY(dialog.control(Id::MultiKeyButton)->isEnabled());
  }

  void multiKeyDefinitionReachesTheExportedFile() {
    DialogRig rig;
    CConfigurate dialog(rig.tester(), rig.files);
    for (int i : {0, 1, 2}) Tick(dialog.list(ChannelAxis::X, ChannelList::KeyArea), i, true);
    for (int i : {20, 21}) Tick(dialog.list(ChannelAxis::Y, ChannelList::KeyArea), i, true);
    bool seen = false;
    // The click below blocks inside the grid's modal loop; the zero-delay timer fires inside that
    // loop, where activeModalWidget finds the grid, and seen proves that the grid opened at all.
    QTimer::singleShot(0, this, [&] {
      auto* grid = qobject_cast<CDefineMultiKeys*>(QApplication::activeModalWidget());
      if (grid == nullptr) return;
      seen = true;
      // Each click sets one cell; cells (0,0), (1,1) and (2,0) become 1, and (1,0) stays 0 in the
      // exported file.
      grid->cell(MultiKeyCell(0, 0))->click();
      grid->cell(MultiKeyCell(1, 1))->click();
      grid->cell(MultiKeyCell(2, 0))->click();
      grid->close();
    });
    // Three X and two Y key channels lie within the limit, so the grid opens.
    QTest::mouseClick(dialog.controlAs<QPushButton>(Id::MultiKeyButton), Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(dialog.logic().state().matrixEdited);
    rig.files.answers = {rig.Path("keys.txt")};
    QTest::mouseClick(Button(dialog, Id::ExportButton), Qt::LeftButton);
    TestParameters reread;
    QVERIFY(ParseConfigFile(rig.Path("keys.txt"), reread).ok());
    QCOMPARE(int(reread.multikey_matrix[0][0]), 1);
    QCOMPARE(int(reread.multikey_matrix[1][1]), 1);
    QCOMPARE(int(reread.multikey_matrix[2][0]), 1);
    QCOMPARE(int(reread.multikey_matrix[1][0]), 0);
    // The exported X key count, 3, equals the three ticked X key items.
    QCOMPARE(int(reread.test_key_number_x), 3);
    // The definition also reaches the tester's own parameters, not only the exported file.
    QCOMPARE(int(rig.state().testParameters.key_node_map[1][1]), 1);
  }

  void moreThanEightKeyChannelsOpenNoGrid() {
    DialogRig rig;
    CConfigurate dialog(rig.tester(), rig.files);
    for (int i : {0, 1}) Tick(dialog.list(ChannelAxis::X, ChannelList::KeyArea), i, true);
    // Nine Y key channels exceed the limit of eight, so the button refuses before any grid opens.
    for (int i = 0; i < 9; ++i) Tick(dialog.list(ChannelAxis::Y, ChannelList::KeyArea), i, true);
    bool opened = false;
    // Closes any modal widget that does open, so a failure shows up as opened being true rather
    // than as a hang.
    QTimer::singleShot(0, this, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened = true;
        modal->close();
      }
    });
    QTest::mouseClick(dialog.controlAs<QPushButton>(Id::MultiKeyButton), Qt::LeftButton);
    // Gives the zero-delay timer a chance to fire before opened is checked.
    QTest::qWait(10);
    QVERIFY(!opened);
    QCOMPARE(rig.presenter().messages.size(), std::size_t{1});
    QCOMPARE(rig.presenter().messages[0].text, std::string("按键通道超过8个，无法定义多行按键"));
    QCOMPARE(rig.presenter().messages[0].caption, std::string("按键错误"));
  }

  void criterionRadioTakesEffectAtOnce() {
    DialogRig rig;
    // Starts connected and confirmed, so the change can be seen to disable Start.
    QVERIFY(rig.rig().ConnectAndConfirm());
    CConfigurate dialog(rig.tester(), rig.files);
    // The radio takes effect before any close: the criterion switches to sample deviation, is no
    // longer ready, the arrange-sample item is enabled and Start is disabled.
    QTest::mouseClick(dialog.controlAs<QRadioButton>(Id::SampleDeviationRadio), Qt::LeftButton);
    QCOMPARE(rig.state().criterion, Criterion::SampleDeviation);
    QCOMPARE(rig.state().criterionReady, 0);
    QVERIFY(rig.presenter().Enabled(Control::ArrangeSampleMenuItem));
    QVERIFY(!rig.presenter().Enabled(Control::StartButton));
    dialog.close();
    QVERIFY(rig.Logged("判定依据：样本偏差"));
    // The close then logs the new criterion and stores 1 for it.
    QCOMPARE(StoredCriterion(rig), 1);
  }
};

}  // namespace vn

// QTEST_MAIN creates the application and runs every private slot; the .moc include is needed
// because a Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(vn::ConfigurateDialogTest)
#include "configurate_dialog_test.moc"
