// How a profile file's bytes are read: the encodings editors save in, GBK
// values of old stations, and the Ctrl-Z old editors leave at the end.
#include <gtest/gtest.h>

#include "platform/gbk.h"
#include "platform/profile_document.h"

namespace vn {
namespace {

// ASCII text as UTF-16 with its mark, as an editor's "Unicode" saves it.
std::string Utf16(std::string_view ascii, bool littleEndian = true) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : ascii) bytes += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  return bytes;
}

std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8).value_or(""); }

struct EncodingCase {
  const char* name;
  std::string bytes;
  const char* key;
  std::string expected;
};

TEST(ProfileEncodingTest, ReadsTheTextAsItWasSaved) {
  const std::string margin = "[Station]\r\nMargin=pct:10\r\nReferenceSample=D:\\ref.ini\r\n";
  const EncodingCase cases[] = {
      {"plain UTF-8", margin, "Margin", "pct:10"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + margin, "Margin", "pct:10"},
      {"UTF-16 little-endian with its mark", Utf16(margin), "Margin", "pct:10"},
      {"UTF-16 big-endian with its mark", Utf16(margin, false), "ReferenceSample", "D:\\ref.ini"},
      {"UTF-16 Chinese value", "\xFF\xFE" + Utf16("[Station]\r\nReferenceSample=").substr(2) + "\x37\x68\x2C\x67",
       "ReferenceSample", "样本"},
      {"GBK value of an old station", "[Station]\r\nReferenceSample=" + Gbk("D:\\样本\\参考.ini") + "\r\n",
       "ReferenceSample", "D:\\样本\\参考.ini"},
      {"UTF-8 value stays UTF-8", "[Station]\r\nReferenceSample=D:\\样本.ini\r\n", "ReferenceSample", "D:\\样本.ini"},
      {"bytes neither UTF-8 nor GBK stay as they are", "[Station]\r\nReferenceSample=a\xFF" "b\r\n",
       "ReferenceSample", "a\xFF" "b"},
      {"Ctrl-Z after the last value", "[Station]\r\nMargin=pct:10\x1A", "Margin", "pct:10"},
      {"Ctrl-Z on a line of its own", margin + "\x1A", "Margin", "pct:10"},
  };
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProfileDocument::FromText(c.bytes).ReadString("Station", c.key), c.expected);
  }
  EXPECT_EQ(ProfileDocument::FromText("[A]\r\nn=12\x1A\x1A").ReadInt("A", "n", 5), 12);
}

// A written file keeps its encoding and every line it did not change:
// UTF-16 stays UTF-16, a GBK line keeps its bytes, and what the program
// wrote itself reads back byte for byte.
TEST(ProfileEncodingTest, WritingKeepsTheEncodingAndTheOtherLines) {
  const std::string gbkLine = "ReferenceSample=" + Gbk("D:\\样本.ini");
  const struct {
    const char* name;
    std::string before;
    std::string after;  // once Margin=abs:300 is written
  } cases[] = {
      {"UTF-16 little-endian", Utf16("[Station]\r\nMargin=off\r\n"), Utf16("[Station]\r\nMargin=abs:300\r\n")},
      {"UTF-16 big-endian", Utf16("[Station]\r\nX=1\r\n", false), Utf16("[Station]\r\nX=1\r\nMargin=abs:300\r\n", false)},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[Station]\r\n", "\xEF\xBB\xBF[Station]\r\nMargin=abs:300\r\n"},
      {"a GBK line", "[Station]\r\n" + gbkLine + "\r\nMargin=off\r\n", "[Station]\r\n" + gbkLine + "\r\nMargin=abs:300\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileDocument document = ProfileDocument::FromText(c.before);
    EXPECT_EQ(document.ToText(), c.before) << "read and saved unchanged";
    ASSERT_TRUE(document.WriteString("Station", "Margin", "abs:300"));
    EXPECT_EQ(document.ToText(), c.after);
  }
}

}  // namespace
}  // namespace vn
