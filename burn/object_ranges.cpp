/*
 * Checks each new object range against every earlier one by a linear scan, keeping only ranges
 * that were taken.
 */
#include "burn/object_ranges.h"

namespace vn {

std::optional<std::size_t> ObjectRanges::Take(std::uint16_t address, std::uint8_t size, std::size_t headerLine) {
  if (size == 0) return std::nullopt;
  const Range range{address, std::uint32_t{address} + size, headerLine};
  for (const Range& earlier : ranges_) {
    // Half-open ranges: [10,20) and [19,25) overlap, while [20,25) does not.
    if (range.begin < earlier.end && earlier.begin < range.end) return earlier.headerLine;
  }
  ranges_.push_back(range);
  return std::nullopt;
}

}  // namespace vn
