#include "platform/profile_value.h"

#include <limits>

#include "platform/profile_line.h"

namespace vn {

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The value of c as a digit of the base, or -1.
int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'z') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// "0x", "0o" or "0b" chooses the base, when a digit of that base follows.
int TakeBase(std::string_view& text) {
  if (text.size() < 3 || text[0] != '0') return 10;
  const int base = text[1] == 'x' ? 16 : text[1] == 'o' ? 8 : text[1] == 'b' ? 2 : 10;
  if (base == 10 || DigitValue(text[2], base) < 0) return 10;
  text.remove_prefix(2);
  return base;
}

}  // namespace

std::string_view StripProfileQuotes(std::string_view value) {
  if (value.size() < 2) return value;
  const char first = value.front();
  if ((first == '"' || first == '\'') && value.back() == first) return value.substr(1, value.size() - 2);
  return value;
}

std::string CutToProfileLimit(std::string_view value) {
  if (value.size() <= kProfileValueMaxLength) return std::string(value);
  std::size_t end = kProfileValueMaxLength;
  // value[end] is the first byte left out; when it continues a character, the
  // character's earlier bytes go as well.
  while (end > 0 && IsUtf8Continuation(value[end])) --end;
  return std::string(value.substr(0, end));
}

std::int32_t LeadingProfileInteger(std::string_view text) {
  text = TrimProfileBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Accumulate the magnitude with a bound one past the largest positive value,
  // so the most negative number still fits.
  const std::int64_t bound = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
  const int base = TakeBase(text);
  std::int64_t magnitude = 0;
  for (std::size_t i = 0; i < text.size() && DigitValue(text[i], base) >= 0; ++i) {
    magnitude = magnitude * base + DigitValue(text[i], base);
    if (magnitude > bound) magnitude = bound;
  }
  if (negative) return static_cast<std::int32_t>(-magnitude);
  if (magnitude == bound) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(magnitude);
}

std::string_view WithoutTrailingSpaces(std::string_view text) {
  while (text.size() > 1 && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace vn
