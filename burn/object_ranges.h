// The stretches of controller memory that the object sections of a file fill,
// kept so that no two sections write the same byte: a later section would
// silently replace what an earlier one burned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vn {

class ObjectRanges {
 public:
  // Takes the bytes address .. address + size - 1 of the section whose header
  // is on `headerLine`. When an earlier section has a byte among them, returns
  // that section's header line and takes nothing. An object of size 0 fills
  // no byte and overlaps nothing.
  std::optional<std::size_t> Take(std::uint16_t address, std::uint8_t size, std::size_t headerLine);

 private:
  struct Range {
    std::uint32_t begin;  // first address
    std::uint32_t end;    // one past the last address
    std::size_t headerLine;
  };
  std::vector<Range> ranges_;
};

}  // namespace vn
