// Text made valid UTF-8: good text unchanged, each bad byte one U+FFFD.
#include <gtest/gtest.h>

#include "platform/valid_utf8.h"

namespace vn {
namespace {

TEST(ValidUtf8Test, BadBytesBecomeReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"SN-0042", "SN-0042"},
      {"测试站", "测试站"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},               // U+1F600, four bytes
      {"\xB2\xE2\xCA\xD4", r + r + r + r},                      // GBK "测试"
      {std::string("a\0b", 3), "a" + r + "b"},                   // NUL
      {"\xC0\xAF", r + r},                                       // overlong "/"
      {"\xE0\x80\xAF", r + r + r},                               // overlong in three bytes
      {"\xED\xA0\x80", r + r + r},                               // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},                       // above U+10FFFF
      {"\xE6\xB5", r + r},                                       // cut short at the end
      {"\xE6\xB5" "A", r + r + "A"},                             // cut short before ASCII
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ValidUtf8(text), expected) << testing::PrintToString(text);
}

}  // namespace
}  // namespace vn
