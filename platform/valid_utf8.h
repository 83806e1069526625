// Text made valid UTF-8 for a receiver that refuses anything else (the line
// server's text columns): every byte that does not begin a well-formed UTF-8
// sequence (overlong forms, surrogates and code points above U+10FFFF
// included), and every NUL, becomes U+FFFD; valid text is unchanged.
#pragma once

#include <string>
#include <string_view>

namespace vn {

std::string ValidUtf8(std::string_view text);

// True when every byte belongs to a well-formed UTF-8 sequence (NUL included
// as itself).
bool IsValidUtf8(std::string_view text);

}  // namespace vn
