// The profile (INI) layer against the system's own private-profile functions:
// every case applies the same operations to two copies of one file, once with
// GetPrivateProfileStringA / GetPrivateProfileIntA / WritePrivateProfileStringA
// and once with ReadProfileString / ReadProfileInt / WriteProfileString, and
// compares every read and the bytes the file ends with. A case that differs on
// purpose says how, and why, in its row.
#include <gtest/gtest.h>
#include <windows.h>
// windows.h names the system's WriteProfileString as a macro; ours is a function.
#undef WriteProfileString

#include <filesystem>
#include <optional>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "platform/native_path.h"
#include "platform/paths.h"
#include "platform/profile_file.h"
#include "platform/regular_file.h"

namespace vn {
namespace {

namespace fs = std::filesystem;

// Each kind of step maps to one system call in WithSystem and one layer call in WithLayer.
enum class Op { ReadString, ReadInt, Write };

struct Step {
  Op op;
  std::string section;
  std::string key;
  std::string text;  // the default of a ReadString, the value of a Write
  int number = 0;    // the default of a ReadInt
};

// The "(default)" fallback lets a missing key be told apart from a key whose value is empty.
Step Read(std::string section, std::string key, std::string fallback = "(default)") {
  return {Op::ReadString, std::move(section), std::move(key), std::move(fallback)};
}
// -77 holds no value any case's file contains, so a fallback read is visible in the outcome.
Step ReadInt(std::string section, std::string key, int fallback = -77) {
  return {Op::ReadInt, std::move(section), std::move(key), {}, fallback};
}
Step Write(std::string section, std::string key, std::string value) {
  return {Op::Write, std::move(section), std::move(key), std::move(value)};
}

// Where the layer differs on purpose: what it gives instead, and why.
struct Deliberate {
  std::string why;
  // Each step indexes Outcome::reads, which has one entry per step, writes included.
  std::vector<std::pair<std::size_t, std::string>> reads;  // step, what the layer reads there
  // When unset, the layer's file must end with the same bytes as the system's.
  std::optional<std::string> bytes;                        // what the layer's file ends with
};

struct Case {
  const char* name;
  std::string file;  // the bytes the file starts with; empty: no file
  std::vector<Step> steps;
  // With no Deliberate, every read and the final bytes must match the system exactly.
  std::optional<Deliberate> deliberate = std::nullopt;
};

// The system's own files are rebuilt from what it parsed: blank lines go,
// names and values are written its way. Windows itself keeps the other lines
// of a file as they stand (the system's conformance tests show the bytes
// before the first section kept, where Wine loses them), and so does the layer.
Deliberate KeepsLines(std::string bytes) {
  // Overrides only the final bytes, so the reads must still match the system's.
  return {"the other lines of the file stay as they stand", {}, std::move(bytes)};
}

// What one implementation said and left behind.
struct Outcome {
  // Each step adds one entry: the text read, the integer in decimal, or "written" or "refused" for
  // a write.
  std::vector<std::string> reads;
  std::string bytes;
};

// Each byte outside printable ASCII becomes \xNN, so a failing comparison shows control characters
// and GBK bytes. A backslash is escaped as well, so a literal backslash in the text cannot pass
// for an escape: a 0x01 byte prints as \x01, and a real backslash prints as \x5C.
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

class ProfileDifferentialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // The random suffix keeps the folders of separate runs apart.
    folder_ = JoinPath(TemporaryDirectory(), "vn_profile_diff_" + std::to_string(random()));
    ASSERT_TRUE(EnsureDirectory(folder_));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(NativePath(folder_), ignored);
  }

  // An empty c.file writes nothing, so the "missing file" and "new file" cases start with no file
  // at all. The "wb" mode keeps CR and LF bytes exactly as the case gives them.
  std::string Prepared(const std::string& name, const Case& c) const {
    const std::string path = JoinPath(folder_, name);
    if (!c.file.empty()) {
      std::FILE* file = OpenFile(path, "wb");
      std::fwrite(c.file.data(), 1, c.file.size(), file);
      std::fclose(file);
    }
    return path;
  }

  static std::string Bytes(const std::string& path) {
    const FileReadResult read = ReadRegularFile(path, kProfileFileLimit);
    // A missing file compares as "(no file)", so a case that never creates its file expects the
    // same text from both sides.
    return read ? read.bytes : std::string("(no file)");
  }

  Outcome WithSystem(const Case& c, int index) const {
    // Each case and each side gets its own file name, so neither side's writes, nor an earlier
    // case's file, affect what the other sees.
    const std::string path = Prepared("system" + std::to_string(index) + ".ini", c);
    Outcome outcome;
    for (const Step& s : c.steps) {
      switch (s.op) {
        case Op::ReadString: {
          char buffer[512] = {};
          // The call copies at most 511 bytes plus the terminator into the 512-byte buffer and
          // returns the count copied. That count is the limit the long-value cases run into.
          const DWORD n = GetPrivateProfileStringA(s.section.c_str(), s.key.c_str(), s.text.c_str(), buffer,
                                                   sizeof buffer, path.c_str());
          outcome.reads.push_back(std::string(buffer, n));
          break;
        }
        case Op::ReadInt:
          outcome.reads.push_back(std::to_string(
              static_cast<int>(GetPrivateProfileIntA(s.section.c_str(), s.key.c_str(), s.number, path.c_str()))));
          break;
        case Op::Write:
          outcome.reads.push_back(
              WritePrivateProfileStringA(s.section.c_str(), s.key.c_str(), s.text.c_str(), path.c_str()) ? "written"
                                                                                                          : "refused");
          break;
      }
    }
    // This comes before Bytes, so the bytes compared are what the system has put on disk.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());  // flush the system's cache
    outcome.bytes = Bytes(path);
    return outcome;
  }

  Outcome WithLayer(const Case& c, int index) const {
    const std::string path = Prepared("layer" + std::to_string(index) + ".ini", c);
    Outcome outcome;
    for (const Step& s : c.steps) {
      switch (s.op) {
        case Op::ReadString:
          // The layer takes the UTF-8 path and the same fallback text the system call is given.
          outcome.reads.push_back(ReadProfileString(path, s.section, s.key, s.text));
          break;
        case Op::ReadInt:
          outcome.reads.push_back(std::to_string(ReadProfileInt(path, s.section, s.key, s.number)));
          break;
        case Op::Write:
          outcome.reads.push_back(WriteProfileString(path, s.section, s.key, s.text) ? "written" : "refused");
          break;
      }
    }
    // The layer is given no flush call before its file is read, so its bytes must already be on
    // disk when the last step returns.
    outcome.bytes = Bytes(path);
    return outcome;
  }

  std::string folder_;
};

std::vector<Case> Cases() {
  // At 600 bytes the value is longer than the system's 512-byte read buffer can return, so the
  // system cuts it.
  const std::string longValue(600, 'v');
  // 510 ASCII bytes, then a two-byte GBK character across the 511-byte limit.
  const std::string gbkAcrossLimit = std::string(510, 'a') + "\xB2\xE2" + "tail";
  // Each row gives a name, the starting bytes, the steps and an optional Deliberate. For example,
  // "integer out of range" expects 2147483647, -2147483648 and 2147483647 at steps 0, 1 and 2 in
  // place of the system's results.
  return {
      {"plain key", "[s]\r\nk=v\r\n", {Read("s", "k"), ReadInt("s", "k")}},
      {"names match in any letter case", "[Sect]\r\nKey=1\r\n", {Read("SECT", "KEY"), Read("sect", "key")}},
      {"blanks around names and values", "  [ s ]  \r\n  k  =  v w  \r\n", {Read("s", "k"), Read(" s ", " k ")}},
      {"tabs around names and values", "[s]\r\n\tk\t=\tv\t\r\n", {Read("s", "k")}},
      {"double quotes", "[s]\r\nk=\"v w\"\r\n", {Read("s", "k")}},
      {"single quotes", "[s]\r\nk='v w'\r\n", {Read("s", "k")}},
      {"unmatched quote", "[s]\r\nk=\"v w\r\n", {Read("s", "k")}},
      {"missing key and section", "[s]\r\nk=v\r\n", {Read("s", "x"), Read("t", "k"), ReadInt("s", "x", 9)}},
      {"default with blanks", "[s]\r\n", {Read("s", "x", "  d  "), Read("s", "x", "d\t"), Read("s", "x", "  ")}},
      {"missing file", "", {Read("s", "k"), ReadInt("s", "k", 5)}},
      {"first of two keys", "[s]\r\nk=1\r\nk=2\r\n", {Read("s", "k")}},
      {"first of two sections", "[s]\r\nk=1\r\n[s]\r\nk=2\r\nj=3\r\n", {Read("s", "k"), Read("s", "j")}},
      {"line without equals", "[s]\r\nk\r\nj=1\r\n", {Read("s", "k"), Read("s", "j")}},
      {"comment line", "[s]\r\n;k=1\r\nk=2\r\n", {Read("s", "k"), Read("s", ";k")},
       Deliberate{"a line starting with ; is a comment; no name the tester reads or writes starts with ;",
                  {{1, "(default)"}}}},
      {"text after the header", "[s] ; note\r\nk=1\r\n", {Read("s", "k")}},
      {"header with a closing bracket inside", "[a]b]\r\nk=1\r\n", {Read("a]b", "k"), Read("a", "k")}},
      {"header without closing bracket", "[s\r\nk=1\r\n", {Read("s", "k")}},
      {"GBK trail byte 0x5D in a header", "[\xCE\x5D]\r\nk=1\r\n", {Read("\xCE\x5D", "k"), Read("\xCE", "k")}},
      {"LF line ends", "[s]\nk=v\nj=w\n", {Read("s", "k"), Read("s", "j")}},
      {"CR line ends", "[s]\rk=v\rj=w\r", {Read("s", "k"), Read("s", "j")}},
      {"trailing control characters", "[s]\r\nk=v\x01\x02\r\nj=w\x0B\x0C\r\n", {Read("s", "k"), Read("s", "j")}},
      {"equals in the value", "[s]\r\nk=a=b\r\n", {Read("s", "k")}},
      {"key with a blank inside", "[s]\r\nmy key=1\r\n", {Read("s", "my key")}},
      {"line starting with equals", "[s]\r\n=1\r\nk=2\r\n", {Read("s", ""), Read("s", "k")},
       Deliberate{"an empty key name is never read, and refused for writing", {{0, "(default)"}}}},
      {"integers", "[s]\r\na=12abc\r\nb=-5\r\nc=+7\r\nd=0x10\r\ne= 42 \r\nf=abc\r\n",
       {ReadInt("s", "a"), ReadInt("s", "b"), ReadInt("s", "c"), ReadInt("s", "d"), ReadInt("s", "e"),
        ReadInt("s", "f")}},
      {"integer out of range", "[s]\r\na=99999999999\r\nb=-99999999999\r\nc=4294967295\r\n",
       {ReadInt("s", "a"), ReadInt("s", "b"), ReadInt("s", "c")},
       Deliberate{"a number beyond 32 bits is held at its bound instead of wrapping round to an unrelated one",
                  {{0, "2147483647"}, {1, "-2147483648"}, {2, "2147483647"}}}},
      {"empty value as integer", "[s]\r\nk=\r\nj= \r\n", {ReadInt("s", "k", 9), ReadInt("s", "j", 9)}},
      {"quoted integer", "[s]\r\nk=\"12\"\r\nj=\"\"\r\n", {ReadInt("s", "k"), ReadInt("s", "j", 9)}},
      {"integer prefixes", "[s]\r\na=0X1f\r\nb=-0x10\r\nc=0b101\r\nd=0o17\r\ne=017\r\nf=0x\r\ng=0xZ\r\n",
       {ReadInt("s", "a"), ReadInt("s", "b"), ReadInt("s", "c"), ReadInt("s", "d"), ReadInt("s", "e"),
        ReadInt("s", "f"), ReadInt("s", "g")}},
      {"long value", "[s]\r\nk=" + longValue + "\r\n", {Read("s", "k")}},
      {"GBK character across the value limit", "[s]\r\nk=" + gbkAcrossLimit + "\r\n", {Read("s", "k")},
       Deliberate{"text is UTF-8 inside the program: a value that is not UTF-8 is read as GBK, and the GBK "
                  "character the cut at 511 bytes splits is left out",
                  {{0, std::string(510, 'a')}}}},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF[s]\r\nk=v\r\n", {Read("s", "k"), Write("s", "j", "w")}},
      {"replace a key in place", "[s]\r\n  k = old \r\nj=1\r\n", {Write("s", "k", "new"), Read("s", "k")}},
      {"replace a key in a later section", "[a]\r\nk=1\r\n\r\n[b]\r\nk=2\r\n", {Write("b", "k", "3")},
       KeepsLines("[a]\r\nk=1\r\n\r\n[b]\r\nk=3\r\n")},
      {"new key after the last key", "[s]\r\nk=1\r\n\r\n;end\r\n[t]\r\n", {Write("s", "j", "2")},
       KeepsLines("[s]\r\nk=1\r\nj=2\r\n\r\n;end\r\n[t]\r\n")},
      {"new key in an empty section", "[s]\r\n[t]\r\nk=1\r\n", {Write("s", "j", "2")}},
      {"new section at the end", "[s]\r\nk=1\r\n", {Write("t", "j", "2")}},
      {"new file", "", {Write("s", "k", "v"), Write("s", "j", "w"), Write("t", "k", "x")}},
      {"file without a last line end", "[s]\r\nk=1", {Write("s", "j", "2")}},
      {"file of LF line ends", "[s]\nk=1\n", {Write("s", "k", "2")}},
      {"value with blanks and quotes", "[s]\r\n",
       {Write("s", "k", "  v  "), Read("s", "k"), Write("s", "j", "\"q\""), Read("s", "j")},
       Deliberate{"a value is written as given; it reads back the same", {}, "[s]\r\nk=  v  \r\nj=\"q\"\r\n"}},
      {"names with blanks", "[s]\r\n", {Write(" s ", " k ", "v"), Read("s", "k")},
       Deliberate{"names are written without their blanks; they read back the same", {}, "[s]\r\nk=v\r\n"}},
      {"write keeps comments and blank lines", "; head\r\n\r\n[s]\r\n; note\r\nk=1\r\n\r\n[t]\r\nj=2\r\n",
       {Write("s", "k", "3"), Write("t", "i", "4")},
       KeepsLines("; head\r\n\r\n[s]\r\n; note\r\nk=3\r\n\r\n[t]\r\nj=2\r\ni=4\r\n")},
      {"write keeps other lines", "[s]\r\nno equals here\r\nk=1\r\n", {Write("s", "k", "2")}},
      {"write in a file with a duplicate section", "[s]\r\nk=1\r\n[s]\r\nj=2\r\n", {Write("s", "j", "3")}},
      {"write a key whose line has blanks in front", "[s]\r\n   k=1\r\n", {Write("s", "k", "2")}},
      {"write into a CR-only file", "[s]\rk=1\r", {Write("s", "j", "2"), Read("s", "k")}},
      {"write a GBK value", "[s]\r\n", {Write("s", "k", "\xB2\xE2\xCA\xD4"), Read("s", "k")},
       Deliberate{"a value that is not UTF-8 is read as GBK: the program gets the same text as UTF-8",
                  {{1, "\xE6\xB5\x8B\xE8\xAF\x95"}}}},
      {"write an empty value", "[s]\r\nk=1\r\n", {Write("s", "k", ""), Read("s", "k"), ReadInt("s", "k", 9)}},
  };
}

// What the layer must give: the system's outcome, except where the case differs on purpose.
Outcome Expected(const Case& c, Outcome system) {
  // A case with no deliberate difference expects the system's outcome unchanged.
  if (!c.deliberate) return system;
  // The indexes count every step. In "comment line", step 1 is Read("s", ";k"), and its system
  // result is replaced by "(default)".
  for (const auto& [step, read] : c.deliberate->reads) system.reads[step] = read;
  // When a Deliberate carries no bytes, the system's final bytes stay the expectation.
  if (c.deliberate->bytes) system.bytes = *c.deliberate->bytes;
  return system;
}

TEST_F(ProfileDifferentialTest, EveryReadAndTheFinalBytesMatchTheSystemFunctions) {
  // The system's A functions read bytes in the active code page, so the printed page shows under
  // which one the GBK cases ran.
  std::cout << "code page " << GetACP() << "\n";
  const std::vector<Case> cases = Cases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // Both sides get the same index, so each pair of files is prepared from one case.
    const Outcome system = WithSystem(c, static_cast<int>(i));
    const Outcome layer = WithLayer(c, static_cast<int>(i));
    const Outcome expected = Expected(c, system);
    // A failed count ends the test here, because indexing expected.reads below would otherwise run
    // past layer.reads.
    ASSERT_EQ(layer.reads.size(), expected.reads.size());
    for (std::size_t r = 0; r < expected.reads.size(); ++r)
      EXPECT_EQ(Printable(layer.reads[r]), Printable(expected.reads[r])) << "step " << r;
    EXPECT_EQ(Printable(layer.bytes), Printable(expected.bytes)) << "final bytes";
    // A note is printed only when a deliberate case really differs from the system; if it matches,
    // nothing is printed.
    if (c.deliberate && (layer.reads != system.reads || layer.bytes != system.bytes)) {
      std::cout << "differs on purpose: " << c.name << " (" << c.deliberate->why << ")\n";
    }
  }
  // The count printed at the end confirms that every row was run.
  std::cout << cases.size() << " cases compared\n";
}

}  // namespace
}  // namespace vn
