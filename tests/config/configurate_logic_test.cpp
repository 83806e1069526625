/*
 * Drives ConfigurateLogic through the fixture. Initialise loads the dialog from the tester's
 * record and the stored criterion. Edits, list checks and ChooseCriterion change the dialog's
 * state, and Close, Import and Export decide what reaches the live record, the log, the
 * additional-parameters file and the Start button. Answers to messages and file dialogs are queued
 * beforehand on the recording presenter and the scripted chooser. Afterwards the tests inspect the
 * messages shown, the view's edits and the state. Most tests call Initialise first, since the
 * edits and the change check in Close start from what it shows.
 */
#include <filesystem>

#include "config/config_file.h"
#include "config/criterion_setting.h"
#include "config_lines_fixture.h"
#include "configurate_fixture.h"
#include "platform/profile_file.h"

namespace vn {
namespace {

using test::ConfigurateTest;

// Reads Criterion from the BasicParameters section of the additional-parameters file and returns
// -1 when there is no entry. A test can therefore tell a written 0 from nothing written.
int StoredCriterion(const std::string& appDirectory) {
  return ReadProfileInt(AdditionalParametersPath(appDirectory), "BasicParameters", "Criterion", -1);
}

// The X count of 20 and key channel 3 come from the changed record, while 28000 and the display
// check at 31 are what the record already held.
TEST_F(ConfigurateTest, OpeningShowsTheMainRecord) {
  state().testParameters.x_channel_valid = 20;
  state().testParameters.test_key_area_x[3] = 1;
  logic->Initialise();
  EXPECT_EQ(view.edits[kXCountEdit], "20");
  EXPECT_EQ(view.edits[kVaUpperEdit], "28000");
  EXPECT_EQ(view.shownChecks.first.display[31], 1);
  EXPECT_EQ(view.shownChecks.first.keyArea[3], 1);
  // One X key channel and no Y key channel are not enough for the multi-key button, so it stays
  // off.
  EXPECT_EQ(logic->state().keyX.count, 1) << "the key channels follow the key lists";
  EXPECT_FALSE(view.multiKeyEnabled);
}

TEST_F(ConfigurateTest, OpeningTakesTheKeyMatrixAndOffersItsDefinition) {
  TestParameters& p = state().testParameters;
  p.test_key_area_x[0] = p.test_key_area_x[1] = 1;
  p.test_key_area_y[10] = p.test_key_area_y[11] = 1;
  p.multikey_matrix[1][0] = 1;  // column 1, row 0
  p.RebuildKeyNodeMap();
  logic->Initialise();
  EXPECT_TRUE(view.multiKeyEnabled);
  // The record holds the matrix as [column][row] and the dialog as [row][column], so record cell
  // [1][0] shows at dialog cell [0][1]. Taking the matrix at opening does not count as an edit.
  EXPECT_EQ(logic->state().keyMatrix[0][1], 1) << "[row][column]";
  EXPECT_FALSE(logic->state().matrixEdited);
}

TEST_F(ConfigurateTest, OpeningTakesTheCriterionOfTheAdditionalParameters) {
  struct Case {
    const char* stored;  // nullptr: no file
    Criterion criterion;
  };
  constexpr Criterion kRange = Criterion::ValueRange, kSample = Criterion::SampleDeviation;
  // A stored 0 or a missing file gives value range and 1 gives sample deviation. The 7, outside
  // both, also gives value range.
  const Case cases[] = {{nullptr, kRange}, {"0", kRange}, {"1", kSample}, {"7", kRange}};
  for (const Case& c : cases) {
    std::filesystem::remove(AdditionalParametersPath(root.string()));
    if (c.stored) Put(AdditionalParametersPath(root.string()), std::string("[BasicParameters]\r\nCriterion=") + c.stored + "\r\n");
    // The live criterion is first set to the other value, so a passing case shows Initialise
    // overwrote it. Each case removes the file before deciding whether to write one.
    state().criterion = c.criterion == kRange ? kSample : kRange;
    logic->Initialise();
    EXPECT_EQ(state().criterion, c.criterion) << (c.stored ? c.stored : "no file");
    EXPECT_EQ(logic->state().members.criterionChoice, c.criterion);
    EXPECT_EQ(presenter().Enabled(Control::ArrangeSampleMenuItem), c.criterion == kSample);
  }
}

TEST_F(ConfigurateTest, OpeningUnderAnotherCriterionWithdrawsTheConfirmation) {
  // With value range confirmed on the link, a stored criterion of 1 switches to sample deviation
  // at opening. That clears criterionReady and greys Start.
  ASSERT_TRUE(rig->ConnectAndConfirm());  // value range confirmed
  Put(AdditionalParametersPath(root.string()), "[BasicParameters]\r\nCriterion=1\r\n");
  logic->Initialise();
  EXPECT_EQ(state().criterionReady, 0);
  EXPECT_FALSE(presenter().Enabled(Control::StartButton));
}

TEST_F(ConfigurateTest, ClosingAtOnceConfirmsTheConfigurationWithoutQuestions) {
  ASSERT_TRUE(rig->Connect());
  state().configFilePath = "/somewhere/in-force.txt";
  logic->Initialise();
  // Cleared so the check below sees only the display changes Close makes, which here is just the
  // node lists.
  presenter().changes.clear();
  EXPECT_EQ(logic->Close(), CloseOutcome::Closed);
  EXPECT_TRUE(presenter().messages.empty());
  EXPECT_EQ(state().criterionReady, 1);
  EXPECT_TRUE(Logged("配置文件正确"));
  EXPECT_TRUE(Logged("判定依据：测试值上下限范围"));
  EXPECT_TRUE(presenter().Enabled(Control::StartButton));
  // Close with no edits asks nothing, stores criterion 0 and records the file already in force as
  // the one to reopen. It imports and exports nothing.
  EXPECT_EQ(StoredCriterion(root.string()), 0);
  EXPECT_EQ(presenter().changes, std::vector<DisplayChange>{DisplayChange::NodeLists});
  EXPECT_EQ(state().configFilePath, "/somewhere/in-force.txt") << "nothing imported or exported";
  EXPECT_EQ(ReadConfigurationInUse(root.string()), "/somewhere/in-force.txt") << "the next start takes it back";
}

TEST_F(ConfigurateTest, StartStaysDisabledWithoutTheLink) {
  logic->Initialise();
  // Without Connect the configuration is still confirmed, but Start stays grey.
  EXPECT_EQ(logic->Close(), CloseOutcome::Closed);
  EXPECT_EQ(state().criterionReady, 1);
  EXPECT_FALSE(presenter().Enabled(Control::StartButton));
}

TEST_F(ConfigurateTest, ClosingUnderSampleDeviationDoesNotConfirm) {
  logic->Initialise();
  // Under sample deviation, Close writes criterion 1 and logs the basis. It leaves criterionReady
  // at 0 and skips the confirmation line.
  logic->ChooseCriterion(Criterion::SampleDeviation);
  EXPECT_EQ(logic->Close(), CloseOutcome::Closed);
  EXPECT_EQ(state().criterionReady, 0);
  EXPECT_FALSE(Logged("配置文件正确"));
  EXPECT_TRUE(Logged("判定依据：样本偏差"));
  EXPECT_EQ(StoredCriterion(root.string()), 1);
}

TEST_F(ConfigurateTest, CriterionRadioTakesEffectAtOnce) {
  ASSERT_TRUE(rig->ConnectAndConfirm());
  logic->Initialise();
  // ChooseCriterion acts before any Close: the live criterion, readiness, the menu item and Start
  // change at once. Going back to value range greys the menu item again.
  logic->ChooseCriterion(Criterion::SampleDeviation);
  EXPECT_EQ(state().criterion, Criterion::SampleDeviation);
  EXPECT_EQ(state().criterionReady, 0);
  EXPECT_TRUE(presenter().Enabled(Control::ArrangeSampleMenuItem));
  EXPECT_FALSE(presenter().Enabled(Control::StartButton));
  logic->ChooseCriterion(Criterion::ValueRange);
  EXPECT_FALSE(presenter().Enabled(Control::ArrangeSampleMenuItem));
}

TEST_F(ConfigurateTest, CancelAtTheSaveQuestionLosesTheEditsButStillConfirms) {
  logic->Initialise();
  view.edits[kVaLowerEdit] = "20000";
  // A single edited limit makes Close ask to save. Cancel there opens no file dialog and keeps the
  // live lower limit at 19000, yet the configuration is still confirmed.
  presenter().answers = {MessageResult::Cancel};
  EXPECT_EQ(logic->Close(), CloseOutcome::Closed);
  ASSERT_EQ(presenter().messages.size(), 1u);
  EXPECT_EQ(presenter().messages[0].text, "当前配置已经更改，是否保存？");
  EXPECT_EQ(presenter().messages[0].caption, "保存当前配置");
  EXPECT_EQ(presenter().messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(presenter().messages[0].buttons, MessageButtons::OkCancel);
  EXPECT_TRUE(files.requests.empty());
  EXPECT_EQ(state().testParameters.rawdata_va_min, 19000);
  EXPECT_EQ(state().criterionReady, 1);
  EXPECT_TRUE(Logged("配置文件正确"));
}

TEST_F(ConfigurateTest, OkAtTheSaveQuestionExportsAndApplies) {
  logic->Initialise();
  view.edits[kVaLowerEdit] = "20000";
  // After Ok, the Save As answer "saved" gets .txt appended. The file is written, applied to the
  // live record and recorded as the configuration in use, and it parses back with the new limit.
  files.answers = {Path("saved")};
  presenter().answers = {MessageResult::Ok};
  EXPECT_EQ(logic->Close(), CloseOutcome::Closed);
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_TRUE(files.requests[0].save);
  EXPECT_EQ(state().testParameters.rawdata_va_min, 20000);
  EXPECT_EQ(state().configFilePath, Path("saved.txt"));
  EXPECT_EQ(ReadConfigurationInUse(root.string()), Path("saved.txt"));
  TestParameters reread;
  EXPECT_TRUE(ParseConfigFile(Path("saved.txt"), reread).ok());
  EXPECT_EQ(reread.rawdata_va_min, 20000);
}

// "Save" that saves nothing returns to the dialog with the edits; nothing
// is confirmed. Cancel at the question then closes as before.
TEST_F(ConfigurateTest, SaveThatSavesNothingKeepsTheDialogAndTheEdits) {
  struct Case {
    const char* name;
    std::optional<std::string> chosen;  // the Save As dialog's answer
    std::size_t messages;               // the question, and the write failure if any
  };
  const Case cases[] = {
      {"Save As cancelled", std::nullopt, 1},
      {"file cannot be created", Path("no-such-folder/saved"), 2},
  };
  // Each case starts over: messages and the log are cleared and Initialise reloads the dialog
  // before the same edit. A cancelled Save As leaves just the question, while a path in a missing
  // folder adds the write-failure message, two in all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    presenter().messages.clear();
    rig->tester.log().Clear();
    logic->Initialise();
    view.edits[kVaLowerEdit] = "20000";
    files.answers = {c.chosen};
    presenter().answers = {MessageResult::Ok};
    EXPECT_EQ(logic->Close(), CloseOutcome::StaysOpen);
    EXPECT_EQ(presenter().messages.size(), c.messages);
    EXPECT_EQ(view.edits[kVaLowerEdit], "20000") << "the edits are kept";
    EXPECT_EQ(state().testParameters.rawdata_va_min, 19000);
    EXPECT_EQ(state().criterionReady, 0);
    EXPECT_FALSE(Logged("配置文件正确"));

    // A second Close answered with Cancel drops the edits and closes, with the record still
    // unchanged.
    presenter().answers = {MessageResult::Cancel};
    EXPECT_EQ(logic->Close(), CloseOutcome::Closed) << "Cancel drops the edits, as before";
    EXPECT_EQ(state().testParameters.rawdata_va_min, 19000);
    // The Cancel close above confirms, as the Cancel test shows, so readiness is cleared before
    // the next case checks it stays 0.
    state().criterionReady = false;
  }
}

TEST_F(ConfigurateTest, InvalidValuesOnCloseOfferToGoOnOrAbandon) {
  logic->Initialise();
  state().criterionReady = false;
  view.edits[kXCountEdit] = "0";
  // A count of 0 breaks the 1~32 rule, so Close shows the rule and then the go-on-or-abandon
  // question. Ok at the question keeps the dialog open.
  presenter().answers = {MessageResult::Ok, MessageResult::Ok};
  EXPECT_EQ(logic->Close(), CloseOutcome::StaysOpen);
  ASSERT_EQ(presenter().messages.size(), 2u);
  EXPECT_EQ(presenter().messages[0].text, "X有效通道数量 错误，范围应该是1~32");
  EXPECT_EQ(presenter().messages[1].text, "当前配置错误，继续更改(确定)，还是放弃(取消)？");
  EXPECT_EQ(presenter().messages[1].caption, "配置错误");
  EXPECT_EQ(presenter().messages[1].icon, MessageIcon::Stop);

  // This time Cancel at the question abandons the edits. The count stays 32 and nothing is
  // confirmed, but the criterion was already stored as 0.
  presenter().answers = {MessageResult::Ok, MessageResult::Cancel};
  EXPECT_EQ(logic->Close(), CloseOutcome::Closed);
  EXPECT_EQ(state().criterionReady, 0) << "abandoned: nothing confirmed";
  EXPECT_EQ(state().testParameters.x_channel_valid, 32);
  EXPECT_FALSE(Logged("配置文件正确"));
  EXPECT_EQ(StoredCriterion(root.string()), 0) << "written first, whatever follows";
}

TEST_F(ConfigurateTest, EntryThatIsNotANumberOnCloseCountsAsInvalid) {
  logic->Initialise();
  view.edits[kKeyUpperEdit] = "abc";
  // A non-number gets its own message, then the same question, and focus moves to the edit that
  // held it.
  presenter().answers = {MessageResult::Ok, MessageResult::Ok};
  EXPECT_EQ(logic->Close(), CloseOutcome::StaysOpen);
  ASSERT_EQ(presenter().messages.size(), 2u);
  EXPECT_EQ(presenter().messages[0].text, "请输入一个正整数。");
  EXPECT_EQ(view.focused, kKeyUpperEdit);
}

TEST_F(ConfigurateTest, FailedImportNamesTheLine) {
  logic->Initialise();
  std::vector<std::string> lines = testing::ValidLines();
  lines[5] = "rawdata_key_max=50000\t%c";
  Put(Path("bad.txt"), testing::Join(lines));
  state().criterionReady = true;
  files.answers = {Path("bad.txt")};
  // An edit made before the import is kept when the import is refused, and no file path is taken.
  view.edits[kVaLowerEdit] = "20001";
  logic->Import();
  EXPECT_EQ(state().criterionReady, 0);
  EXPECT_EQ(state().configErrorLine, 6);
  EXPECT_TRUE(Logged("配置文件错误>_<,位置在第 6行。"));
  ASSERT_EQ(presenter().messages.size(), 1u);
  EXPECT_EQ(presenter().messages[0].text,
            "配置文件错误，位置在第 6行：rawdata_key_max 的值 \"50000\" 不对，应为 大于 rawdata_key_min、不超过 40000 的整数");
  EXPECT_EQ(presenter().messages[0].caption, "配置错误");
  EXPECT_EQ(presenter().messages[0].icon, MessageIcon::Stop);
  EXPECT_EQ(view.edits[kVaLowerEdit], "20001") << "the dialog keeps its values";
  EXPECT_TRUE(logic->state().filePath.empty());
}

// "x_channel_valid=3 2" once imported as 3 channels; the dialog now refuses it
// and names line 1, keeping what it showed.
TEST_F(ConfigurateTest, ImportRefusesAValueThatIsNotOneNumber) {
  logic->Initialise();
  state().criterionReady = true;
  files.answers = {std::string(VN_TEST_DATA_DIR) + "/config/x_count_two_numbers.txt"};
  logic->Import();
  EXPECT_EQ(state().criterionReady, 0);
  EXPECT_EQ(state().configErrorLine, 1);
  // The refused count leaves the live X count at 32, as it was before the import.
  EXPECT_EQ(state().testParameters.x_channel_valid, 32);
  EXPECT_TRUE(Logged("配置文件错误>_<,位置在第 1行。"));
  ASSERT_EQ(presenter().messages.size(), 1u);
  EXPECT_EQ(presenter().messages[0].text, "配置文件错误，位置在第 1行：x_channel_valid 的值 \"3 2\" 不对，应为 1~32 的整数");
}

// A file whose regions hold no node would pass every film: the import is
// refused whole, Start waits for a configuration, and the record is kept.
TEST_F(ConfigurateTest, ImportRefusesAConfigurationThatTestsNothing) {
  logic->Initialise();
  std::vector<std::string> lines = testing::ValidLines();
  lines[0] = "x_channel_valid=20\t%c";
  // Only the X count and the VA Y list of otherwise valid lines change. The expectations below
  // show this alone leaves no node to test.
  lines[9] = "test_va_area_y[52]=" + testing::Cells(0, 52) + "\t%c";
  Put(Path("nothing.txt"), testing::Join(lines));
  state().criterionReady = true;
  // Copied before the import, so the whole record is compared afterwards rather than a single
  // field.
  const TestParameters before = state().testParameters;
  files.answers = {Path("nothing.txt")};
  logic->Import();
  EXPECT_EQ(state().criterionReady, 0);
  EXPECT_EQ(state().testParameters, before);
  EXPECT_TRUE(Logged("配置文件错误>_<,没有要测试的节点。"));
  ASSERT_EQ(presenter().messages.size(), 1u);
  EXPECT_EQ(presenter().messages[0].text, kNoTestedNodesText);
  EXPECT_TRUE(logic->state().filePath.empty());
}

TEST_F(ConfigurateTest, ImportFillsTheDialogFromTheFile) {
  logic->Initialise();
  std::vector<std::string> lines = testing::ValidLines();
  lines[0] = "x_channel_valid=12\t%c";
  // The X key list built by Cells(2, 52) gives two key channels, as keyX.count shows after the
  // import.
  lines[10] = "test_key_area_x[52]=" + testing::Cells(2, 52) + "\t%c";
  Put(Path("good.txt"), testing::Join(lines));
  files.answers = {Path("good.txt")};
  logic->Import();
  EXPECT_TRUE(presenter().messages.empty());
  EXPECT_EQ(state().testParameters.x_channel_valid, 12);
  EXPECT_EQ(view.edits[kXCountEdit], "12");
  EXPECT_EQ(logic->state().keyX.count, 2);
  EXPECT_EQ(logic->state().filePath, Path("good.txt"));
  // The open dialog filters text files and starts in the Config folder under the app directory,
  // with an empty name before .txt.
  EXPECT_EQ(files.requests[0].dialog.filter, "文本文件(*.txt)|*.txt||");
  EXPECT_EQ(files.requests[0].dialog.initialPath, (root / "Config" / ".txt").string());
  EXPECT_FALSE(files.requests[0].save);
}

TEST_F(ConfigurateTest, CancelledOrUnreadableImportIsSilent) {
  logic->Initialise();
  const TestParameters before = state().testParameters;
  // The first Import gets no answer, as if cancelled; the second names a file that does not exist.
  // Neither shows a message or changes the record.
  files.answers = {std::nullopt, Path("missing.txt")};
  logic->Import();
  logic->Import();
  EXPECT_TRUE(presenter().messages.empty());
  EXPECT_EQ(state().testParameters, before);
}

TEST_F(ConfigurateTest, ExportAppendsTxtUnlessTheNameEndsInLowerCaseTxt) {
  struct Case {
    const char* chosen;
    const char* written;
  };
  // Only a name ending in lower-case .txt is kept as it is. b.TXT, d.tx and a bare txt each get
  // .txt appended.
  const Case cases[] = {{"a", "a.txt"}, {"b.TXT", "b.TXT.txt"}, {"c.txt", "c.txt"}, {"d.tx", "d.tx.txt"},
                        {"txt", "txt.txt"}};
  logic->Initialise();
  for (const Case& c : cases) {
    files.answers = {Path(c.chosen)};
    EXPECT_TRUE(logic->Export()) << c.chosen;
    EXPECT_TRUE(std::filesystem::exists(Path(c.written))) << c.written;
    EXPECT_EQ(logic->state().filePath, Path(c.written));
  }
  EXPECT_EQ(files.requests[0].dialog.initialPath, (root / "Config" / ".txt").string());
  // Export asks before overwriting an existing file.
  EXPECT_TRUE(files.requests[0].dialog.confirmOverwrite);
}

TEST_F(ConfigurateTest, ExportWritesWhatTheEditsHoldAndAppliesItWithTheKeyCounts) {
  logic->Initialise();
  view.edits[kYCountEdit] = "40";
  // Two X key checks and one Y key check give key counts 2 and 1. Export writes them both to the
  // file and to the live record, along with the edited Y count and the unchecked display channel.
  logic->ListCheckChanged(ChannelAxis::X, ChannelList::KeyArea, 4, true);
  logic->ListCheckChanged(ChannelAxis::X, ChannelList::KeyArea, 6, true);
  logic->ListCheckChanged(ChannelAxis::Y, ChannelList::KeyArea, 1, true);
  logic->ListCheckChanged(ChannelAxis::X, ChannelList::Display, 0, false);
  files.answers = {Path("k.txt")};
  ASSERT_TRUE(logic->Export());
  TestParameters reread;
  ASSERT_TRUE(ParseConfigFile(Path("k.txt"), reread).ok());
  EXPECT_EQ(reread.y_channel_valid, 40);
  EXPECT_EQ(reread.test_key_number_x, 2);
  EXPECT_EQ(reread.test_key_number_y, 1);
  EXPECT_EQ(reread.display_area_x[0], 0);
  const TestParameters& live = state().testParameters;
  EXPECT_EQ(live.y_channel_valid, 40);
  EXPECT_EQ(live.test_key_area_x[4], 1);
  EXPECT_EQ(live.test_key_number_x, 2);
  EXPECT_EQ(live.display_area_x[0], 0);
}

TEST_F(ConfigurateTest, ExportOfInvalidValuesShowsTheRuleAndNoFileDialog) {
  logic->Initialise();
  // An upper limit equal to the lower one fails the check before any file dialog, and lastValid
  // records the failure.
  view.edits[kVaUpperEdit] = "19000";  // equal to the lower limit
  EXPECT_FALSE(logic->Export());
  ASSERT_EQ(presenter().messages.size(), 1u);
  EXPECT_EQ(presenter().messages[0].text, "VA区测试值上限 错误，范围应该是 VA区测试值下限~40000");
  EXPECT_TRUE(files.requests.empty());
  EXPECT_FALSE(logic->state().lastValid);
}

TEST_F(ConfigurateTest, ExportToAFileThatCannotBeCreatedAppliesNothing) {
  logic->Initialise();
  view.edits[kVaLowerEdit] = "20000";
  // The folder does not exist, so the write fails. The message is the path followed by the failure
  // text, and the 20000 lower limit is not applied.
  files.answers = {Path("no-such-folder/x.txt")};
  EXPECT_FALSE(logic->Export());
  ASSERT_EQ(presenter().messages.size(), 1u);
  EXPECT_EQ(presenter().messages[0].text, Path("no-such-folder/x.txt") + "打开失败！");
  EXPECT_EQ(state().testParameters.rawdata_va_min, 19000);
}

TEST_F(ConfigurateTest, TypingAnXCountResetsTheThreeXLists) {
  logic->Initialise();
  logic->ListCheckChanged(ChannelAxis::X, ChannelList::KeyArea, 2, true);
  logic->ListCheckChanged(ChannelAxis::X, ChannelList::KeyArea, 3, true);
  logic->ListCheckChanged(ChannelAxis::Y, ChannelList::KeyArea, 2, true);
  logic->ListCheckChanged(ChannelAxis::Y, ChannelList::KeyArea, 3, true);
  ASSERT_TRUE(view.multiKeyEnabled);
  // A cell set by hand shows that the count reset clears the matrix as well.
  logic->state().keyMatrix[0][0] = 1;
  view.edits[kXCountEdit] = "10";
  // Typing 10 checks display and visible channels 0-9 and clears every X key check, leaving the Y
  // lists alone. With no X key channel left, the multi-key button turns off.
  logic->ChannelCountEdited(ChannelAxis::X);
  const AxisChecks& x = view.shownChecks.first;
  for (std::size_t i = 0; i < 32; ++i) {
    EXPECT_EQ(x.display[i], i < 10 ? 1 : 0) << i;
    EXPECT_EQ(x.visibleArea[i], i < 10 ? 1 : 0) << i;
    EXPECT_EQ(x.keyArea[i], 0) << i;
  }
  EXPECT_EQ(view.shownChecks.second.keyArea[2], 1) << "the Y lists are untouched";
  EXPECT_EQ(logic->state().keyX.count, 0);
  EXPECT_FALSE(view.multiKeyEnabled);
  EXPECT_EQ(logic->state().keyMatrix, KeyMatrix{});
  EXPECT_EQ(logic->state().members.xCount, 10);
  EXPECT_TRUE(presenter().messages.empty());
}

// One message per refused count, with the field and its one range, and the
// field back at the count in force; the lists stay as they are.
TEST_F(ConfigurateTest, RefusedCountNamesItsFieldAndRangeAndIsPutBack) {
  struct Case {
    ChannelAxis axis;
    std::size_t edit;
    const char* typed;
    const char* message;
    const char* shownAgain;
  } cases[] = {
      {ChannelAxis::X, kXCountEdit, "", "X有效通道数量：请输入一个 0 至 32 之间的整数。", "32"},
      {ChannelAxis::X, kXCountEdit, "a", "X有效通道数量：请输入一个 0 至 32 之间的整数。", "32"},
      {ChannelAxis::X, kXCountEdit, "100", "X有效通道数量：请输入一个 0 至 32 之间的整数。", "32"},
      {ChannelAxis::Y, kYCountEdit, "60", "Y有效通道数量：请输入一个 0 至 52 之间的整数。", "52"},
  };
  logic->Initialise();
  // Captured once, so every case compares the lists against what opening showed.
  const auto checks = view.shownChecks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    presenter().messages.clear();
    view.edits[c.edit] = c.typed;
    // An empty entry, a letter and a value over the axis maximum are all refused the same way. The
    // message gives 0 to 32 for X or 0 to 52 for Y, and the edit goes back to the count in force.
    logic->ChannelCountEdited(c.axis);
    ASSERT_EQ(presenter().messages.size(), 1u);
    EXPECT_EQ(presenter().messages[0].text, c.message);
    EXPECT_EQ(view.edits[c.edit], c.shownAgain);
    EXPECT_EQ(view.shownChecks, checks) << "the lists stay as they are";
  }
}

TEST_F(ConfigurateTest, KeyListChangesDecideTheMultiKeyButton) {
  logic->Initialise();
  // Returns the button's state after each key check. In this sequence it comes on only at two X
  // and two Y key channels, and goes off again when X drops to one.
  const auto key = [&](ChannelAxis axis, std::size_t item, bool on) {
    logic->ListCheckChanged(axis, ChannelList::KeyArea, item, on);
    return view.multiKeyEnabled;
  };
  EXPECT_FALSE(key(ChannelAxis::X, 0, true));
  EXPECT_FALSE(key(ChannelAxis::X, 1, true));
  EXPECT_FALSE(key(ChannelAxis::Y, 0, true));
  EXPECT_TRUE(key(ChannelAxis::Y, 1, true));
  EXPECT_FALSE(key(ChannelAxis::X, 1, false));
  logic->ListCheckChanged(ChannelAxis::X, ChannelList::Display, 1, true);
  EXPECT_EQ(logic->state().keyX.count, 1) << "other lists do not touch the key channels";
}

TEST_F(ConfigurateTest, MoreThanEightKeyChannelsCannotBeDefined) {
  logic->Initialise();
  // Nine Y key channels are refused with one message, while two X channels stay set throughout.
  // Unchecking Y channel 8 leaves eight and makes the definition available again.
  for (std::size_t i = 0; i < 9; ++i) logic->ListCheckChanged(ChannelAxis::Y, ChannelList::KeyArea, i, true);
  logic->ListCheckChanged(ChannelAxis::X, ChannelList::KeyArea, 0, true);
  logic->ListCheckChanged(ChannelAxis::X, ChannelList::KeyArea, 1, true);
  EXPECT_FALSE(logic->MultiKeyDefinitionAvailable());
  ASSERT_EQ(presenter().messages.size(), 1u);
  EXPECT_EQ(presenter().messages[0].text, "按键通道超过8个，无法定义多行按键");
  EXPECT_EQ(presenter().messages[0].caption, "按键错误");
  logic->ListCheckChanged(ChannelAxis::Y, ChannelList::KeyArea, 8, false);
  EXPECT_TRUE(logic->MultiKeyDefinitionAvailable());
}

// A named change to apply after Initialise, and whether Close should then see a change. The plain
// function pointer means each lambda in the table must capture nothing.
struct ChangeCase {
  const char* name;
  void (*change)(test::RecordingConfigurateView&, ConfigurateLogic&);
  bool changed;
};

TEST_F(ConfigurateTest, ChangedTestComparesCountsLimitsListsAndTheMatrix) {
  const ChangeCase cases[] = {
      {"nothing", [](auto&, auto&) {}, false},
      {"criterion only", [](auto&, auto& l) { l.ChooseCriterion(Criterion::SampleDeviation); }, false},
      {"X count", [](auto& v, auto&) { v.edits[kXCountEdit] = "31"; }, true},
      {"key upper limit", [](auto& v, auto&) { v.edits[kKeyUpperEdit] = "30000"; }, true},
      {"Y display item unchecked",
       [](auto&, auto& l) { l.ListCheckChanged(ChannelAxis::Y, ChannelList::Display, 51, false); }, true},
      {"X key item checked",
       [](auto&, auto& l) { l.ListCheckChanged(ChannelAxis::X, ChannelList::KeyArea, 0, true); }, true},
      {"checked and unchecked again",
       [](auto&, auto& l) {
         l.ListCheckChanged(ChannelAxis::X, ChannelList::VisibleArea, 5, false);
         l.ListCheckChanged(ChannelAxis::X, ChannelList::VisibleArea, 5, true);
       },
       false},
      {"matrix edited", [](auto&, auto& l) { l.state().matrixEdited = true; }, true},
  };
  for (const ChangeCase& c : cases) {
    // A fresh logic per case shares the fixture's view and chooser, so every change is measured
    // against its own opening.
    ConfigurateLogic fresh(rig->tester, view, files);
    fresh.Initialise();
    c.change(view, fresh);
    presenter().messages.clear();
    presenter().answers = {MessageResult::Cancel};
    fresh.Close();
    // A change counts only when the first message is the save question. Choosing a criterion, or
    // checking an item and unchecking it again, does not count.
    const bool asked = !presenter().messages.empty() && presenter().messages[0].caption == "保存当前配置";
    EXPECT_EQ(asked, c.changed) << c.name;
  }
}

}  // namespace
}  // namespace vn
