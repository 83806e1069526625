/*
 * Converts between UTF-16 bytes in either byte order and UTF-8. Utf16ToUtf8 reads two-byte units
 * with UnitAt, joins surrogate pairs and encodes each code point with AppendUtf8; Utf8ToUtf16
 * first passes the text through ValidUtf8, so DecodeUtf8 only sees well-formed sequences, and
 * writes units with AppendUnit.
 */
#include "platform/utf16_text.h"

#include "platform/valid_utf8.h"

namespace vn {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

char16_t UnitAt(std::string_view bytes, std::size_t i, Utf16Order order) {
  const auto first = static_cast<unsigned char>(bytes[i]);
  const auto second = static_cast<unsigned char>(bytes[i + 1]);
  // Little-endian puts the low byte first: bytes 3D D8 read as 0xD83D.
  return static_cast<char16_t>(order == Utf16Order::LittleEndian ? first | (second << 8) : (first << 8) | second);
}

void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

void AppendUnit(std::string& out, char16_t unit, Utf16Order order) {
  const auto high = static_cast<char>(unit >> 8);
  const auto low = static_cast<char>(unit & 0xFF);
  out += order == Utf16Order::LittleEndian ? low : high;
  out += order == Utf16Order::LittleEndian ? high : low;
}

// The code point at the start of valid UTF-8 text and its length in bytes.
char32_t DecodeUtf8(std::string_view text, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[0]);
  length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t point = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return point;
}

}  // namespace

std::string Utf16ToUtf8(std::string_view bytes, Utf16Order order) {
  std::string out;
  out.reserve(bytes.size());
  // The condition i + 1 < size drops an odd last byte.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = UnitAt(bytes, i, order);
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    // i + 3 < size makes sure both bytes of the following unit are present.
    if (high && i + 3 < bytes.size()) {
      const char16_t next = UnitAt(bytes, i + 2, order);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        // D83D with DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (next - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A high surrogate with no low one after it, or a lone low one, becomes U+FFFD.
    AppendUtf8(out, high || low ? kReplacement : unit);
  }
  return out;
}

std::string Utf8ToUtf16(std::string_view text, Utf16Order order) {
  // A NUL in the input also comes out as U+FFFD, since ValidUtf8 replaces it.
  const std::string valid = ValidUtf8(text);
  std::string out;
  out.reserve(valid.size() * 2);
  for (std::string_view rest = valid; !rest.empty();) {
    std::size_t length = 0;
    const char32_t point = DecodeUtf8(rest, length);
    rest.remove_prefix(length);
    if (point < 0x10000) {
      AppendUnit(out, static_cast<char16_t>(point), order);
    } else {
      // For U+1F600, 0xF600 >> 10 = 0x3D gives D83D, and 0xF600 & 0x3FF = 0x200 gives DE00.
      AppendUnit(out, static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)), order);
      AppendUnit(out, static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)), order);
    }
  }
  return out;
}

}  // namespace vn
