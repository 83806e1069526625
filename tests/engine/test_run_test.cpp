/*
 * Runs whole film tests through TesterRig, which pairs the tester with a simulated board and a
 * film profile. Each test checks what a run leaves behind: the outcome, the operator log, the run
 * state and counters, the verdict text and the presenter's controls. Profiles choose the film's
 * behaviour: a good film, an open node, shorts, page skew, a difference failure or values that
 * creep upward. The run purposes Film, SampleCapture and ReferenceVerification decide whether a
 * run is judged by the criterion and whether it is counted. Board removal, another device's hot
 * plug and a self test that never ends show how a run aborts and how the tester recovers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ng_reason.h"
#include "engine/self_test.h"
#include "platform/format.h"
#include "sim/film_profile.h"
#include "support/sim_fixture.h"
#include "support/tester_rig.h"

namespace vn {
namespace {

using test::TesterRig;

// Builds the expected log: the head lines, one backup line for each of the 26 pages, then the
// tail. P2 gives the page number in two characters, as in "P 3backup".
std::vector<std::string> Expected(std::initializer_list<std::string> head, std::initializer_list<std::string> tail) {
  std::vector<std::string> lines(head);
  for (int page = 0; page < 26; ++page) lines.push_back("P" + P2(page) + "backup");
  lines.insert(lines.end(), tail);
  return lines;
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Writes of one byte at the type-46 byte 9, in order.
std::vector<int> AcquisitionSettingWrites(const TesterRig& rig) {
  // This uses the simulated controller's own address for type 46, so the filter holds wherever the
  // table places the object.
  const SimObject* acquisition = rig.simController->Find(46);
  std::vector<int> values;
  for (const RecordedReport& r : rig.board.Recorded())
    if (r.outgoing && r.bytes[2] == 3 && (r.bytes[4] | r.bytes[5] << 8) == acquisition->address + 9)
      values.push_back(r.bytes[6]);
  return values;
}

TEST(TestRunTest, GoodFilmPassesWithTheWholeLog) {
  TesterRig rig;
  ASSERT_TRUE(rig.ConnectAndConfirm());
  const RunOutcome outcome = rig.tester.RunTest();
  ASSERT_TRUE(outcome.judged);
  EXPECT_TRUE(outcome.passed);
  EXPECT_TRUE(outcome.startVerdictTimer);
  // The last log line holds the elapsed time, which varies, so it is checked apart from the rest.
  std::vector<std::string> lines = rig.LogLines();
  ASSERT_FALSE(lines.empty());
  const std::string elapsed = lines.back();
  lines.pop_back();
  EXPECT_EQ(lines, Expected({"calib & clear", "in refer mode1"},
                            {"self test", "引脚正常", "非按键区合格范围：19000~28000  ", "按键区合格范围  ：19000~28000  "}));
  EXPECT_EQ(elapsed.rfind("共花费时间：", 0), 0u);
  EXPECT_EQ(rig.tester.state().verdictText, "PASS");
  EXPECT_EQ(rig.tester.state().counters.okCount, 1);
  EXPECT_EQ(rig.tester.state().runMessage, elapsed);
  // Every value the controller acquired reached the matrix, in flat order 52 x + y.
  const auto& acquired = rig.sim().acquiredValues();
  // The simulated controller keeps every value it acquired, and the run's matrix must hold them in
  // the same flat order.
  EXPECT_TRUE(std::equal(acquired.begin(), acquired.end(), rig.tester.state().run.measuredValues.values.begin()));
  EXPECT_EQ(rig.sim().pageCommands(), 25) << "no next-page command after the last page";
  EXPECT_TRUE(AcquisitionSettingWrites(rig).empty()) << "without the difference criterion byte 9 is not written";
  EXPECT_TRUE(rig.presenter.Enabled(Control::StartButton));
}

TEST(TestRunTest, SeekCorrectsAWrongPage) {
  TesterRig rig;
  ASSERT_TRUE(rig.ConnectAndConfirm());
  rig.sim().LandPageCommandOn(3, 0);  // the command after page 2 lands on page 0
  const RunOutcome outcome = rig.tester.RunTest();
  ASSERT_TRUE(outcome.judged);
  EXPECT_TRUE(outcome.passed);
  const auto lines = rig.LogLines();
  // Seeking logs the target and the actual page, steps once, and checks again. Three steps take
  // page 0 to page 3, and page 3 is still logged only once.
  const auto at = std::find(lines.begin(), lines.end(), "target P 3 more,actual P 0");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*(at + 1), "now++");
  EXPECT_EQ(*(at + 2), "target P 3 more,actual P 1");
  EXPECT_EQ(Count(lines, "now++"), 3);
  EXPECT_EQ(Count(lines, "P 3backup"), 1);
  const auto& acquired = rig.sim().acquiredValues();
  EXPECT_TRUE(std::equal(acquired.begin(), acquired.end(), rig.tester.state().run.measuredValues.values.begin()));
}

TEST(TestRunTest, SkewedControllerStillDeliversEveryPage) {
  TesterRig rig(*BuiltInProfile("page-skew"));
  ASSERT_TRUE(rig.ConnectAndConfirm());
  const RunOutcome outcome = rig.tester.RunTest();
  ASSERT_TRUE(outcome.judged);
  EXPECT_TRUE(outcome.passed);
  const auto lines = rig.LogLines();
  // The skewed profile must make the run seek at least once in either direction, yet every value
  // still arrives.
  EXPECT_GT(Count(lines, "now++") + Count(lines, "now--"), 0);
  const auto& acquired = rig.sim().acquiredValues();
  EXPECT_TRUE(std::equal(acquired.begin(), acquired.end(), rig.tester.state().run.measuredValues.values.begin()));
}

TEST(TestRunTest, DifferenceCriterionAcquiresABaselineFirst) {
  struct Case {
    const char* profile;
    bool passed;
  } cases[] = {{"good", true}, {"diff-fail", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    TesterRig rig(*BuiltInProfile(c.profile));
    ASSERT_TRUE(rig.ConnectAndConfirm());
    // With the difference criterion, a baseline is acquired before the film, and byte 9 of type 46
    // is written with 128 and then 60.
    rig.tester.state().diffCriterionEnabled = true;
    const RunOutcome outcome = rig.tester.RunTest();
    ASSERT_TRUE(outcome.judged);
    EXPECT_EQ(outcome.passed, c.passed);
    EXPECT_EQ(rig.tester.state().run.differenceNg, c.passed ? 0 : 1);
    EXPECT_EQ(rig.tester.state().run.filmNg, 0) << "the values themselves are in range";
    EXPECT_EQ(AcquisitionSettingWrites(rig), (std::vector<int>{128, 60}));
    EXPECT_EQ(rig.sim().pageCommands(), 26 + 25) << "the baseline also moves past its last page";
    const int baselineDrop = rig.sim().profile().baselineDrop;
    const auto& run = rig.tester.state().run;
    // The difference at (10, 10) must match the profile's baseline drop to within 200.
    EXPECT_NEAR(run.differenceValues.At(10, 10), baselineDrop, 200);
    EXPECT_EQ(Count(rig.LogLines(), "P 0backup"), 1) << "the baseline is silent";
  }
}

TEST(TestRunTest, SampleCriterionLogsNoRangeLines) {
  TesterRig rig;
  ASSERT_TRUE(rig.Connect());
  rig.tester.ConfirmCriterion(Criterion::SampleDeviation);
  // Limits of 0..65535 let every value pass the sample criterion.
  auto& limits = rig.tester.state().sampleLimits;
  limits.lower.fill(0);
  limits.upper.fill(65535);
  const RunOutcome outcome = rig.tester.RunTest();
  ASSERT_TRUE(outcome.judged);
  EXPECT_TRUE(outcome.passed);
  // Range lines are only logged under the value-range criterion.
  for (const std::string& line : rig.LogLines()) EXPECT_EQ(line.find("合格范围"), std::string::npos) << line;
}

TEST(TestRunTest, FilmFaultsGiveTheirTexts) {
  struct Case {
    const char* profile;
    std::vector<std::string> lines;
    std::uint8_t faultX, faultY;
  } cases[] = {
      {"open-node", {"引脚正常"}, 0, 0},
      {"short-gnd-x3", {"通道对GND短路，位置在X 3"}, 4, 0},
      {"short-between-y10", {"通道之间短路，位置在Y10"}, 0, 11},
  };
  // open-node passes the self test and fails on its values, while the short profiles fail the self
  // test. The fault position is stored as sent, one more than the channel, so X 3 is stored as 4
  // and Y 10 as 11.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    TesterRig rig(*BuiltInProfile(c.profile));
    ASSERT_TRUE(rig.ConnectAndConfirm());
    const RunOutcome outcome = rig.tester.RunTest();
    ASSERT_TRUE(outcome.judged);
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(rig.tester.state().verdictText, "NG");
    EXPECT_EQ(rig.tester.state().counters.ngCount, 1);
    const auto lines = rig.LogLines();
    const auto selfTest = std::find(lines.begin(), lines.end(), "self test");
    ASSERT_NE(selfTest, lines.end());
    // The lines right after "self test" are the self-test result.
    EXPECT_EQ(std::vector<std::string>(selfTest + 1, selfTest + 1 + c.lines.size()), c.lines);
    EXPECT_EQ(rig.tester.state().run.selfTestFaultX, c.faultX);
    EXPECT_EQ(rig.tester.state().run.selfTestFaultY, c.faultY);
  }
}

TEST(TestRunTest, BoardRemovedMidRunAbortsWithoutCountingThenRecovers) {
  TesterRig rig;
  ASSERT_TRUE(rig.ConnectAndConfirm());
  ASSERT_TRUE(rig.tester.RunTest().passed);
  FaultPlan plan;
  // The removal is planned 40 transactions into the next run, so that run starts and then breaks
  // off midway.
  plan.at[rig.board.transactions() + 40] = SimFault::Remove;
  rig.board.SetFaultPlan(plan);
  const RunOutcome aborted = rig.tester.RunTest();
  EXPECT_FALSE(aborted.judged);
  EXPECT_FALSE(aborted.passed);
  EXPECT_EQ(rig.tester.state().verdictText, kAbortedVerdict) << "no verdict on the film, neither PASS nor NG";
  EXPECT_EQ(rig.tester.state().run.reason.text, "测试板无应答，测试中止：请重新测试这片膜片");
  EXPECT_TRUE(rig.tester.state().run.measuredValues == NodeMatrix{}) << "no value of the film before stays";
  EXPECT_EQ(rig.tester.state().counters.okCount, 1);
  EXPECT_EQ(rig.tester.state().counters.ngCount, 0) << "an aborted film is not counted";
  EXPECT_EQ(rig.LogLines().back(), "测试板无应答，测试中止");
  // Resetting the verdict after a run must leave the aborted verdict in place.
  rig.tester.ResetVerdictAfterRun();
  EXPECT_EQ(rig.tester.state().verdictText, kAbortedVerdict) << "an aborted film never returns to WAIT as if it had passed";

  // Removing the link's own device disables Start. The bridge's arrival only asks for discovery,
  // and Start returns once Connect succeeds.
  rig.tester.HandleDeviceChange({DeviceChange::Kind::Removal, rig.tester.link().devicePath()});
  EXPECT_FALSE(rig.presenter.Enabled(Control::StartButton));
  // The fault plan is emptied before the board is plugged back in, so the removal does not happen
  // again.
  rig.board.SetFaultPlan({});
  rig.board.Plug();
  EXPECT_EQ(rig.tester.HandleDeviceChange({DeviceChange::Kind::Arrival, rig.board.bridgePath()}),
            BoardChange::DiscoveryNeeded);
  ASSERT_TRUE(rig.Connect());
  EXPECT_TRUE(rig.presenter.Enabled(Control::StartButton));
  const RunOutcome again = rig.tester.RunTest();
  EXPECT_TRUE(again.judged);
  EXPECT_TRUE(again.passed);
  EXPECT_EQ(rig.tester.state().counters.okCount, 2);
}

// Another device coming and going (a keyboard) says nothing about the board,
// whether the board was never found or is connected.
TEST(TestRunTest, AnotherDevicesHotPlugIsNotTheBoards) {
  TesterRig rig;
  // The board is unplugged first, so the first pass runs with no board found.
  rig.board.Unplug();
  EXPECT_FALSE(rig.tester.TryDiscover());
  const std::string keyboard = "/dev/hidraw-sim0";
  for (const bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "board connected" : "no board found");
    if (connected) {
      rig.board.Plug();
      ASSERT_TRUE(rig.ConnectAndConfirm());
    }
    // The log is cleared on each pass, so the only lines left would be those caused by the
    // keyboard's events.
    rig.tester.log().Clear();
    EXPECT_EQ(rig.tester.HandleDeviceChange({DeviceChange::Kind::Removal, keyboard}), BoardChange::None);
    EXPECT_EQ(rig.tester.HandleDeviceChange({DeviceChange::Kind::Arrival, keyboard}), BoardChange::None);
    EXPECT_TRUE(rig.LogLines().empty()) << rig.LogLines().front();
    // Start stays as it was: disabled without a board and enabled with one.
    EXPECT_EQ(rig.presenter.Enabled(Control::StartButton), connected);
  }
}

TEST(TestRunTest, SelfTestThatNeverEndsAbortsTheRun) {
  FilmProfile profile;
  profile.selfTestNeverEnds = true;
  TesterRig rig(profile);
  ASSERT_TRUE(rig.ConnectAndConfirm());
  // The answer timeout keeps its default and only the poll bound is shortened, so the endless self
  // test gives up quickly.
  test::ShortDeadlines shortPolls(rig.tester.link(), rig.tester.controller(),
                                  {LinkTiming{}.answerTimeout, test::kShortPollBound});
  const RunOutcome outcome = rig.tester.RunTest();
  EXPECT_FALSE(outcome.judged);
  const auto lines = rig.LogLines();
  EXPECT_EQ(Count(lines, "控制器自检超时 ( 9: 5:30)"), 1);
  EXPECT_EQ(lines.back(), "控制器无响应，测试中止");
  // A controller that stops answering aborts the run, and the aborted run is not counted as NG.
  EXPECT_EQ(rig.tester.state().counters.ngCount, 0);
}

TEST(TestRunTest, AutomaticRepetitionKeepsStartDisabled) {
  TesterRig rig;
  ASSERT_TRUE(rig.ConnectAndConfirm());
  // Automatic repetition runs with a PASS already shown. The verdict box changes once, and Start
  // stays disabled.
  rig.tester.state().autoRefreshEnabled = true;
  rig.tester.state().verdictText = "PASS";
  const RunOutcome outcome = rig.tester.RunTest();
  EXPECT_TRUE(outcome.judged);
  EXPECT_FALSE(outcome.startVerdictTimer);
  EXPECT_FALSE(rig.presenter.Enabled(Control::StartButton));
  EXPECT_EQ(std::count(rig.presenter.changes.begin(), rig.presenter.changes.end(), DisplayChange::Verdict), 1)
      << "the verdict box is not reset to WAIT at the start of a repeated run";
}

TEST(TestRunTest, CountersAndYield) {
  TesterRig rig(*BuiltInProfile("short-gnd-x3"));
  ASSERT_TRUE(rig.ConnectAndConfirm());
  rig.tester.RunTest();
  // Code 0xFE is the all-pins-normal result, so the second film passes. That gives one OK and one
  // NG, with counts five characters wide and a yield of 50.00 six characters wide.
  rig.sim().profile().selfTestCode = 0xFE;
  rig.tester.RunTest();
  const CounterTexts texts = FormatCounters(rig.tester.state().counters);
  EXPECT_EQ(texts.ok, "    1");
  EXPECT_EQ(texts.ng, "    1");
  EXPECT_EQ(texts.yield, " 50.00");
  rig.tester.ClearStatistics();
  EXPECT_EQ(FormatCounters(rig.tester.state().counters).yield, "  0.00");
}

TEST(TestRunTest, PushedSelfTestMessageIsDecodedOnTheCallingThread) {
  TesterRig rig;
  ASSERT_TRUE(rig.Connect());
  const std::uint8_t selfTestId = rig.sim().ReportIdOf(25);
  // Each message is the report id, code, kind, X + 1 and Y + 1. The second message uses type 6's
  // report id, which the self-test decoding drops.
  rig.board.PushControllerMessage({selfTestId, 0x11, 2, 4, 0});
  rig.board.PushControllerMessage({rig.sim().ReportIdOf(6), 0x11, 2, 4, 0});  // another object: dropped
  // The board's reader runs on its own thread, and the wait makes sure both messages were taken
  // before decoding.
  ASSERT_TRUE(rig.board.WaitUntilQuiet(std::chrono::milliseconds(5000))) << "the reader took both messages";
  // Decoding happens only here, on the test's own thread, and it sets filmNg and the self-test
  // text.
  rig.tester.ProcessForwardedMessages();
  EXPECT_EQ(rig.tester.state().run.filmNg, 1);
  EXPECT_EQ(rig.tester.state().run.selfTestText, "通道对GND短路，位置在X 3");
}

TEST(DecodeSelfTestMessageTest, ResultCodes) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> message;  // report id, code, kind, X + 1, Y + 1
    std::vector<std::string> lines;
    int passed, filmNg;
  } cases[] = {
      {"all pins normal", {13, 0xFE}, {"引脚正常"}, 1, 0},
      {"GND short at X 3", {13, 0x11, 2, 4, 0}, {"通道对GND短路，位置在X 3"}, 0, 1},
      {"short between at Y 10", {13, 0x12, 3, 0, 11}, {"通道之间短路，位置在Y10"}, 0, 1},
      {"VDD short at both", {13, 0x12, 1, 2, 5}, {"通道对VDD短路，位置在X 1", "通道对VDD短路，位置在X 1位置在Y 4"}, 0, 1},
      {"kind 4 and 5 are shorts between", {13, 0x11, 5, 1, 0}, {"通道之间短路，位置在X 0"}, 0, 1},
      {"low impedance", {13, 0x11, 6, 32, 0}, {"相邻通道阻抗过低，位置在X31"}, 0, 1},
      {"unknown kind", {13, 0x11, 9, 1, 0}, {"通道异常，位置在X 0"}, 0, 1},
      {"fault naming no channel", {13, 0x11, 2, 0, 0}, {}, 0, 1},
      {"uninterpreted result", {13, 0x00}, {"通道测试出错", "SelfTest=", "01 00 00 0D 00 00 00 00 00 00 00 00 00 00 00 00 "}, 0, 0},
  };
  // Code 0xFE passes. Codes 0x11 and 0x12 name a fault by kind: 1 is VDD, 2 is GND, 3 to 5 are
  // shorts between, 6 is low impedance, and any other kind is unknown. An X or Y of 0 names no
  // channel, so a fault naming neither logs nothing yet counts as NG. A VDD fault with both logs
  // the X line, then the same text with Y appended. Code 0x00 is neither a pass nor NG and dumps
  // the report.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeReport report{};
    // Byte 0 of the report is 1 and the message starts at byte 3, the layout the dump in the last
    // case shows.
    report[0] = 1;
    std::copy(c.message.begin(), c.message.end(), report.begin() + 3);
    RunState run;
    OperatorLog log;
    DecodeSelfTestMessage(report, run, log);
    EXPECT_EQ(log.Lines(), c.lines);
    EXPECT_EQ(run.selfTestPassed, c.passed);
    EXPECT_EQ(run.filmNg, c.filmNg);
  }
}

// Each NG names its reason; the log names the failing node against the
// limits it was judged by, under either criterion.
TEST(TestRunTest, NgNamesItsReason) {
  struct Case {
    const char* name;
    const char* profile;
    Criterion criterion;  // sample deviation: limits 1000..2000 at X31 Y51, the rest wide open
    std::string reason;
  } cases[] = {
      {"value range", "open-node", Criterion::ValueRange, "NG：X5 Y7 = 1200（范围 19000~28000）"},
      {"sample limits", "good", Criterion::SampleDeviation, "NG：X31 Y51 = "},
      {"self test", "short-gnd-x3", Criterion::ValueRange, "通道对GND短路，位置在X 3"},
  };
  // Every case sets sample limits of 1000..2000 at (31, 51) and open limits elsewhere. Only the
  // sample criterion uses them, and under it the good film fails there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TesterRig rig(*BuiltInProfile(c.profile));
    ASSERT_TRUE(rig.Connect());
    rig.tester.ConfirmCriterion(c.criterion);
    auto& limits = rig.tester.state().sampleLimits;
    limits.lower.fill(0);
    limits.upper.fill(65535);
    limits.lower[NodeIndex(31, 51)] = 1000;
    limits.upper[NodeIndex(31, 51)] = 2000;
    const RunOutcome outcome = rig.tester.RunTest();
    ASSERT_TRUE(outcome.judged);
    EXPECT_FALSE(outcome.passed);
    const RunReason& reason = rig.tester.state().run.reason;
    // The reason text must start with the expected text, and a log line must start with it too.
    EXPECT_EQ(reason.text.rfind(c.reason, 0), 0u) << reason.text;
    const auto lines = rig.LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(c.reason, 0) == 0; }));
    if (c.criterion == Criterion::SampleDeviation) EXPECT_NE(reason.text.find("（范围 1000~2000）"), std::string::npos) << reason.text;
  }
}

TEST(TestRunTest, PassedFilmHasNoReason) {
  TesterRig rig;
  ASSERT_TRUE(rig.ConnectAndConfirm());
  ASSERT_TRUE(rig.tester.RunTest().passed);
  EXPECT_TRUE(rig.tester.state().run.reason.text.empty());
}

// A golden-sample capture is not a production film: with no sample in use
// (every limit 0) it is neither NG nor counted.
TEST(TestRunTest, SampleCaptureIsNeitherJudgedNorCounted) {
  TesterRig rig;
  ASSERT_TRUE(rig.Connect());
  // Setting the criterion without confirming it leaves every sample limit at 0, and this first run
  // must still be judged.
  rig.tester.state().criterion = Criterion::SampleDeviation;
  ASSERT_TRUE(rig.tester.RunTest().judged);
  const Counters before = rig.tester.state().counters;
  // A capture leaves the counters unchanged, shows the sample verdict and records no NG.
  const RunOutcome capture = rig.tester.RunTest(RunPurpose::SampleCapture);
  EXPECT_TRUE(capture.judged);
  EXPECT_TRUE(capture.sampleCapture);
  EXPECT_EQ(rig.tester.state().counters, before);
  EXPECT_EQ(rig.tester.state().verdictText, "样本");
  EXPECT_EQ(rig.tester.state().run.filmNg, 0);
  EXPECT_EQ(rig.tester.state().run.reason.text, "已获取样本（不计入统计）");
  // The next plain run goes back to the Film purpose.
  const RunOutcome film = rig.tester.RunTest();
  EXPECT_FALSE(film.sampleCapture);
  EXPECT_EQ(rig.tester.state().run.purpose, RunPurpose::Film);
}

// A reference verification is not a production film either: the film is
// acquired but neither judged by the criterion nor counted, and the
// verdict is left to the comparison with the reference (results/).
TEST(TestRunTest, ReferenceVerificationIsNeitherJudgedNorCounted) {
  TesterRig rig(*BuiltInProfile("open-node"));
  ASSERT_TRUE(rig.ConnectAndConfirm());
  // open-node fails the range criterion in a film run, but here the value 1200 at (5, 7) is only
  // recorded. There are no counts, the verdict stays at WAIT, and there is no reason and no range
  // line.
  const RunOutcome run = rig.tester.RunTest(RunPurpose::ReferenceVerification);
  EXPECT_TRUE(run.judged);
  EXPECT_FALSE(run.sampleCapture);
  EXPECT_EQ(rig.tester.state().counters, Counters{});
  EXPECT_EQ(rig.tester.state().verdictText, "WAIT");
  EXPECT_EQ(rig.tester.state().run.filmNg, 0) << "the open node fails no criterion here";
  EXPECT_TRUE(rig.tester.state().run.reason.text.empty());
  EXPECT_EQ(rig.tester.state().run.measuredValues.At(5, 7), 1200);
  const std::vector<std::string> lines = rig.LogLines();
  EXPECT_EQ(Count(lines, "非按键区合格范围：19000~28000  "), 0);
  EXPECT_EQ(lines.back().rfind("共花费时间：", 0), 0u);
}

// With the station's margin, a passing film whose values creep towards the
// VA maximum names its first marginal node under the verdict, and stays
// PASS; the log is the same as without the margin.
TEST(TestRunTest, APassingFilmWithMarginalNodesSaysSoUnderItsVerdict) {
  TesterRig rig(*BuiltInProfile("creep-high"));
  ASSERT_TRUE(rig.ConnectAndConfirm());
  ASSERT_TRUE(rig.tester.RunTest().passed);
  const std::vector<std::string> withoutMargin = rig.LogLines();
  // The margin is switched on only after a first run, so the log without it can be compared.
  rig.tester.state().margin = *ParseMarginSetting("pct:10");
  ASSERT_TRUE(rig.tester.RunTest().passed);
  EXPECT_TRUE(rig.tester.state().run.reason.text.empty()) << "no node is marginal yet";
  int film = 2;
  // creep-high raises the values film by film. Runs continue until a passing film names a marginal
  // node or until 20 films have run.
  while (rig.tester.state().run.reason.text.empty() && film < 21) {
    ASSERT_TRUE(rig.tester.RunTest().passed) << "film " << film;
    ++film;
  }
  const RunState& run = rig.tester.state().run;
  EXPECT_EQ(rig.tester.state().verdictText, "PASS");
  ASSERT_TRUE(run.reason.marginalValue) << "no passing film had marginal nodes";
  EXPECT_FALSE(run.reason.failingValue);
  const NodePosition node = *run.reason.marginalValue;
  EXPECT_EQ(run.reason.text.rfind("临界节点 ", 0), 0u) << run.reason.text;
  // The reason names the node, its measured value and the VA range it was judged by.
  EXPECT_NE(run.reason.text.find("：" + NodeLabel(node) + " = " + std::to_string(run.measuredValues.At(node.x, node.y)) +
                                 "（范围 19000~28000）"),
            std::string::npos)
      << run.reason.text;
  std::vector<std::string> lines = rig.LogLines();
  lines.pop_back();  // the elapsed time
  std::vector<std::string> before = withoutMargin;
  before.pop_back();
  EXPECT_EQ(lines, before) << "the margin adds nothing to the log";
  // Switching the margin off again removes the marginal text.
  rig.tester.state().margin = {};
  rig.tester.RunTest();
  EXPECT_TRUE(rig.tester.state().run.reason.text.empty()) << "with the margin off nothing is said";
}

}  // namespace
}  // namespace vn
