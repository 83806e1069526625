// Text from files and records made safe for a terminal: a control character
// (C0, DEL or C1, an escape sequence's start among them) is shown as its
// code, "\x1B" or "\u009B", and never reaches the terminal raw, where it
// could clear the screen or retitle the window; invalid UTF-8 becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace vn {

std::string TerminalSafe(std::string_view text);

// Whether text holds a control character (C0, DEL or C1).
bool HoldsControlCharacter(std::string_view text);

}  // namespace vn
