/*
 * Tests the main interface settings: the refresh-interval table and its log line, how the limit
 * edits are formatted, and CloseMainInterfaceControl. That function applies the edit texts and
 * members to the tester's state, checks the limits, and calls the timer and layout actions in
 * order. The fixture builds members from the rig's state and formats them back into edit texts, so
 * Texts() gives the edits a user would see unchanged. RecordedActions keeps the calls as strings,
 * so the sequence is compared whole.
 */
#include "config/main_interface_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/tester_rig.h"

namespace vn {
namespace {

struct RecordedActions : MainInterfaceActions {
  void StartRefreshTimer(int intervalMs) override { calls.push_back("start " + std::to_string(intervalMs)); }
  void StopRefreshTimer() override { calls.push_back("stop"); }
  void ApplyScreenLayout() override { calls.push_back("layout"); }
  std::vector<std::string> calls;
};

class MainInterfaceTest : public ::testing::Test {
 protected:
  MainInterfaceEditTexts Texts() const { return FormatMainInterfaceEdits(members); }

  test::TesterRig rig;
  MainWindowState& state = rig.tester.state();
  // Built from the rig, which is declared first and so exists by then.
  MainInterfaceMembers members = MembersFromState(rig.tester.state());
  RecordedActions actions;
};

TEST(MainInterfaceSettingsTest, IntervalListAndLogLine) {
  const int expected[] = {500, 1000, 1500, 2000, 3000};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RefreshIntervalMs(i), expected[i]);
  EXPECT_EQ(RefreshIntervalMs(9), 1000) << "outside the list: the default entry";
  EXPECT_EQ(RefreshIntervalLogLine(1000), "连续刷新时间= 1000ms");
  // The interval is padded to four places after "= ", so 500 gains a leading space.
  EXPECT_EQ(RefreshIntervalLogLine(500), "连续刷新时间=  500ms");
}

TEST(MainInterfaceSettingsTest, EditsShowTheLimitsInExchangeOrder) {
  MainInterfaceMembers m{1, 2, 3, 4, SheetType::Gff};
  // The four limits come out in reverse of the members' order: fields 1, 2, 3 and 4 show as 4, 3,
  // 2 and 1.
  EXPECT_EQ(FormatMainInterfaceEdits(m), (MainInterfaceEditTexts{"4", "3", "2", "1"}));
}

TEST_F(MainInterfaceTest, RepetitionOnStartsTimerFiveWithItsLogLine) {
  // With repetition on, the timer starts at 1000 ms and the interval is logged before the layout
  // is applied.
  state.autoRefreshEnabled = true;
  CloseMainInterfaceControl(rig.tester, Texts(), members, actions);
  EXPECT_EQ(state.refreshIntervalMs, 1000);
  EXPECT_TRUE(rig.tester.log().Contains("连续刷新时间= 1000ms"));
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"start 1000", "layout"}));
}

TEST_F(MainInterfaceTest, RepetitionOffStopsTimerFive) {
  // Even with index 4 chosen, repetition off stops the timer, sets the interval to 0 and logs
  // nothing.
  state.refreshIntervalIndex = 4;
  CloseMainInterfaceControl(rig.tester, Texts(), members, actions);
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"stop", "layout"}));
  EXPECT_EQ(state.refreshIntervalMs, 0);
  EXPECT_TRUE(rig.tester.log().Lines().empty());
}

TEST_F(MainInterfaceTest, LimitsApplyOnlyWhileTheDifferenceCriterionIsOn) {
  MainInterfaceEditTexts texts = {"9000", "100", "8000", "200"};
  CloseMainInterfaceControl(rig.tester, texts, members, actions);
  // With the difference criterion off, the same texts leave the key upper limit at its starting
  // 10000. Once it is on, the four texts apply as key upper, key lower, VA upper and VA lower.
  EXPECT_EQ(state.differenceLimits.keyDiffUpper, 10000) << "criterion off: unchanged";
  state.diffCriterionEnabled = true;
  CloseMainInterfaceControl(rig.tester, texts, members, actions);
  EXPECT_EQ(state.differenceLimits.keyDiffUpper, 9000);
  EXPECT_EQ(state.differenceLimits.keyDiffLower, 100);
  EXPECT_EQ(state.differenceLimits.vaDiffUpper, 8000);
  EXPECT_EQ(state.differenceLimits.vaDiffLower, 200);
  EXPECT_TRUE(rig.presenter.messages.empty());
}

// Bad limits are checked like the configuration dialog's values: the message
// names the field and the range, nothing is applied, the dialog stays open.
TEST_F(MainInterfaceTest, BadLimitKeepsTheDialogOpenNamingItsField) {
  struct Case {
    const char* name;
    MainInterfaceEditTexts texts;
    MainInterfaceEdit edit;
    std::string message;
  } cases[] = {
      {"above the range", {"20000", "100", "8000", "200"}, kKeyDiffUpperEdit,
       "按键区合格差值上限：请输入一个 -10000 至 16000 之间的整数。"},
      {"not a number", {"9000", "x", "8000", "200"}, kKeyDiffLowerEdit,
       "按键区合格差值下限：请输入一个 -10000 至 16000 之间的整数。"},
      {"lower above upper", {"9000", "100", "3000", "5000"}, kVaDiffLowerEdit,
       "可视区合格差值下限（5000）不能大于可视区合格差值上限（3000）"},
  };
  state.diffCriterionEnabled = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.presenter.messages.clear();
    actions.calls.clear();
    // The return names the first refused edit. The limits keep their starting 10000 and 3000, and
    // no timer or layout action runs.
    EXPECT_EQ(CloseMainInterfaceControl(rig.tester, c.texts, members, actions), std::optional(c.edit));
    ASSERT_EQ(rig.presenter.messages.size(), 1u);
    EXPECT_EQ(rig.presenter.messages[0].text, c.message);
    EXPECT_EQ(state.differenceLimits.keyDiffUpper, 10000) << "nothing applied";
    EXPECT_EQ(state.differenceLimits.vaDiffLower, 3000);
    EXPECT_TRUE(actions.calls.empty()) << "the close stopped";
  }
}

TEST_F(MainInterfaceTest, SheetTypeIsSentToTheConnectedController) {
  // Connected and confirmed, the chosen sheet type is sent to the controller and Start stays
  // enabled.
  ASSERT_TRUE(rig.ConnectAndConfirm());
  members.sheetChoice = SheetType::Ogs;
  CloseMainInterfaceControl(rig.tester, Texts(), members, actions);
  EXPECT_EQ(state.sheetType, SheetType::Ogs);
  EXPECT_EQ(rig.sim().ObjectBytes(56).at(0), 1) << "the OGS setting of object 56";
  EXPECT_TRUE(rig.presenter.Enabled(Control::StartButton));
}

TEST_F(MainInterfaceTest, WithoutTheLinkNothingIsSentAndStartStaysAsItWas) {
  // The board's transaction count taken before the close must be the same after it, showing that
  // nothing was sent without the link.
  const auto transactions = rig.board.transactions();
  members.sheetChoice = SheetType::Ogs;
  CloseMainInterfaceControl(rig.tester, Texts(), members, actions);
  EXPECT_EQ(state.sheetType, SheetType::Ogs);
  EXPECT_EQ(rig.board.transactions(), transactions);
  EXPECT_FALSE(rig.presenter.Enabled(Control::StartButton));
}

}  // namespace
}  // namespace vn
