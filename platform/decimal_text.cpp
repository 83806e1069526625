/*
 * Parses a trimmed plain decimal into a uint32_t capped at a caller's limit.
 */
#include "platform/decimal_text.h"

#include <charconv>
#include <system_error>

namespace vn {

namespace {

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::uint32_t> ReadWholeDecimal(std::string_view text, std::uint32_t largest) {
  const std::string_view digits = TrimBlanks(text);
  // Only a digit may start the number: no sign, no blank inside.
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  std::uint32_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // A stop short of the end rejects trailing text such as "12a"; a value above the uint32_t range
  // fails from_chars. Example: " 42\t" with largest 40 trims to "42", parses as 42, then fails the
  // limit.
  if (error != std::errc{} || stop != end || value > largest) return std::nullopt;
  return value;
}

}  // namespace vn
