// Marginal nodes: which passing values lie within the station's margin of a
// limit, under the value ranges and under sample limits.
#include "engine/margin.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// A setting parses only when MarginSettingText prints it back as the same text. pct accepts 1 to
// 50, abs accepts 1 to 65535, and off is the default setting; any other spelling, sign, suffix or
// empty text is refused.
TEST(MarginSettingTest, ReadsOnlyWhatItCanWriteBack) {
  const struct {
    const char* text;
    std::optional<MarginSetting> expected;
  } cases[] = {
      {"pct:10", MarginSetting{MarginKind::Percent, 10}},
      {"pct:1", MarginSetting{MarginKind::Percent, 1}},
      {"pct:50", MarginSetting{MarginKind::Percent, 50}},
      {"abs:500", MarginSetting{MarginKind::Absolute, 500}},
      {"abs:65535", MarginSetting{MarginKind::Absolute, 65535}},
      {"off", MarginSetting{}},
      {"pct:0", std::nullopt},
      {"pct:51", std::nullopt},
      {"abs:0", std::nullopt},
      {"abs:65536", std::nullopt},
      {"abs:-5", std::nullopt},
      {"pct:", std::nullopt},
      {"pct:10%", std::nullopt},
      {"pct 10", std::nullopt},
      {"rel:10", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<MarginSetting> parsed = ParseMarginSetting(c.text);
    EXPECT_EQ(parsed, c.expected);
    // Each accepted text is printed again and compared, so parsing and printing must stay inverse.
    if (parsed) {
      EXPECT_EQ(MarginSettingText(*parsed), c.text);
    }
  }
}

// A percent band is taken of the range width: 10% of 28000 - 19000 = 9000 gives 900, so
// 19000..19900 and 27100..28000 are marginal. An absolute band of 500 gives 19000..19500 and
// 27500..28000. Values outside the limits fail, and a failing value is never marginal.
TEST(MarginTest, ValuesWithinTheBandOfEitherLimit) {
  const MarginSetting tenPercent{MarginKind::Percent, 10};  // 19000..28000: band 900
  const MarginSetting absolute{MarginKind::Absolute, 500};
  const JudgedLimits range{19000, 28000};
  const struct {
    const char* name;
    MarginSetting margin;
    std::int64_t value;
    bool marginal;
  } cases[] = {
      {"lower limit itself", tenPercent, 19000, true},
      {"band edge above the lower limit", tenPercent, 19900, true},
      {"one past the lower band", tenPercent, 19901, false},
      {"middle of the range", tenPercent, 23500, false},
      {"one before the upper band", tenPercent, 27099, false},
      {"band edge below the upper limit", tenPercent, 27100, true},
      {"upper limit itself", tenPercent, 28000, true},
      {"failing below is not marginal", tenPercent, 18999, false},
      {"failing above is not marginal", tenPercent, 28001, false},
      {"absolute band, upper side", absolute, 27500, true},
      {"absolute band, just outside", absolute, 27499, false},
      {"absolute band, lower side", absolute, 19500, true},
      {"margin off", MarginSetting{}, 28000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValueInMargin(c.margin, c.value, range), c.marginal);
  }
}

// 50% of a width of 0 is 0, and 50% of a width of 1 is 0.5, which is cut to 0. Either way only a
// value equal to a limit remains marginal.
TEST(MarginTest, PercentOfAnEmptyOrOneValueRangeLeavesOnlyTheLimit) {
  const MarginSetting margin{MarginKind::Percent, 50};
  EXPECT_EQ(MarginBand(margin, 100, 100), 0);
  EXPECT_TRUE(ValueInMargin(margin, 100, {100, 100}));
  EXPECT_EQ(MarginBand(margin, 100, 101), 0);  // truncated
}

class MarginalValuesTest : public ::testing::Test {
 protected:
  // There are four X and four Y channels. X 0..2 form the VA, and X 3 is the single key column
  // over all four rows, with key limits 20000..30000. The VA limits 19000..28000 that the cases
  // rely on come from the parameter defaults.
  MarginalValuesTest() {
    parameters_.x_channel_valid = 4;
    parameters_.y_channel_valid = 4;
    parameters_.test_va_area_x = FirstChannelsSet(3);  // X 3 is a key column
    parameters_.test_key_area_x[3] = 1;
    parameters_.test_key_area_y = FirstChannelsSet(4);
    parameters_.test_key_number_x = 1;
    parameters_.rawdata_key_min = 20000;
    parameters_.rawdata_key_max = 30000;
    // Every VA node starts at 23500 and the key column at 25000, the middle of each range, so
    // nothing is marginal until a test moves a value.
    film_.values.fill(23500);
    for (std::uint8_t y = 0; y < 4; ++y) film_.At(3, y) = 25000;
  }
  ValueBasis Basis(Criterion criterion) const { return {parameters_, criterion, limits_}; }

  TestParameters parameters_;
  SampleLimits limits_;
  NodeMatrix film_;
};

// At 10% the key band is 1000 of its 10000 width. Results come in X-major order, so (0, 3)
// precedes (2, 1), and a margin that is off yields no nodes.
TEST_F(MarginalValuesTest, EachAreaAgainstItsOwnLimitsInXMajorOrder) {
  film_.At(2, 1) = 27500;  // VA: within 900 of 28000
  film_.At(0, 3) = 19100;  // VA: within 900 of 19000
  film_.At(3, 2) = 29500;  // KEY: within 1000 of 30000
  film_.At(1, 1) = 28500;  // VA: fails, so not marginal
  film_.At(3, 0) = 27500;  // KEY: far from its limits although near the VA maximum
  film_.At(5, 5) = 28000;  // outside the channels in use
  const std::vector<NodePosition> expected = {{0, 3}, {2, 1}, {3, 2}};
  EXPECT_EQ(MarginalValues(Basis(Criterion::ValueRange), {MarginKind::Percent, 10}, film_), expected);
  EXPECT_TRUE(MarginalValues(Basis(Criterion::ValueRange), {}, film_).empty());
}

TEST_F(MarginalValuesTest, SampleLimitsAreTheLimitsUnderTheSampleCriterion) {
  for (std::size_t x = 0; x < 4; ++x)
    for (std::size_t y = 0; y < 4; ++y) {
      // Each node's sample limits lie 1000 either side of its value, so an untouched value sits
      // 1000 from both limits, outside an absolute band of 100.
      limits_.lower[NodeIndex(x, y)] = film_.At(x, y) - 1000;
      limits_.upper[NodeIndex(x, y)] = film_.At(x, y) + 1000;
    }
  film_.At(1, 2) += 950;  // 950 of 1000 towards the upper limit
  const std::vector<NodePosition> expected = {{1, 2}};
  // Only (1, 2) falls within 100: it was 1000 from its upper limit and is now 50 from it.
  EXPECT_EQ(MarginalValues(Basis(Criterion::SampleDeviation), {MarginKind::Absolute, 100}, film_), expected);
}

// The percent form names the percentage and the absolute form names the number; a margin that is
// off has no words.
TEST(MarginSettingTest, TheOperatorsWordsForTheBand) {
  EXPECT_EQ(MarginWords(*ParseMarginSetting("pct:10")), "距上限或下限不超过范围的 10%");
  EXPECT_EQ(MarginWords(*ParseMarginSetting("abs:500")), "距上限或下限不超过 500");
  EXPECT_EQ(MarginWords(MarginSetting{}), "");
}

}  // namespace
}  // namespace vn
