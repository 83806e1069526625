// The reference verification both front ends run: where the reference comes
// from, the run on the simulated board (a good board verifies, one whose
// every node reads 1200 higher fails), what the result panel and the log
// say, the record, and the policy's notice in the operator's words.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ng_reason.h"
#include "results/reference_verification.h"
#include "results/verification_policy.h"
#include "results_folder.h"
#include "samples/sample_file.h"
#include "sim/film_profile.h"
#include "support/tester_rig.h"

namespace vn {
namespace {

using test::TesterRig;

// Sets only the reference and tolerance texts; every other setting keeps the value
// StationSettingsLoad gives it by default.
StationSettingsLoad Station(std::string reference, std::string tolerance) {
  StationSettingsLoad load;
  load.settings.referenceSample = std::move(reference);
  load.settings.referenceTolerance = std::move(tolerance);
  return load;
}

TEST(VerificationSetupTest, TheOptionsWinOverTheStationFile) {
  // With empty option strings both values come from the station; "pct:2" becomes a percent
  // tolerance with amount 2.
  const VerificationSetup fromStation = ResolveVerificationSetup(Station("ref.ini", "pct:2"), "", "");
  ASSERT_TRUE(fromStation.ok());
  EXPECT_EQ(fromStation.reference, "ref.ini");
  EXPECT_TRUE(fromStation.tolerance.percent);
  EXPECT_EQ(fromStation.tolerance.amount, 2);
  // Non-empty options replace both station values; "abs:300" becomes an absolute tolerance of 300.
  const VerificationSetup given = ResolveVerificationSetup(Station("ref.ini", "pct:2"), "other.ini", "abs:300");
  ASSERT_TRUE(given.ok());
  EXPECT_EQ(given.reference, "other.ini");
  EXPECT_FALSE(given.tolerance.percent);
  EXPECT_EQ(given.tolerance.amount, 300);
}

TEST(VerificationSetupTest, EachMissingPieceIsNamed) {
  // Stands for a station file that failed to load; its error text is expected to reappear inside
  // the notice.
  StationSettingsLoad broken;
  broken.ok = false;
  broken.error = "Config/Station.ini: Margin must be ...";
  const struct {
    StationSettingsLoad station;
    const char* reference;
    VerificationSetupProblem problem;
    const char* notice;
  } cases[] = {
      {broken, "ref.ini", VerificationSetupProblem::StationFile, "工作站设置文件有误：Config/Station.ini: Margin must be ..."},
      {Station("", "abs:300"), "", VerificationSetupProblem::NoReference,
       "工作站没有设置参考膜片（Config/Station.ini 的 ReferenceSample）"},
      {Station("ref.ini", ""), "", VerificationSetupProblem::NoTolerance,
       "工作站没有设置参考膜片的允许偏移（Config/Station.ini 的 ReferenceTolerance）"},
      {Station("ref.ini", "abs:0"), "", VerificationSetupProblem::BadTolerance,
       "参考膜片的允许偏移无效：abs:0（应为 abs:N 或 pct:N）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    const VerificationSetup setup = ResolveVerificationSetup(c.station, c.reference, "");
    EXPECT_FALSE(setup.ok());
    EXPECT_EQ(setup.problem, c.problem);
    EXPECT_EQ(VerificationSetupNotice(setup), c.notice);
  }
  EXPECT_EQ(StationSettingsNotice(broken), "工作站设置文件有误：Config/Station.ini: Margin must be ...");
  // A default-constructed load gives an empty notice, i.e. nothing to tell the operator.
  EXPECT_EQ(StationSettingsNotice(StationSettingsLoad{}), "");
}

TEST(VerificationTextsTest, TheReasonNamesTheLargestDriftOrWhyTheRunFailed) {
  VerificationRecord record;
  record.judged = true;
  record.selfTestPassed = 1;
  record.result.comparedNodes = 3;
  // Fields in the order the drift line prints them: position, area, reference value, measured
  // value, drift (21095 - 21000 = 95) and the allowed drift.
  const DriftedNode small{{3, 5}, NodeArea::Visible, 21000, 21095, 95, 300};
  const DriftedNode big{{0, 0}, NodeArea::Key, 21006, 22206, 1200, 300};
  record.result.largestDrift = small;
  // With no drifted nodes the reason names only the largest drift and the allowance.
  EXPECT_EQ(VerificationReasonLine(record, ""), "最大偏移 +95，允许 300");
  record.result.largestDrift = big;
  record.result.drifted = {big};
  // Once any node is in the drifted list, the reason leads with how many drifted, here 1.
  EXPECT_EQ(VerificationReasonLine(record, ""), "1 个节点偏移，最大 +1200，允许 300");
  EXPECT_EQ(DriftedNodeLine(big), "X0 Y0 参考 21006，实测 22206，偏移 +1200（允许 300）");
  record.selfTestPassed = 0;
  record.selfTestText = "通道对GND短路，位置在X 3";
  // A failed self test replaces the drift text even though drift results are present.
  EXPECT_EQ(VerificationReasonLine(record, ""), "通道对GND短路，位置在X 3") << "the self test comes first";
  record.judged = false;
  // An unjudged run shows the failure text passed as the second argument.
  EXPECT_EQ(VerificationReasonLine(record, "测试板无应答，测试中止"), "测试板无应答，测试中止");
  EXPECT_EQ(ToleranceWords({false, 300}), "允许偏移 300");
  EXPECT_EQ(ToleranceWords({true, 2}), "允许偏移 参考值的 2%");
}

TEST(VerificationTextsTest, TheLogListsTheDriftedNodesUpToALimit) {
  VerificationRecord record;
  record.referenceFile = "/srv/ref.ini";
  record.judged = true;
  record.selfTestPassed = 1;
  record.result.comparedNodes = 3;
  // -400.04 is printed with one decimal, as -400.0, in the summary line.
  record.result.meanDrift = -400.04;
  for (std::uint8_t y = 0; y < 3; ++y) record.result.drifted.push_back({{1, y}, NodeArea::Visible, 20000, 19600, -400, 300});
  record.result.largestDrift = record.result.drifted.front();
  const std::vector<std::string> expected = {
      "参考膜片：/srv/ref.ini", "允许偏移 300", "比较节点：3，平均偏移 -400.0",
      "最大偏移：X1 Y0 参考 20000，实测 19600，偏移 -400（允许 300）", "偏移节点：3",
      "  X1 Y0 参考 20000，实测 19600，偏移 -400（允许 300）", "  X1 Y1 参考 20000，实测 19600，偏移 -400（允许 300）",
      "  ……另有 1 个", "参考膜片验证失败"};
  // With a limit of 2, two of the three drifted nodes are listed and the third is summed up as one
  // more; the last line reports failure because the drifted list is not empty.
  EXPECT_EQ(VerificationLogLines(record, {false, 300}, 2), expected);
}

TEST(VerificationPolicyTest, TheNoticeSaysWhyInTheOperatorsWords) {
  const LocalDateTime now{2024, 5, 1, 18, 0, 0};
  // "now" is 18:00 and the interval is 8 hours; no pass at all makes the verification due.
  const VerificationDue never = CheckVerificationDue(8, std::nullopt, now);
  EXPECT_EQ(VerificationDueNotice(never), "需要参考膜片验证：尚未通过验证");
  EXPECT_EQ(VerificationDueDetail(never), "本工作站每 8 小时需要通过一次参考膜片验证，尚无通过的验证。");
  // A pass at 09:05:30 is more than 8 hours before 18:00, so it is due as too old, and the detail
  // names the last pass.
  const VerificationDue old = CheckVerificationDue(8, LocalDateTime{2024, 5, 1, 9, 5, 30}, now);
  EXPECT_EQ(VerificationDueNotice(old), "需要参考膜片验证：已超过 8 小时");
  EXPECT_EQ(VerificationDueDetail(old), "本工作站每 8 小时需要通过一次参考膜片验证，上次通过：2024-05-01 09:05:30。");
  // A last pass later than now is not trusted as recent and makes the verification due as well.
  const VerificationDue future = CheckVerificationDue(8, LocalDateTime{2999, 1, 1, 8, 0, 0}, now);
  EXPECT_EQ(VerificationDueNotice(future), "需要参考膜片验证：上次验证晚于现在");
  EXPECT_EQ(VerificationDueDetail(future),
            "本工作站每 8 小时需要通过一次参考膜片验证，上次通过：2999-01-01 08:00:00（晚于当前时间）。");
  // 17:00 is one hour before now, within 8 hours, so there is no notice.
  EXPECT_EQ(VerificationDueNotice(CheckVerificationDue(8, LocalDateTime{2024, 5, 1, 17, 0, 0}, now)), "");
  // An interval of 0 switches the policy off: neither notice nor detail is produced.
  EXPECT_EQ(VerificationDueNotice(CheckVerificationDue(0, std::nullopt, now)), "");
  EXPECT_EQ(VerificationDueDetail(CheckVerificationDue(0, std::nullopt, now)), "");
}

TEST(VerificationPolicyTest, AStationReadsItsOwnRecordOfVerifications) {
  const std::filesystem::path dir = test::FreshFolder("policy-station");
  const LocalDateTime now{2024, 5, 1, 18, 0, 0};
  // The policy being off is checked first, so the empty folder without a record file does not
  // matter.
  EXPECT_FALSE(CheckStationVerificationDue(0, dir.string(), now).due) << "the policy is off";
  EXPECT_EQ(CheckStationVerificationDue(8, dir.string(), now).cause, VerificationDueCause::NeverPassed);
  // Writes the station's record file with a pass at 12:00 and a failure at 17:00.
  std::filesystem::create_directories(dir / "Config");
  std::ofstream(dir / "Config" / "verifications.jsonl")
      << R"({"time":"2024-05-01 12:00:00","passed":true})" << "\n"
      << R"({"time":"2024-05-01 17:00:00","passed":false})" << "\n";
  const VerificationDue due = CheckStationVerificationDue(8, dir.string(), now);
  // The 12:00 pass is six hours before 18:00, inside 8 hours, so nothing is due.
  EXPECT_FALSE(due.due);
  ASSERT_TRUE(due.lastPassed);
  EXPECT_EQ(due.lastPassed->hour, 12) << "a failed verification is no pass";
  // The same pass is older than 4 hours, so a 4-hour policy finds it too old.
  EXPECT_EQ(CheckStationVerificationDue(4, dir.string(), now).cause, VerificationDueCause::TooOld);
  std::filesystem::remove_all(dir);
}

// A reference captured on the good board, verified on the board the test names.
class VerifyReferenceFilmTest : public ::testing::Test {
 protected:
  // Captures a sample on the good simulated board and resolves a setup pointing at the written
  // file with an absolute tolerance of 300; a fatal failure here stops gtest from running the test
  // body.
  void SetUp() override {
    dir = test::FreshFolder("verify-core");
    TesterRig capture(*BuiltInProfile("good"), dir.string());
    ASSERT_TRUE(capture.Connect());
    ASSERT_TRUE(capture.tester.RunTest(RunPurpose::SampleCapture).judged);
    const SampleWriteResult written = WriteCapturedSample(capture.tester.state());
    ASSERT_TRUE(written.ok());
    setup = ResolveVerificationSetup(Station(written.record.path, "abs:300"), "", "");
    ASSERT_TRUE(setup.ok());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Parses every line of Config/verifications.jsonl; nlohmann::json::parse throws on a malformed
  // line, which fails the test.
  std::vector<nlohmann::json> Records() const {
    std::vector<nlohmann::json> records;
    for (const std::string& line : test::TextLines(test::FileText(dir / "Config" / "verifications.jsonl")))
      records.push_back(nlohmann::json::parse(line));
    return records;
  }
  // A fixed clock and host name make the recorded time and station predictable for the checks in
  // the tests.
  RecorderEnvironment Environment() const {
    RecorderEnvironment environment;
    environment.clock = [] { return LocalDateTime{2024, 5, 1, 9, 5, 30}; };
    environment.hostName = [] { return std::string("host-7"); };
    return environment;
  }

  std::filesystem::path dir;
  VerificationSetup setup;
};

TEST_F(VerifyReferenceFilmTest, TheGoodBoardVerifiesWithoutCountingAFilm) {
  TesterRig rig(*BuiltInProfile("good"), dir.string());
  ASSERT_TRUE(rig.ConnectAndConfirm());
  const ReferenceLoad reference = LoadReferenceNodes(setup.reference, rig.tester.state().testParameters);
  ASSERT_TRUE(reference.ok) << reference.error;
  const ReferenceVerification v = VerifyReferenceFilm(rig.tester, setup, reference.nodes, "", Environment());
  EXPECT_TRUE(v.outcome.judged);
  EXPECT_TRUE(v.outcome.passed);
  EXPECT_TRUE(v.record.passed());
  EXPECT_TRUE(v.recorded);
  // 1664 is the number of nodes compared against the reference in this run.
  EXPECT_EQ(v.record.result.comparedNodes, 1664);
  const MainWindowState& s = rig.tester.state();
  EXPECT_EQ(s.verdictText, kVerificationPassedVerdict);
  EXPECT_EQ(s.run.reason.text.rfind("最大偏移 ", 0), 0u) << s.run.reason.text;
  EXPECT_NE(s.run.reason.text.find("，允许 300"), std::string::npos) << s.run.reason.text;
  // Counters equal to their defaults show that the verification run counted no production film.
  EXPECT_EQ(s.counters, Counters{}) << "the reference film is no production film";
  const std::vector<std::string> lines = rig.LogLines();
  // The production criterion line must not appear, since a reference film is judged by drift only.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "非按键区合格范围：19000~28000  "), 0) << "not judged by the criterion";
  EXPECT_NE(std::find(lines.begin(), lines.end(), "参考膜片验证通过"), lines.end());
  // The last log line points to the record file the verification was appended to.
  EXPECT_EQ(lines.back(), "验证记录：" + v.recordPath);
  const std::vector<nlohmann::json> records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["time"], "2024-05-01 09:05:30");
  // With an empty station argument the record takes the environment's host name.
  EXPECT_EQ(records[0]["station"], "host-7");
  EXPECT_EQ(records[0]["passed"], true);
  EXPECT_EQ(records[0]["tolerance"], "abs:300");
}

TEST_F(VerifyReferenceFilmTest, ADriftedBoardFailsAndNamesItsDriftedNodes) {
  TesterRig rig(*BuiltInProfile("drifted"), dir.string());
  ASSERT_TRUE(rig.ConnectAndConfirm());
  // A production run first: the drifted board still passes the production limits, which is why
  // okCount is 1 below.
  ASSERT_TRUE(rig.tester.RunTest().passed) << "the drift stays inside the production limits";
  const ReferenceLoad reference = LoadReferenceNodes(setup.reference, rig.tester.state().testParameters);
  ASSERT_TRUE(reference.ok);
  const ReferenceVerification v = VerifyReferenceFilm(rig.tester, setup, reference.nodes, "line-3", Environment());
  EXPECT_TRUE(v.outcome.judged);
  EXPECT_FALSE(v.outcome.passed);
  EXPECT_TRUE(v.recorded);
  // Every one of the 1664 compared nodes drifted beyond 300.
  EXPECT_EQ(v.record.result.drifted.size(), 1664u);
  const MainWindowState& s = rig.tester.state();
  EXPECT_EQ(s.verdictText, kVerificationFailedVerdict);
  EXPECT_EQ(s.run.reason.text.rfind("1664 个节点偏移，最大 +", 0), 0u) << s.run.reason.text;
  EXPECT_NE(s.run.reason.text.find("，允许 300"), std::string::npos) << s.run.reason.text;
  ASSERT_TRUE(s.run.reason.failingValue);
  // The reason's failing value points at X0 Y0, the node the reason is built on.
  EXPECT_EQ(*s.run.reason.failingValue, (NodePosition{0, 0}));
  EXPECT_EQ(s.counters.okCount, 1) << "only the production film was counted";
  const std::vector<std::string> lines = rig.LogLines();
  // 1664 drifted minus 1644 "more" means 20 drifted nodes are listed in the log before the
  // remainder is summed up.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  ……另有 1644 个"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "参考膜片验证失败"), lines.end());
  const std::vector<nlohmann::json> records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["passed"], false);
  // A non-empty station argument ("line-3") replaces the host name in the record.
  EXPECT_EQ(records[0]["station"], "line-3");
  EXPECT_EQ(records[0]["driftedNodeCount"], 1664);
}

TEST_F(VerifyReferenceFilmTest, AnUnrecordedVerificationSaysSo) {
  TesterRig rig(*BuiltInProfile("good"), dir.string());
  ASSERT_TRUE(rig.ConnectAndConfirm());
  const ReferenceLoad reference = LoadReferenceNodes(setup.reference, rig.tester.state().testParameters);
  RecorderEnvironment environment = Environment();
  // An opener that fails with EACCES and returns no file simulates a record file that cannot be
  // written.
  environment.opener = [](const std::string&, int& error) -> std::unique_ptr<AppendFile> {
    error = EACCES;
    return nullptr;
  };
  const ReferenceVerification v = VerifyReferenceFilm(rig.tester, setup, reference.nodes, "", environment);
  // The verdict still stands when recording fails; only recorded is false and the log says so.
  EXPECT_TRUE(v.record.passed());
  EXPECT_FALSE(v.recorded);
  EXPECT_EQ(rig.LogLines().back(), "验证记录写入失败：" + v.recordPath);
}

TEST(ReferenceProblemTest, EachProblemInTheOperatorsWords) {
  const TestParameters parameters;
  const std::filesystem::path dir = test::FreshFolder("reference-problem");
  const std::string missing = (dir / "missing.ini").string();
  // A path that does not exist gives the Missing problem, and the notice names the path.
  const ReferenceLoad load = LoadReferenceNodes(missing, parameters);
  EXPECT_FALSE(load.ok);
  EXPECT_EQ(load.problem, ReferenceProblem::Missing);
  EXPECT_EQ(ReferenceProblemNotice(load, missing), "参考膜片样本文件不存在：" + missing);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vn
