// UTF-16 text as an editor saves it ("Unicode" is UTF-16 little-endian with a
// byte-order mark), turned into the program's UTF-8 and back.
#pragma once

#include <string>
#include <string_view>

namespace vn {

enum class Utf16Order { LittleEndian, BigEndian };

// The bytes (without their byte-order mark) as UTF-8. An odd last byte is
// dropped; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, Utf16Order order);

// UTF-8 text as UTF-16 bytes, without a byte-order mark. Bytes that are not
// UTF-8 become U+FFFD.
std::string Utf8ToUtf16(std::string_view text, Utf16Order order);

}  // namespace vn
