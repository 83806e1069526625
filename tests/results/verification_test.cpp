// Reference comparison, tolerances and the policy's clock arithmetic.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "results/verification.h"
#include "results/verification_policy.h"
#include "results/local_time.h"
#include "results/verification_record.h"

namespace vn {
namespace {

// A text is accepted exactly when its parsed value prints back to the same text: abs takes whole
// amounts 1..65535, pct whole percentages 1..100, while zero, values past the range, fractions, an
// empty amount, other words and the empty string are rejected.
TEST(ReferenceToleranceTest, ReadsOnlyWhatItCanWriteBack) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {{"abs:1", true},   {"abs:65535", true}, {"pct:1", true},  {"pct:100", true},
               {"abs:0", false},  {"abs:65536", false}, {"pct:0", false}, {"pct:101", false},
               {"abs:", false},   {"abs:1.5", false},   {"off", false},   {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseReferenceTolerance(c.text);
    EXPECT_EQ(parsed.has_value(), c.ok);
    if (parsed) {
      EXPECT_EQ(ReferenceToleranceText(*parsed), c.text);
    }
  }
  // A 2 percent tolerance on a reference of 25050 allows 25050 × 2 / 100 = 501, while an absolute
  // tolerance of 300 allows 300 whatever the reference value.
  EXPECT_EQ(AllowedDrift({true, 2}, 25050), 501) << "truncated";
  EXPECT_EQ(AllowedDrift({false, 300}, 25050), 300);
}

TEST(CompareWithReferenceTest, ADriftBeyondTheToleranceEitherWayFails) {
  // Drifts are measured minus reference, 20000 for every node, so a drift of exactly the tolerance
  // still passes and the bound is inclusive.
  NodeMatrix measured;
  measured.At(0, 0) = 20300;  // +300: at the tolerance, passes
  measured.At(1, 2) = 19699;  // -301: drifted
  measured.At(3, 4) = 21000;  // +1000: drifted, the largest
  const std::vector<ReferenceNode> reference = {
      {{0, 0}, NodeArea::Visible, 20000}, {{1, 2}, NodeArea::Visible, 20000}, {{3, 4}, NodeArea::Key, 20000}};
  const VerificationResult result = CompareWithReference(reference, measured, {false, 300});
  EXPECT_FALSE(result.passed());
  EXPECT_EQ(result.comparedNodes, 3);
  ASSERT_EQ(result.drifted.size(), 2u);
  // Drifted nodes keep the reference's order, and each keeps its own area, so the Key node comes
  // second.
  EXPECT_EQ(result.drifted[0].node, (NodePosition{1, 2}));
  EXPECT_EQ(result.drifted[0].drift, -301);
  EXPECT_EQ(result.drifted[1].area, NodeArea::Key);
  ASSERT_TRUE(result.largestDrift);
  EXPECT_EQ(result.largestDrift->node, (NodePosition{3, 4}));
  // The mean is over every compared node with its sign, passing ones included: (300 − 301 + 1000)
  // / 3 = 333.
  EXPECT_NEAR(result.meanDrift, (300 - 301 + 1000) / 3.0, 1e-9);
  EXPECT_FALSE(CompareWithReference({}, measured, {false, 300}).passed()) << "nothing compared proves nothing";
}

TEST(VerificationPolicyTest, DueWithoutARecentPass) {
  // Feb 29 22:00 to Mar 1 06:00 is exactly 8 hours only because 2024 has a leap day; exactly 8
  // hours counts as recent, one second more makes the check due.
  const LocalDateTime now{2024, 3, 1, 6, 0, 0};
  const struct {
    const char* name;
    int hours;
    std::optional<LocalDateTime> last;
    bool due;
  } cases[] = {
      {"policy off", 0, std::nullopt, false},
      {"never passed", 8, std::nullopt, true},
      {"exactly 8 h ago, across a leap day", 8, LocalDateTime{2024, 2, 29, 22, 0, 0}, false},
      {"8 h and a second ago", 8, LocalDateTime{2024, 2, 29, 21, 59, 59}, true},
      {"an hour ago", 8, LocalDateTime{2024, 3, 1, 5, 0, 0}, false},
      {"a minute in the future", 8, LocalDateTime{2024, 3, 1, 6, 1, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const VerificationDue due = CheckVerificationDue(c.hours, c.last, now);
    EXPECT_EQ(due.due, c.due);
    // A reason is given exactly when the check is due, and none when it is not.
    EXPECT_EQ(due.reason.empty(), !c.due);
  }
}

TEST(VerificationRecordTest, TimesReadBackOnlyWhenTheyAreRealCalendarTimes) {
  EXPECT_TRUE(ParseRecordTime("2024-02-29 23:59:59"));
  // 2023 has no Feb 29, hour 24 is out of range, and a time without seconds or with trailing
  // characters is rejected.
  for (const char* bad : {"2023-02-29 10:00:00", "2024-05-01 24:00:00", "2024-05-01 09:05", "2024-05-01 09:05:30x", ""})
    EXPECT_FALSE(ParseRecordTime(bad)) << bad;
  // One minute before midnight to one minute after, across the turn of the year: 60 + 60 = 120
  // seconds.
  EXPECT_EQ(SecondsBetween({2023, 12, 31, 23, 59, 0}, {2024, 1, 1, 0, 1, 0}), 120);
}

// The pass that counts is the one recorded last, not the one with the latest
// stamp: a clock once set ahead must not hold the station's proof hostage.
TEST(VerificationRecordTest, TheLastRecordedPassCounts) {
  // Each record is one JSON line with a time stamp and a pass flag, the file being read line by
  // line.
  const std::string future = R"({"time":"2999-01-01 08:00:00","passed":true})";
  const std::string today = R"({"time":"2024-03-01 05:00:00","passed":true})";
  const std::string failed = R"({"time":"2024-03-01 05:30:00","passed":false})";
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::optional<LocalDateTime> last;
  } cases[] = {
      {"no record", {}, std::nullopt},
      {"one pass", {today}, LocalDateTime{2024, 3, 1, 5, 0, 0}},
      {"the clock corrected after a future pass", {future, today}, LocalDateTime{2024, 3, 1, 5, 0, 0}},
      {"a future pass recorded last", {today, future}, LocalDateTime{2999, 1, 1, 8, 0, 0}},
      {"a failure after the pass", {today, failed, "not a record"}, LocalDateTime{2024, 3, 1, 5, 0, 0}},
  };
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "vn-last-pass.jsonl";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream file(path, std::ios::trunc);
      for (const std::string& line : c.lines) file << line << "\n";
    }
    // A failed record and a line that is no record both leave the last pass in place; only a later
    // passing line replaces it.
    const std::optional<LocalDateTime> last = LastPassedVerification(path.string());
    ASSERT_EQ(last.has_value(), c.last.has_value());
    if (last) {
      // Stamps are compared through SecondsBetween, so a zero difference counts as the same time.
      EXPECT_EQ(SecondsBetween(*last, *c.last), 0);
    }
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vn
