/*
 * Drives ParseConfigText and ParseConfigFile with variants of the fixture's 22 valid lines and
 * checks the status, the failing line number, the message texts and which fields of the
 * TestParameters record changed. The helpers copy ValidLines and then replace, insert, drop or cut
 * lines, so each case differs from an accepted file in one place. Join without a separator ends
 * every line with CR LF, the last included, as the size() - 2 trims show. Together the tests pin
 * the rules: lines before a failing line stay applied, while the failing line and every later line
 * are not, and a file that tests no node is refused whole.
 */
#include "config/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "config/config_lines.h"
#include "config_lines_fixture.h"

namespace vn {
namespace {

using testing::Cells;
using testing::Join;
using testing::ValidLines;

using Lines = std::vector<std::string>;

Lines With(std::size_t index, const std::string& line) {
  Lines lines = ValidLines();
  lines[index] = line;
  return lines;
}

// Inserting shifts the old line at index and every later one down, so the new text becomes file
// line index + 1 in a 23-line file; index 22 appends after the last key.
Lines Inserted(std::size_t index, const std::string& line) {
  Lines lines = ValidLines();
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), line);
  return lines;
}

Lines FirstLines(std::size_t count) {
  Lines lines = ValidLines();
  lines.resize(count);
  return lines;
}

Lines Erased(std::size_t index) {
  Lines lines = ValidLines();
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
  return lines;
}

// Sets a 1 at each listed index and 0 elsewhere; {25, 27} sets only cells 25 and 27.
ChannelFlags FlagsOf(std::initializer_list<int> ones) {
  ChannelFlags flags{};
  for (int i : ones) flags[static_cast<std::size_t>(i)] = 1;
  return flags;
}

struct ParseCase {
  const char* name;
  std::string text;
  int errorLine;  // 0: the file is accepted
};

// An errorLine of 0 expects Ok, and any other value expects LineFailed at that 1-based line. A
// trailing Ctrl-Z is accepted only after the last key, with or without its line end; the same byte
// as a line of its own inside the file fails that line.
TEST(ParseConfigTextTest, AcceptsOnlyTwentyTwoValidLines) {
  const std::string lf = Join(ValidLines(), "\n");
  const std::string crlf = Join(ValidLines());
  const ParseCase cases[] = {
      {"valid file, CR LF", crlf, 0},
      {"valid file, LF", lf, 0},
      {"no line end after line 22", crlf.substr(0, crlf.size() - 2), 0},
      {"an old editor's Ctrl-Z after the last line end", crlf + "\x1A", 0},
      {"an old editor's Ctrl-Z right after line 22", crlf.substr(0, crlf.size() - 2) + "\x1A", 0},
      {"a Ctrl-Z inside the file", Join(Inserted(4, "\x1A")), 5},
      {"empty file names line 1", "", 1},
      {"21 lines name the missing line 22", Join(Erased(21)), 22},
      {"5 lines name line 6", Join(FirstLines(5)), 6},
      {"23rd line repeating a key", Join(Inserted(22, "x_channel_valid=32\t%c")), 23},
      {"blank line after line 22", crlf + "\r\n", 23},
      {"empty line in the middle", Join(Inserted(4, "")), 5},
      {"byte-order mark before the first key", "\xEF\xBB\xBF" + crlf, 1},
      {"X count 260 is not narrowed", Join(With(0, "x_channel_valid=260\t%c")), 1},
      {"X count 0", Join(With(0, "x_channel_valid=0\t%c")), 1},
      {"X count 33", Join(With(0, "x_channel_valid=33\t%c")), 1},
      {"X count 1", Join(With(0, "x_channel_valid=1\t%c")), 0},
      {"X count with blanks and tabs around", Join(With(0, "x_channel_valid= \t32 \t%c")), 0},
      {"X count with a sign", Join(With(0, "x_channel_valid= \t+32 \t%c")), 1},
      {"X count followed by letters", Join(With(0, "x_channel_valid=32abc\t%c")), 1},
      {"X count without %: the value runs to the line end", Join(With(0, "x_channel_valid=32")), 0},
      {"X count without %, letters after it", Join(With(0, "x_channel_valid=32 X")), 1},
      {"Y count 53", Join(With(1, "y_channel_valid=53\t%c")), 2},
      {"VA minimum 15999", Join(With(2, "rawdata_va_min=15999\t%c")), 3},
      {"VA maximum equal to the minimum", Join(With(3, "rawdata_va_max=19000\t%c")), 4},
      {"VA maximum one above the minimum", Join(With(3, "rawdata_va_max=19001\t%c")), 0},
      {"VA maximum checked against the minimum in force",
       Join(With(2, "rawdata_va_min=30000\t%c")), 4},
      {"KEY maximum 40001", Join(With(5, "rawdata_key_max=40001\t%c")), 6},
      {"KEY maximum 40000", Join(With(5, "rawdata_key_max=40000\t%c")), 0},
      {"blank between key and =", Join(With(0, "x_channel_valid =32\t%c")), 1},
      {"key in other case", Join(With(0, "X_channel_valid=32\t%c")), 1},
      {"array key without its size", Join(With(6, "display_area_x=" + Cells(32, 52) + "\t%c")), 7},
      {"unknown key", Join(With(12, "test_key_number_z=0\t%c")), 13},
      {"line without =", Join(With(12, "test_key_number_x")), 13},
      {"cell 2 fails its line", Join(With(7, "display_area_y[52]={2" + Cells(51, 52).substr(2) + "\t%c")), 8},
      {"cell x fails its line", Join(With(7, "display_area_y[52]={x" + Cells(51, 52).substr(2) + "\t%c")), 8},
      {"matrix cell 9 fails its line", Join(With(21, "multikey_matrix_col7[8]={0,0,0,0,0,0,0,9}\t%c")), 22},
      {"negative key count", Join(With(12, "test_key_number_x=-1\t%c")), 13},
      {"key count 300 is above 255", Join(With(12, "test_key_number_x=300\t%c")), 13},
      {"shortened array line", Join(With(6, "display_area_x[52]={1,1}\t%c")), 7},
      {"repeated X count, no Y count", Join(With(1, "x_channel_valid=20\t%c")), 2},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestParameters parameters;
    const ConfigParseResult result = ParseConfigText(c.text, parameters);
    if (c.errorLine == 0) {
      EXPECT_EQ(result.status, ConfigParseStatus::Ok);
    } else {
      EXPECT_EQ(result.status, ConfigParseStatus::LineFailed);
      EXPECT_EQ(result.errorLine, c.errorLine);
    }
  }
}

// Files as stations keep them (GBK comments, CR LF) read to the same record
// as they always did; the file with two numbers in its X count is refused.
TEST(ParseConfigFileTest, StationFilesReadAsTheyAlwaysDid) {
  // This is the record station_keys.txt must produce: the fields it moves off the defaults, with
  // the key flags and counts it sets.
  TestParameters keys;
  keys.x_channel_valid = 24;
  keys.y_channel_valid = 40;
  keys.rawdata_va_min = 17500;
  keys.rawdata_va_max = 31000;
  keys.rawdata_key_min = 16000;
  keys.rawdata_key_max = 40000;
  keys.display_area_x = keys.test_va_area_x = FirstChannelsSet(24);
  keys.display_area_y = FirstChannelsSet(46);
  keys.test_va_area_y = FirstChannelsSet(40);
  keys.test_key_area_x = FlagsOf({25, 27});
  keys.test_key_area_y = FlagsOf({41, 43, 45});
  keys.test_key_number_x = 2;
  keys.test_key_number_y = 3;
  keys.multikey_matrix[0][0] = keys.multikey_matrix[0][2] = 1;
  keys.multikey_matrix[1][1] = keys.multikey_matrix[1][2] = 1;
  // The map is rebuilt from the matrix, as the parser does after every parse, so the expected
  // record matches the parsed one.
  keys.RebuildKeyNodeMap();
  const struct {
    const char* file;
    TestParameters expected;
    int errorLine;
  } cases[] = {
      {"station_default.txt", TestParameters{}, 0},
      {"station_keys.txt", keys, 0},
      {"x_count_two_numbers.txt", TestParameters{}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TestParameters parameters;
    parameters.x_channel_valid = 7;  // the file must set what it holds
    // The refused file must leave the preset 7 in place. An accepted file must replace it with
    // what the file holds.
    const ConfigParseResult result = ParseConfigFile(std::string(VN_TEST_DATA_DIR) + "/config/" + c.file, parameters);
    EXPECT_EQ(result.errorLine, c.errorLine);
    if (c.errorLine == 0) EXPECT_EQ(parameters, c.expected);
    else EXPECT_EQ(parameters.x_channel_valid, 7) << "the refused count is not taken";
  }
}

// Each key exactly once: a second copy of a key (which always stands where
// another key is missing) fails at the copy and names it; a short file names
// its first missing key. Nothing after the failing line is applied.
TEST(ParseConfigTextTest, EveryKeyAppearsExactlyOnce) {
  const struct {
    const char* name;
    Lines lines;
    int errorLine;
    const char* named;
  } cases[] = {
      {"VA minimum replaced by a second VA maximum", With(2, "rawdata_va_max=28000\t%c"), 4,
       "键 rawdata_va_max 重复（第 3 行已有）"},
      {"X count twice, no Y count", With(1, "x_channel_valid=20\t%c"), 2, "键 x_channel_valid 重复（第 1 行已有）"},
      {"matrix column 7 missing at the end", Erased(21), 22, "缺少键 multikey_matrix_col7[8]"},
      {"Y count missing from a short file", Erased(1), 22, "缺少键 y_channel_valid"},
      {"a surplus 23rd line", Inserted(22, "x_channel_valid=7\t%c"), 23, "文件多于 22 行"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestParameters parameters;
    const ConfigParseResult result = ParseConfigText(Join(c.lines), parameters);
    EXPECT_EQ(result.errorLine, c.errorLine);
    EXPECT_NE(result.message.text.find(c.named), std::string::npos) << result.message.text;
    EXPECT_EQ(parameters.x_channel_valid, 32) << "a line at or after the failing one was applied";
  }
}

// Key counts are taken as written, 0 to 255, even though the valid lines set no key flags at all.
TEST(ParseConfigTextTest, KeyCountsAreStoredAsWritten) {
  TestParameters parameters;
  Lines lines = With(12, "test_key_number_x=255\t%c");
  lines[13] = "test_key_number_y=5\t%c";  // not recomputed from the key flags
  ASSERT_TRUE(ParseConfigText(Join(lines), parameters).ok());
  EXPECT_EQ(parameters.test_key_number_x, 255);
  EXPECT_EQ(parameters.test_key_number_y, 5);
}

struct ScalarCase {
  std::size_t index;  // the line's place among the 22
  const char* value;  // the text between "=" and the tab
  const char* stored; // what the field then holds; nullptr: the line fails
};

// A scalar is one decimal number and nothing else, blanks and tabs around it
// allowed; anything more or less fails the line and leaves its field alone.
TEST(ParseConfigTextTest, ScalarValueIsOneWholeDecimalNumber) {
  const ScalarCase cases[] = {
      {0, "3 2", nullptr},        {0, "10.5", nullptr},      {0, "+10", nullptr},
      {0, "-0", nullptr},         {0, "0x10", nullptr},      {0, "1e1", nullptr},
      {0, "10abc", nullptr},      {0, "", nullptr},          {0, "\xEF\xBC\x91\xEF\xBC\x90", nullptr},
      {0, "99999999999", nullptr}, {0, " 10 ", "10"},        {0, "\t10\t", "10"},
      {0, "010", "10"},           {0, "32", "32"},
      {1, "52 1", nullptr},       {1, "52", "52"},
      {2, "19 000", nullptr},     {2, "19000.5", nullptr},   {2, "+19000", nullptr},
      {2, "17000", "17000"},      {3, "28000 ", "28000"},    {3, "28000,", nullptr},
      {4, "16000", "16000"},      {5, "4e4", nullptr},
      {12, "255", "255"},         {12, "256", nullptr},      {12, "0", "0"},
      {12, "", nullptr},          {12, "-0", nullptr},       {12, "2 2", nullptr},
      {13, "1.0", nullptr},       {13, "7", "7"},
  };
  // For failing cases, the field rendered by FormatConfigValue must still match its rendering in a
  // default record.
  const TestParameters defaults;
  for (const ScalarCase& c : cases) {
    const std::string key(ConfigLineFormats()[c.index].key);
    SCOPED_TRACE(key + "=" + c.value);
    TestParameters parameters;
    const ConfigParseResult result = ParseConfigText(Join(With(c.index, key + "=" + c.value + "\t%c")), parameters);
    if (c.stored == nullptr) {
      EXPECT_EQ(result.errorLine, c.index + 1);
      EXPECT_EQ(FormatConfigValue(c.index, parameters), FormatConfigValue(c.index, defaults));
    } else {
      EXPECT_TRUE(result.ok()) << int(result.errorLine);
      EXPECT_EQ(FormatConfigValue(c.index, parameters), c.stored);
    }
  }
}

struct CellCase {
  const char* name;
  std::string value;
  std::optional<ChannelFlags> expected;  // nothing: the line fails
};

// Inserts after after each comma and copies everything else, so "{1,0}" with " " becomes "{1, 0}".
std::string Spaced(const std::string& cells, const std::string& after) {
  std::string text;
  for (char c : cells) text += c == ',' ? "," + after : std::string(1, c);
  return text;
}

// An array line holds exactly its cells, each 0 or 1; blanks and tabs around
// a cell cannot shift it (a comma or a brace ends every cell), anything else
// fails the line. Cells 1 for X0-15: a blank once turned X16 into a tested
// channel, blanks after every comma tested X0-23.
TEST(ParseConfigTextTest, ArrayLineHoldsExactlyItsCells) {
  // x16 begins "{1,1,1,". The cases splice it by character offset: substr(4) starts at the comma
  // after the second cell, so "{1,x" + x16.substr(4) replaces only that cell and keeps the count
  // at 52.
  const std::string x16 = Cells(16, 52);
  const ChannelFlags first16 = FirstChannelsSet(16);
  const CellCase cases[] = {
      {"as written", x16, first16},
      {"a blank after the first comma", "{1, " + x16.substr(3), first16},
      {"a blank after every comma", Spaced(x16, " "), first16},
      {"a tab after every comma", Spaced(x16, "\t"), first16},
      {"blanks inside the braces", "{ " + x16.substr(1, x16.size() - 2) + " }", first16},
      {"51 cells", Cells(16, 51), std::nullopt},
      {"53 cells", Cells(16, 53), std::nullopt},
      {"60 cells", Cells(16, 60), std::nullopt},
      {"only two cells", "{1,1}", std::nullopt},
      {"no cells", "{}", std::nullopt},
      {"an empty cell", "{1,," + x16.substr(5), std::nullopt},
      {"a letter", "{1,x" + x16.substr(4), std::nullopt},
      {"a digit 2", "{1,2" + x16.substr(4), std::nullopt},
      {"two digits in a cell", "{1,10" + x16.substr(4), std::nullopt},
      {"a blank inside a cell", "{1,1 1" + x16.substr(6), std::nullopt},
      {"no closing brace", x16.substr(0, x16.size() - 1), std::nullopt},
      {"no braces", x16.substr(1, x16.size() - 2), std::nullopt},
      {"text after the brace", x16 + "x", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestParameters parameters;
    // The field is preset to 20 channels, so a failing line shows it left the field as it was
    // rather than clearing it.
    parameters.test_va_area_x = FirstChannelsSet(20);
    const ConfigParseResult result =
        ParseConfigText(Join(With(8, "test_va_area_x[52]=" + c.value + "\t%c")), parameters);
    if (c.expected) {
      EXPECT_TRUE(result.ok()) << result.message.text;
      EXPECT_EQ(parameters.test_va_area_x, *c.expected);
    } else {
      EXPECT_EQ(result.errorLine, 9);
      EXPECT_NE(result.message.text.find("test_va_area_x[52] 的值"), std::string::npos) << result.message.text;
      EXPECT_EQ(parameters.test_va_area_x, FirstChannelsSet(20)) << "the failing line changed its field";
    }
  }
}

// Without the "%" comment the value runs to the end of the line: the lists
// once read as all 0 and every film passed over an empty grid.
TEST(ParseConfigTextTest, LinesWithoutCommentReadToTheirEnd) {
  Lines lines = ValidLines();
  for (std::string& line : lines) line = line.substr(0, line.find('\t'));
  lines[8] = "test_va_area_x[52]=" + Cells(16, 52) + " ";
  TestParameters parameters;
  ASSERT_TRUE(ParseConfigText(Join(lines), parameters).ok());
  EXPECT_EQ(parameters.test_va_area_x, FirstChannelsSet(16));
  EXPECT_EQ(parameters.test_va_area_y, FirstChannelsSet(52));
  EXPECT_EQ(parameters.rawdata_va_min, 19000);
}

// A configuration that judges no node would pass every film: it is refused
// whole, and the record keeps what it held.
TEST(ParseConfigTextTest, ConfigurationThatTestsNoNodeIsRefused) {
  const struct {
    const char* name;
    Lines lines;
    bool refused;
  } cases[] = {
      {"VA lists all 0, no keys", [] {
         Lines l = With(8, "test_va_area_x[52]=" + Cells(0, 52) + "\t%c");
         return l;
       }(), true},
      {"VA channels only beyond the valid X channels", [] {
         // With the X count at 16, cells 16 to 31 lie beyond the valid X channels. This list
         // therefore tests no node even though it is not all 0.
         Lines l = With(0, "x_channel_valid=16\t%c");
         std::string cells = "{";
         for (int i = 0; i < 52; ++i) cells += std::string(i > 0 ? "," : "") + (i >= 16 && i < 32 ? "1" : "0");
         l[8] = "test_va_area_x[52]=" + cells + "}\t%c";
         return l;
       }(), true},
      {"VA Y list all 0", With(9, "test_va_area_y[52]=" + Cells(0, 52) + "\t%c"), true},
      {"keys only", [] {
         Lines l = With(8, "test_va_area_x[52]=" + Cells(0, 52) + "\t%c");
         l[10] = "test_key_area_x[52]=" + Cells(2, 52) + "\t%c";
         l[11] = "test_key_area_y[52]=" + Cells(1, 52) + "\t%c";
         return l;
       }(), false},
      {"one VA node", [] {
         Lines l = With(8, "test_va_area_x[52]=" + Cells(1, 52) + "\t%c");
         l[9] = "test_va_area_y[52]=" + Cells(1, 52) + "\t%c";
         return l;
       }(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestParameters parameters;
    // The valid lines set the VA minimum to 19000. Equality with before after a refusal shows that
    // even the 22 lines already read were not kept.
    parameters.rawdata_va_min = 20000;
    const TestParameters before = parameters;
    const ConfigParseResult result = ParseConfigText(Join(c.lines), parameters);
    if (!c.refused) {
      EXPECT_TRUE(result.ok()) << result.message.text;
      continue;
    }
    EXPECT_EQ(result.status, ConfigParseStatus::NoTestedNodes);
    EXPECT_EQ(result.message.text, kNoTestedNodesText);
    EXPECT_EQ(result.message.caption, "配置错误");
    EXPECT_EQ(result.logLine, "配置文件错误>_<,没有要测试的节点。");
    EXPECT_EQ(parameters, before);
  }
}

// A failing line leaves its own field as it was and every later line unread.
struct FailureCase {
  const char* name;
  std::size_t index;
  std::string line;
  // Compares only the field the case breaks, before against after.
  std::function<void(const TestParameters& before, const TestParameters& after)> check;
};

TEST(ParseConfigTextTest, FailingLineKeepsItsFieldInRange) {
  TestParameters before;
  // These are non-default values inside their ranges, so a failing line is seen to keep the preset
  // rather than fall back to a default.
  before.x_channel_valid = 20;
  before.rawdata_va_max = 27000;
  before.rawdata_key_max = 26000;
  before.test_key_number_x = 3;
  before.display_area_y = FlagsOf({1, 2});
  const FailureCase cases[] = {
      {"X count 40", 0, "x_channel_valid=40\t%c",
       [](const TestParameters& b, const TestParameters& a) { EXPECT_EQ(a.x_channel_valid, b.x_channel_valid); }},
      {"VA maximum 40001", 3, "rawdata_va_max=40001\t%c",
       [](const TestParameters& b, const TestParameters& a) { EXPECT_EQ(a.rawdata_va_max, b.rawdata_va_max); }},
      {"KEY maximum below the minimum", 5, "rawdata_key_max=100\t%c",
       [](const TestParameters& b, const TestParameters& a) { EXPECT_EQ(a.rawdata_key_max, b.rawdata_key_max); }},
      {"negative key count", 12, "test_key_number_x=-3\t%c",
       [](const TestParameters& b, const TestParameters& a) { EXPECT_EQ(a.test_key_number_x, b.test_key_number_x); }},
      {"array with a cell 2", 7, "display_area_y[52]={0,2" + Cells(52, 52).substr(4) + "\t%c",
       [](const TestParameters& b, const TestParameters& a) { EXPECT_EQ(a.display_area_y, b.display_area_y); }},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Lines lines = With(c.index, c.line);
    lines[21] = "multikey_matrix_col7[8]={1,1,1,1,1,1,1,1}\t%c";  // after every failing line
    TestParameters parameters = before;
    const ConfigParseResult result = ParseConfigText(Join(lines), parameters);
    EXPECT_EQ(result.errorLine, c.index + 1);
    c.check(before, parameters);
    EXPECT_EQ(parameters.multikey_matrix[7][0], 0) << "a line after the failing one was applied";
  }
}

TEST(ParseConfigTextTest, LinesBeforeTheFailingLineStayInForce) {
  TestParameters parameters;
  Lines lines = With(0, "x_channel_valid=12\t%c");
  lines[4] = "rawdata_key_min=99999\t%c";
  lines[5] = "rawdata_key_max=30000\t%c";
  EXPECT_EQ(ParseConfigText(Join(lines), parameters).errorLine, 5);
  EXPECT_EQ(parameters.x_channel_valid, 12);
  EXPECT_EQ(parameters.rawdata_key_min, 19000);
  EXPECT_EQ(parameters.rawdata_key_max, 28000);
}

TEST(ParseConfigTextTest, LowerLimitNeverEndsAtOrAboveItsUpperLimit) {
  struct Case {
    const char* name;
    Lines lines;
    int errorLine;
  } cases[] = {
      // The lower limit is read after its upper limit and passes its own rule.
      {"VA minimum after the maximum", [] {
         Lines l = ValidLines();
         std::swap(l[2], l[3]);
         l[3] = "rawdata_va_min=29000\t%c";
         return l;
       }(), 4},
      {"key minimum repeated above the maximum", [] {
         Lines l = ValidLines();
         l[6] = "rawdata_key_min=29000\t%c";
         return l;
       }(), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestParameters parameters;
    EXPECT_EQ(ParseConfigText(Join(c.lines), parameters).errorLine, c.errorLine);
    EXPECT_LT(parameters.rawdata_va_min, parameters.rawdata_va_max);
    EXPECT_LT(parameters.rawdata_key_min, parameters.rawdata_key_max);
  }
}

// The 23rd line fails as surplus, and its X count of 7 is not applied, so the count stays at 32.
TEST(ParseConfigTextTest, SurplusLineIsNotApplied) {
  TestParameters parameters;
  Lines lines = ValidLines();
  lines.push_back("x_channel_valid=7\t%c");
  EXPECT_EQ(ParseConfigText(Join(lines), parameters).errorLine, 23);
  EXPECT_EQ(parameters.x_channel_valid, 32);
}

TEST(ParseConfigTextTest, KeyNodeMapFollowsTheMatrixAfterEveryParse) {
  {
    SCOPED_TRACE("failure at line 22 after column 1 was read");
    TestParameters parameters;
    Lines lines = With(15, "multikey_matrix_col1[8]={0,1,0,0,0,0,0,1}\t%c");
    lines[21] = "multikey_matrix_col7[8]={3,0,0,0,0,0,0,0}\t%c";
    EXPECT_EQ(ParseConfigText(Join(lines), parameters).errorLine, 22);
    EXPECT_EQ(parameters.key_node_map[1][1], 1);
    EXPECT_EQ(parameters.key_node_map[7][1], 1);
    EXPECT_EQ(parameters.key_node_map[1][7], 0);
  }
  {
    SCOPED_TRACE("failure at line 1 with a stale map");
    TestParameters parameters;
    parameters.multikey_matrix[2][3] = 1;
    EXPECT_EQ(ParseConfigText("bad\r\n", parameters).errorLine, 1);
    EXPECT_EQ(parameters.key_node_map[3][2], 1);
    EXPECT_EQ(parameters.key_node_map[2][3], 0);
  }
}

TEST(ParseConfigTextTest, FailedLineCarriesTheTextsThatNameIt) {
  TestParameters parameters;
  const ConfigParseResult result = ParseConfigText(Join(Erased(21)), parameters);
  EXPECT_EQ(result.logLine, "配置文件错误>_<,位置在第22行。");
  EXPECT_EQ(result.message.text, "配置文件错误，位置在第22行：缺少键 multikey_matrix_col7[8]");
  EXPECT_EQ(result.message.caption, "配置错误");
  EXPECT_EQ(result.message.icon, MessageIcon::Stop);
}

TEST(DescribeImportFailureTest, NumberIsRightAlignedInTwoCharacters) {
  const ImportFailureTexts texts = DescribeImportFailure(5);
  EXPECT_EQ(texts.logLine, "配置文件错误>_<,位置在第 5行。");
  EXPECT_EQ(texts.message.text, "配置文件错误，位置在第 5行");
}

TEST(ParseConfigFileTest, UnreadableFileChangesNothing) {
  // The folder is never created, so opening fails before anything is read.
  const std::string path =
      (std::filesystem::temp_directory_path() / "vn4820-no-such-dir" / "missing.txt").string();
  TestParameters parameters;
  parameters.x_channel_valid = 7;
  parameters.multikey_matrix[1][0] = 1;  // a stale map stays stale: nothing is touched
  const TestParameters before = parameters;
  const ConfigParseResult result = ParseConfigFile(path, parameters);
  EXPECT_EQ(result.status, ConfigParseStatus::OpenFailed);
  // The message quotes the path exactly as passed, followed by a blank before the closing quote,
  // and has an empty caption.
  EXPECT_EQ(result.message.text, "step2:打开文件 \"" + path + " \"失败！");
  EXPECT_EQ(result.message.caption, "");
  EXPECT_EQ(parameters, before);
}

}  // namespace
}  // namespace vn
