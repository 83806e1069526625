/*
 * Rewrites text for a terminal: it is first made valid UTF-8, then each control character is
 * replaced by its code and every other byte is copied as it is.
 */
#include "platform/terminal_text.h"

#include <cstdio>

#include "platform/valid_utf8.h"

namespace vn {

namespace {

// The length of the control character at text's start (1 for C0 and DEL,
// 2 for C1 in UTF-8), 0 for anything else.
std::size_t ControlLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x20 || lead == 0x7F) return 1;
  if (lead == 0xC2 && text.size() > 1) {
    const auto next = static_cast<unsigned char>(text[1]);
    // 0xC2 followed by 0x80 to 0x9F is the UTF-8 form of U+0080 to U+009F.
    if (next >= 0x80 && next <= 0x9F) return 2;
  }
  return 0;
}

std::string ControlCode(std::string_view control) {
  char code[8];
  if (control.size() == 1)
    std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(control[0]));
  else
    std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned char>(control[1]));
  return code;
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
  // ValidUtf8 turns a NUL into U+FFFD, so no "\x00" appears in the output.
  const std::string valid = ValidUtf8(text);
  std::string_view rest = valid;
  std::string out;
  out.reserve(valid.size());
  while (!rest.empty()) {
    const std::size_t control = ControlLength(rest);
    const std::size_t length = control == 0 ? 1 : control;
    out += control == 0 ? std::string(rest.substr(0, 1)) : ControlCode(rest.substr(0, control));
    rest.remove_prefix(length);
  }
  return out;
}

bool HoldsControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (ControlLength(text.substr(i)) != 0) return true;
  return false;
}

}  // namespace vn
