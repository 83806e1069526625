/*
 * Checks two text summaries. ChannelRanges turns a per-channel flag array into runs of set
 * channels below a count. DescribeTestedRegions gives one line per region of a TestParameters
 * record. Each case builds its flags with FirstChannelsSet or the local Set helper and compares
 * the exact text, so separators and the "none" case are fixed too.
 */
#include "config/config_summary.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// Sets a 1 at each listed index and leaves every other channel at 0. Indexes are not
// range-checked, so each one must fit the array.
ChannelFlags Set(std::initializer_list<int> channels) {
  ChannelFlags flags{};
  for (int c : channels) flags[static_cast<std::size_t>(c)] = 1;
  return flags;
}

TEST(ChannelRangesTest, ListsRunsOfSetChannelsBelowTheCount) {
  const struct {
    const char* name;
    ChannelFlags flags;
    std::size_t count;
    const char* expected;
  } cases[] = {
      {"none set", {}, 32, "none"},
      {"one run", FirstChannelsSet(16), 32, "0-15"},
      {"single channels and a run", Set({0, 2, 3, 4, 9}), 32, "0,2-4,9"},
      {"cut at the count", FirstChannelsSet(52), 32, "0-31"},
      {"only beyond the count", Set({40, 41}), 32, "none"},
      {"last channel of the axis", Set({50, 51}), 52, "50-51"},
  };
  // SCOPED_TRACE adds the case name to any failure, so a failing row of the table can be told
  // apart from the others.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChannelRanges(c.flags, c.count), c.expected);
  }
}

// What `config check` prints: an engineer sees the tested channels, the
// judged nodes and the limits of each region.
TEST(DescribeTestedRegionsTest, OneLinePerRegion) {
  TestParameters p;
  p.x_channel_valid = 24;
  p.y_channel_valid = 40;
  p.rawdata_va_min = 17500;
  p.rawdata_va_max = 31000;
  p.display_area_x = FirstChannelsSet(24);
  p.test_va_area_x = FirstChannelsSet(16);
  p.test_va_area_y = FirstChannelsSet(30);
  p.test_key_area_x = Set({20, 22});
  p.test_key_area_y = Set({35, 36, 37});
  // The node counts are products of the set channels per axis: VA has 16 X by 30 Y, giving 480,
  // and KEY has 2 X by 3 Y, giving 6. The KEY limits are not set above, so the expected line shows
  // what the record starts with.
  const std::vector<std::string> expected = {
      "channels: X 0-23, Y 0-39",
      "display: X 0-23, Y 0-39",
      "VA: X 0-15, Y 0-29 (480 nodes), limits 17500..31000",
      "KEY: X 20,22, Y 35-37 (6 nodes), limits 19000..28000",
  };
  EXPECT_EQ(DescribeTestedRegions(p), expected);
}

}  // namespace
}  // namespace vn
