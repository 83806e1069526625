// Reading a number that a text file gives as the whole of a value.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vn {

// The value of a text that is one plain decimal number: digits only, with
// blanks and tabs allowed around them. A sign, a decimal point, a radix
// prefix, a second number or any other character makes it no number.
// Nothing when the text is no number or its value is above `largest`.
std::optional<std::uint32_t> ReadWholeDecimal(std::string_view text, std::uint32_t largest);

}  // namespace vn
