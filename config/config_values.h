// Reading and writing the values of the configuration text file: decimal
// scalars and brace-enclosed arrays of one-character 0/1 cells.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vn {

// The text without the blanks and tabs at either end.
std::string_view TrimBlanksAndTabs(std::string_view text);

// A scalar value is one plain decimal number and nothing else: "3 2",
// "10.5", "+10", "-1", "0x20" and an empty value are no numbers. Nothing then,
// and nothing for a number beyond 32 bits; the line's own range rule decides
// the rest.
std::optional<std::uint32_t> ReadScalar(std::string_view value);

// The cells of an array value: "{", exactly `cells.size()` cells separated
// by ",", then "}". A cell is "0" or "1"; blanks and tabs around a cell are
// allowed (a comma or a brace always ends it, so they cannot shift one).
// False, and `cells` untouched, for anything else: a cell missing or too
// many, an empty cell, any other character.
bool ReadCellList(std::string_view value, std::span<std::uint8_t> cells);

template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> ReadCells(std::string_view value) {
  std::array<std::uint8_t, N> cells{};
  if (!ReadCellList(value, cells)) return std::nullopt;
  return cells;
}

// "{" + the first `count` cells as "1"/"0" joined by "," + "}"; cells past
// `meaningful` are written as "0".
template <std::size_t N>
std::string FormatCells(const std::array<std::uint8_t, N>& cells, std::size_t meaningful = N) {
  std::string text = "{";
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) text += ',';
    text += (i < meaningful && cells[i] != 0) ? '1' : '0';
  }
  text += '}';
  return text;
}

}  // namespace vn
