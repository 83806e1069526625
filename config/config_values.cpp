#include "config/config_values.h"

#include <limits>

#include "platform/decimal_text.h"

namespace vn {

std::optional<std::uint32_t> ReadScalar(std::string_view value) {
  return ReadWholeDecimal(value, std::numeric_limits<std::uint32_t>::max());
}

int ReadCell(std::string_view value, std::size_t index, std::size_t count) {
  const bool last = index + 1 == count;
  const std::size_t delimiter = value.find(last ? '}' : ',', 2 * index + 1);
  if (delimiter == std::string_view::npos) return 0;
  const char cell = value[delimiter - 1];
  if (cell == '1') return 1;
  if (cell >= '2' && cell <= '9') return -1;
  return 0;
}

}  // namespace vn
