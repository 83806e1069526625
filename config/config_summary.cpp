/*
 * Builds the summary lines from the record. Run prints one channel or a range; ChannelRanges joins
 * the runs of set cells below the valid count. CountNodesIn asks ClassifyNode about each node
 * inside the valid channels.
 */
#include "config/config_summary.h"

namespace vn {

namespace {

std::string Run(std::size_t first, std::size_t last) {
  // Run(3, 3) gives "3"; Run(0, 15) gives "0-15".
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

std::string Axes(const ChannelFlags& x, const ChannelFlags& y, const TestParameters& p) {
  return "X " + ChannelRanges(x, p.x_channel_valid) + ", Y " + ChannelRanges(y, p.y_channel_valid);
}

std::string Region(const char* name, const ChannelFlags& x, const ChannelFlags& y, const TestParameters& p,
                   NodeArea area, std::uint16_t lower, std::uint16_t upper) {
  return std::string(name) + ": " + Axes(x, y, p) + " (" + std::to_string(CountNodesIn(p, area)) +
         " nodes), limits " + std::to_string(lower) + ".." + std::to_string(upper);
}

}  // namespace

std::size_t CountNodesIn(const TestParameters& p, NodeArea area) {
  // With 32 by 52 valid channels this makes 1664 ClassifyNode calls.
  std::size_t count = 0;
  for (std::uint8_t x = 0; x < p.x_channel_valid; ++x)
    for (std::uint8_t y = 0; y < p.y_channel_valid; ++y) count += ClassifyNode(p, x, y) == area ? 1 : 0;
  return count;
}

std::string ChannelRanges(const ChannelFlags& flags, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < flags.size(); ++i) {
    if (flags[i] == 0) continue;
    std::size_t last = i;
    while (last + 1 < count && last + 1 < flags.size() && flags[last + 1] != 0) ++last;
    text += (text.empty() ? "" : ",") + Run(i, last);
    i = last;
  }
  return text.empty() ? "none" : text;
}

std::vector<std::string> DescribeTestedRegions(const TestParameters& p) {
  return {
      "channels: X " + Run(0, p.x_channel_valid - 1u) + ", Y " + Run(0, p.y_channel_valid - 1u),
      "display: " + Axes(p.display_area_x, p.display_area_y, p),
      Region("VA", p.test_va_area_x, p.test_va_area_y, p, NodeArea::Visible, p.rawdata_va_min, p.rawdata_va_max),
      Region("KEY", p.test_key_area_x, p.test_key_area_y, p, NodeArea::Key, p.rawdata_key_min, p.rawdata_key_max),
  };
}

}  // namespace vn
