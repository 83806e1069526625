// UTF-8 <-> UTF-16 for the Windows API's wide functions. Text that is not
// valid UTF-8 (or UTF-16) converts with the replacement character instead of
// failing, so a path or message always reaches its reader.
#pragma once

#include <string>
#include <string_view>

namespace vn {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace vn
