#include "platform/profile_line.h"

#include <utility>

#include "platform/gbk.h"
#include "platform/valid_utf8.h"

namespace vn {

namespace {

// White space as the system's profile functions trim it: a value ending in a
// vertical tab, a form feed or the Ctrl-Z an old editor left reads without it.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == '\x1A';
}

// A value that is not UTF-8 was stored by an old station in GBK.
std::string AsUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  return GbkToUtf8(text).value_or(std::string(text));
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "[name]" with optional blanks before "[" and inside the brackets. The name
// ends at the last "]" of the line, as the system reads it: a "]" inside the
// name (also the second byte of a GBK character, 0x5D) stays part of it, and
// text after the last "]" is ignored.
bool ParseSectionHeader(std::string_view trimmed, ProfileLine& line) {
  if (trimmed.empty() || trimmed.front() != '[') return false;
  const std::size_t close = trimmed.rfind(']');
  if (close == std::string_view::npos) return false;
  line.kind = ProfileLineKind::Section;
  line.name = std::string(TrimProfileBlanks(trimmed.substr(1, close - 1)));
  return true;
}

// "key=value"; a line whose first visible character is ";" is a comment, and
// a line without a name before "=" is not a key.
bool ParseKeyLine(std::string_view trimmed, ProfileLine& line) {
  if (trimmed.empty() || trimmed.front() == ';') return false;
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view name = TrimProfileBlanks(trimmed.substr(0, equals));
  if (name.empty()) return false;
  line.kind = ProfileLineKind::Key;
  line.name = std::string(name);
  line.value = AsUtf8(TrimProfileBlanks(trimmed.substr(equals + 1)));
  return true;
}

}  // namespace

std::string_view TrimProfileBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool ProfileNamesEqual(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (FoldAscii(left[i]) != FoldAscii(right[i])) return false;
  }
  return true;
}

ProfileLine ClassifyProfileLine(std::string text) {
  ProfileLine line;
  const std::string_view trimmed = TrimProfileBlanks(text);
  if (!ParseSectionHeader(trimmed, line)) ParseKeyLine(trimmed, line);
  line.text = std::move(text);
  return line;
}

}  // namespace vn
