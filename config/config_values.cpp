/*
 * Parses the value text after "=". Scalars go through ReadWholeDecimal with a 32-bit ceiling;
 * brace lists are read cell by cell and copied into the caller's cells only after the whole list
 * has matched.
 */
#include "config/config_values.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/decimal_text.h"

namespace vn {

std::string_view TrimBlanksAndTabs(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Text made only of blanks and tabs, or empty text, gives an empty view.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<std::uint32_t> ReadScalar(std::string_view value) {
  return ReadWholeDecimal(value, std::numeric_limits<std::uint32_t>::max());
}

bool ReadCellList(std::string_view value, std::span<std::uint8_t> cells) {
  if (value.size() < 2 || value.front() != '{' || value.back() != '}') return false;
  std::string_view rest = value.substr(1, value.size() - 2);
  std::vector<std::uint8_t> read;
  // The loop stops one cell past the expected count, so a list that is too long fails the size
  // check without being read to its end. For two cells, "{0, 1}" reads 0, then 1.
  while (read.size() <= cells.size()) {
    const std::size_t comma = rest.find(',');
    const std::string_view cell = TrimBlanksAndTabs(rest.substr(0, comma));
    if (cell != "0" && cell != "1") return false;
    read.push_back(cell == "1" ? 1 : 0);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (read.size() != cells.size()) return false;
  std::copy(read.begin(), read.end(), cells.begin());
  return true;
}

}  // namespace vn
