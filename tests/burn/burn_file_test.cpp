#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "burn/burn_file.h"
#include "controller/burn_image.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"

namespace vn {
namespace {

// VN_TEST_DATA_DIR comes from the build; the trailing slash lets a fixture name be appended
// directly.
const std::string kXcfgDir = std::string(VN_TEST_DATA_DIR) + "/xcfg/";

// Every line, including the last, ends in CRLF, so concatenated pieces keep exact line counts:
// Lines({"a", "b"}) gives "a\r\nb\r\n", two lines.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

const std::string kComments = Lines({"[COMMENTS]", "Saved by: tester"});

// An object section of the given type and address whose data are one-byte lines.
std::string ObjectSection(int type, int address, const std::vector<int>& bytes) {
  // Each data line is "<offset> 1 DATA=<value>" with offsets 0, 1, 2 …, so the section takes
  // bytes.size() + 3 lines. Values are written unchecked, so a value above 255 gives a file the
  // parser must refuse.
  std::string text = "[OBJECT_T" + std::to_string(type) + " INSTANCE 0]\r\n";
  text += "OBJECT_ADDRESS=" + std::to_string(address) + "\r\n";
  text += "OBJECT_SIZE=" + std::to_string(bytes.size()) + "\r\n";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text += std::to_string(i) + " 1 DATA=" + std::to_string(bytes[i]) + "\r\n";
  }
  return text;
}

// The raw block starts with the address, low byte first, then the size byte, then the data. count
// must not exceed the block length, because the iterator arithmetic is not bounds-checked.
std::vector<std::uint8_t> Head(const ObjectImage& block, std::size_t count) {
  const auto bytes = block.Bytes();
  return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Only the data part, whose length follows the block's size field.
std::vector<std::uint8_t> DataOf(const ObjectImage& block) {
  return {block.Data().begin(), block.Data().end()};
}

// A default ObjectImage serves as the empty-block reference for the equality check.
bool AllZero(const ObjectImage& block) { return block == ObjectImage{}; }

// Turns a CRLF file into LF-only text, to show both line ends parse alike.
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST(BurnFileTest, ExampleFileFillsTwoBlocks) {
  BurnImage image;
  const BurnParseResult result = ParseBurnFile(kXcfgDir + "example.xcfg", image);
  ASSERT_EQ(result.outcome, BurnParseOutcome::Accepted);
  EXPECT_EQ(result.rejection, BurnRejection::None);
  EXPECT_EQ(image.SectionCount(), 2);

  const ObjectImage& first = image.Blocks()[0];
  // Address 300 is 1 * 256 + 44, so it is stored as 44, 1; then size 4 and the four data bytes.
  EXPECT_EQ(Head(first, 7), (std::vector<std::uint8_t>{44, 1, 4, 1, 2, 3, 4}));
  EXPECT_EQ(first.Address(), 300);
  EXPECT_EQ(DataOf(first), (std::vector<std::uint8_t>{1, 2, 3, 4}));

  const ObjectImage& second = image.Blocks()[1];
  // Address 304 is 1 * 256 + 48, stored as 48, 1.
  EXPECT_EQ(Head(second, 6), (std::vector<std::uint8_t>{48, 1, 3, 32, 232, 3}));
  EXPECT_EQ(second.Address(), 304);
  EXPECT_EQ(DataOf(second), (std::vector<std::uint8_t>{32, 232, 3}));

  // Bytes after the 7 used ones stay zero, and every block after the second stays empty.
  for (std::size_t i = 7; i < ObjectImage::kBlockBytes; ++i) EXPECT_EQ(first.Bytes()[i], 0) << i;
  for (std::size_t b = 2; b < BurnImage::kBlockCount; ++b) EXPECT_TRUE(AllZero(image.Blocks()[b])) << b;

  // The same file with LF line ends reads the same.
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(kXcfgDir + "example.xcfg", bytes));
  BurnImage fromLf;
  ASSERT_TRUE(ParseBurnBytes(WithoutCarriageReturns(bytes), fromLf));
  // Whole-image equality, so any difference in any block fails the check.
  EXPECT_EQ(fromLf, image);
}

// sectionCount is only checked as a real count for accepted files; it is 0 for every other case.
struct OutcomeCase {
  const char* name;
  std::string text;
  BurnParseOutcome outcome;
  BurnRejection rejection;
  int sectionCount;  // of an accepted file
};

TEST(BurnFileTest, SectionsAndTheCommentRuleDecideTheOutcome) {
  const std::string object = ObjectSection(8, 300, {1});
  // The checks run in this order. First, the first section must be [COMMENTS], or the file is
  // rejected as CommentsNotFirst. Second, the plain sections need one non-blank content line, even
  // one in a later section, or the file gets HeaderMissing even though objects follow. Last, a
  // file without object sections is rejected as NoObjects. A header with both "_T" and INSTANCE is
  // an object section; its type is the whole number after the last "_T" that digits follow, and it
  // must lie in 1..100.
  const OutcomeCase cases[] = {
      {"version section before the comment section", Lines({"[VERSION_INFO_HEADER]", "FAMILY_ID=1"}) + kComments,
       BurnParseOutcome::Rejected, BurnRejection::CommentsNotFirst, 0},
      {"comment section without a content line", Lines({"[COMMENTS]"}) + object, BurnParseOutcome::HeaderMissing,
       BurnRejection::None, 0},
      {"comment section with blank lines only", Lines({"[COMMENTS]", "", "   ", "\t"}) + object,
       BurnParseOutcome::HeaderMissing, BurnRejection::None, 0},
      {"content of a later plain section counts", Lines({"[COMMENTS]", "[VERSION_INFO_HEADER]", "VERSION=16"}) + object,
       BurnParseOutcome::Accepted, BurnRejection::None, 1},
      {"objects but no plain section", object, BurnParseOutcome::HeaderMissing, BurnRejection::None, 0},
      {"empty file", "", BurnParseOutcome::HeaderMissing, BurnRejection::None, 0},
      {"comments only, no object: nothing to burn", kComments, BurnParseOutcome::Rejected, BurnRejection::NoObjects,
       0},
      {"text before the first section ignored", "no section yet\r\nOBJECT_SIZE=9\r\n" + kComments + object,
       BurnParseOutcome::Accepted, BurnRejection::None, 1},
      {"type 0", kComments + ObjectSection(0, 300, {1}), BurnParseOutcome::Rejected, BurnRejection::TypeOutOfRange, 0},
      {"type 101 is read whole, not as 10", kComments + ObjectSection(101, 300, {1}), BurnParseOutcome::Rejected,
       BurnRejection::TypeOutOfRange, 0},
      {"type 1", kComments + ObjectSection(1, 300, {1}), BurnParseOutcome::Accepted, BurnRejection::None, 1},
      {"type 100", kComments + ObjectSection(100, 300, {1}), BurnParseOutcome::Accepted, BurnRejection::None, 1},
      {"no digits after _T", kComments + Lines({"[KEY_TIMER INSTANCE 0]", "OBJECT_ADDRESS=1", "OBJECT_SIZE=0"}),
       BurnParseOutcome::Rejected, BurnRejection::TypeOutOfRange, 0},
      {"type after a second _T", kComments + Lines({"[KEY_TIMING_T42 INSTANCE 0]", "OBJECT_ADDRESS=1", "OBJECT_SIZE=0"}),
       BurnParseOutcome::Accepted, BurnRejection::None, 1},
      {"type after the last _T that digits follow",
       kComments + Lines({"[PROC_TAP_TRACKER_T42 INSTANCE 0]", "OBJECT_ADDRESS=1", "OBJECT_SIZE=0"}),
       BurnParseOutcome::Accepted, BurnRejection::None, 1},
      // A plain section holds no object: these files have nothing to burn.
      {"_T without INSTANCE is a plain section",
       kComments + Lines({"[UNKNOWN_T8]", "OBJECT_ADDRESS=300", "OBJECT_SIZE=1", "0 1 DATA=1"}),
       BurnParseOutcome::Rejected, BurnRejection::NoObjects, 0},
      {"_T0 without INSTANCE is not type-checked", kComments + Lines({"[UNKNOWN_T0 0]", "x=1"}),
       BurnParseOutcome::Rejected, BurnRejection::NoObjects, 0},
      {"INSTANCE without _T is a plain section", kComments + Lines({"[UNKNOWN INSTANCE 0]", "OBJECT_SIZE=1"}),
       BurnParseOutcome::Rejected, BurnRejection::NoObjects, 0},
      {"bracket without closing bracket is content", Lines({"[COMMENTS"}), BurnParseOutcome::HeaderMissing,
       BurnRejection::None, 0},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    BurnImage image;
    const BurnParseResult result = ParseBurnBytes(c.text, image);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.rejection, c.rejection);
    EXPECT_EQ(image.SectionCount(), c.sectionCount);
    // Block 0 is where a first object would go, so it must still be zeroed when nothing was
    // accepted.
    if (c.sectionCount == 0) {
      EXPECT_TRUE(AllZero(image.Blocks()[0]));
    }
  }
}

struct ObjectCase {
  const char* name;
  std::string section;  // the lines after "[OBJECT_T5 INSTANCE 0]"
  std::vector<std::uint8_t> head;  // the first bytes of block 0
};

TEST(BurnFileTest, AddressSizeAndDataLinesFillTheBlock) {
  const ObjectCase cases[] = {
      {"width-2 lines store low then high byte",
       Lines({"OBJECT_ADDRESS=4660", "OBJECT_SIZE=4", "0 2 DATA=1000", "2 2 DATA=65535"}),
       {0x34, 0x12, 4, 232, 3, 255, 255}},
      {"a width-2 line ends the object exactly at its size",
       Lines({"OBJECT_ADDRESS=1", "OBJECT_SIZE=3", "0 1 DATA=5", "1 2 DATA=258"}),
       {1, 0, 3, 5, 2, 1}},
      {"largest address", Lines({"OBJECT_ADDRESS=65535", "OBJECT_SIZE=1", "0 1 DATA=255"}), {255, 255, 1, 255}},
      {"last two addresses", Lines({"OBJECT_ADDRESS=65534", "OBJECT_SIZE=2", "0 2 DATA=65535"}),
       {254, 255, 2, 255, 255}},
      {"address 0, value 0", Lines({"OBJECT_ADDRESS=0", "OBJECT_SIZE=1", "0 1 DATA=0"}), {0, 0, 1, 0}},
      {"blanks before numbers skipped", Lines({"OBJECT_ADDRESS=  300", "OBJECT_SIZE= 1", "0 1 DATA= 7"}),
       {44, 1, 1, 7}},
      {"blanks and tabs after numbers skipped", Lines({"OBJECT_ADDRESS=300 \t", "OBJECT_SIZE=1\t", "0 1 DATA=\t7 "}),
       {44, 1, 1, 7}},
      {"leading zeros", Lines({"OBJECT_ADDRESS=0300", "OBJECT_SIZE=01", "0 1 DATA=007"}), {44, 1, 1, 7}},
      {"data line without DATA word", Lines({"OBJECT_ADDRESS=2", "OBJECT_SIZE=1", "0 1=9"}), {2, 0, 1, 9}},
      {"object of size 0", Lines({"OBJECT_ADDRESS=300", "OBJECT_SIZE=0"}), {44, 1, 0}},
  };
  for (const ObjectCase& c : cases) {
    SCOPED_TRACE(c.name);
    BurnImage image;
    const BurnParseResult result = ParseBurnBytes(kComments + "[OBJECT_T5 INSTANCE 0]\r\n" + c.section, image);
    // On failure the rejection code is printed to show why the expected acceptance was refused.
    ASSERT_EQ(result.outcome, BurnParseOutcome::Accepted) << static_cast<int>(result.rejection);
    EXPECT_EQ(Head(image.Blocks()[0], c.head.size()), c.head);
    // head always covers the 3 header bytes plus every data byte, so the data length is
    // head.size() - 3; for size 0 that is 3 - 3 = 0.
    EXPECT_EQ(image.Blocks()[0].Data().size(), c.head.size() - 3);
  }
}

struct RefusalCase {
  const char* name;
  std::string text;
  BurnRejection rejection;
  std::size_t lineNumber;
};

// The file is rejected for the reason and at the line the case names, and fills no block.
void ExpectRefused(const RefusalCase& c) {
  SCOPED_TRACE(c.name);
  BurnImage image;
  const BurnParseResult result = ParseBurnBytes(c.text, image);
  EXPECT_EQ(result.outcome, BurnParseOutcome::Rejected);
  EXPECT_EQ(result.rejection, c.rejection);
  EXPECT_EQ(result.lineNumber, c.lineNumber);
  // Comparing to a default BurnImage proves that no block, count or byte survived the refusal.
  EXPECT_EQ(image, BurnImage{});
}

// Object i is one byte, value i, at address 100 + i. No two objects overlap and each takes 4
// lines, so only the count can make the file fail.
std::string ManyObjects(int count) {
  std::string text = kComments;
  for (int i = 0; i < count; ++i) text += ObjectSection(5, 100 + i, {i});
  return text;
}

// size and dataBytes may differ, which builds files whose data lines fall short of OBJECT_SIZE.
// The address is fixed at 1.
std::string ObjectOfSize(int size, int dataBytes) {
  std::string text = kComments + "[OBJECT_T5 INSTANCE 0]\r\nOBJECT_ADDRESS=1\r\n";
  text += "OBJECT_SIZE=" + std::to_string(size) + "\r\n";
  for (int i = 0; i < dataBytes; ++i) text += std::to_string(i) + " 1 DATA=" + std::to_string(i) + "\r\n";
  return text;
}

// Line 3 is the object header after the two comment lines; 4, 5, 6 … follow it.
std::string Object(std::initializer_list<std::string_view> lines) {
  return kComments + "[OBJECT_T5 INSTANCE 0]\r\n" + Lines(lines);
}

TEST(BurnFileTest, RefusesFilesThatWouldPutBytesOutsideTheirPlace) {
  const RefusalCase cases[] = {
      {"65 object sections", ManyObjects(65), BurnRejection::TooManyObjects, 3 + 64 * 4},
      {"254 data bytes", ObjectOfSize(254, 254), BurnRejection::SizeInvalid, 5},
      {"size 300 is not cut to its low byte", ObjectOfSize(300, 44), BurnRejection::SizeInvalid, 5},
      {"data lines end before the size, at the next section",
       Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=3", "0 1 DATA=1", "[VERSION_INFO_HEADER]"}),
       BurnRejection::ObjectIncomplete, 3},
      {"data lines end before the size, at the end of the file", ObjectOfSize(4, 3), BurnRejection::ObjectIncomplete,
       3},
      {"section without any line", Object({}) + ObjectSection(5, 1, {1}), BurnRejection::ObjectIncomplete, 3},
      {"size before address", Object({"OBJECT_SIZE=1", "OBJECT_ADDRESS=1"}), BurnRejection::LineOutOfOrder, 4},
      {"second address", Object({"OBJECT_ADDRESS=1", "OBJECT_ADDRESS=2"}), BurnRejection::LineOutOfOrder, 5},
      {"data before the size", Object({"OBJECT_ADDRESS=1", "0 1 DATA=1"}), BurnRejection::LineOutOfOrder, 5},
      {"data after an object of size 0", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=0", "0 1 DATA=1"}),
       BurnRejection::LineOutOfOrder, 6},
      {"gap between offsets", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=3", "0 1 DATA=1", "2 1 DATA=3"}),
       BurnRejection::OffsetMismatch, 7},
      {"offset 300 is not cut to 44", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=2", "300 1 DATA=1"}),
       BurnRejection::OffsetMismatch, 6},
      {"width-2 line past the size", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=3", "0 2 DATA=1", "2 2 DATA=1"}),
       BurnRejection::DataBeyondSize, 7},
      {"width 0", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=1", "0 0 DATA=1"}), BurnRejection::MalformedDataLine, 6},
      {"width 4", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=4", "0 4 DATA=1"}), BurnRejection::MalformedDataLine, 6},
      {"blank before = of OBJECT_ADDRESS", Object({"OBJECT_ADDRESS =1"}), BurnRejection::MalformedDataLine, 4},
      {"key in lower case", Object({"object_address=1"}), BurnRejection::MalformedDataLine, 4},
      {"line without =", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=1", "0 1 DATA 5"}),
       BurnRejection::MalformedDataLine, 6},
  };
  for (const RefusalCase& c : cases) ExpectRefused(c);
}

// Every number is the byte(s) it says or the file is refused: nothing is cut
// to its low bits, and text that is no decimal number never reads as 0.
TEST(BurnFileTest, RefusesNumbersThatAreNotTheirFieldsDecimalValue) {
  // Each bad number is reported on the line that holds it. 70000 would read as 70000 - 65536 =
  // 4464 if cut to 16 bits, and it is refused instead. Address plus size may not pass 65536: 65534
  // with size 2 is accepted above, while 65535 with size 2 fails on the size line. For width 2,
  // 513 = 2 * 256 + 1 is valid, so the fault is found on the next line.
  const RefusalCase cases[] = {
      {"DATA=abc", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=1", "0 1 DATA=abc"}), BurnRejection::DataInvalid, 6},
      {"DATA=-1", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=1", "0 1 DATA=-1"}), BurnRejection::DataInvalid, 6},
      {"DATA=+1", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=1", "0 1 DATA=+1"}), BurnRejection::DataInvalid, 6},
      {"DATA=0x10", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=1", "0 1 DATA=0x10"}), BurnRejection::DataInvalid, 6},
      {"DATA=1.5", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=1", "0 1 DATA=1.5"}), BurnRejection::DataInvalid, 6},
      {"DATA=1 2", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=1", "0 1 DATA=1 2"}), BurnRejection::DataInvalid, 6},
      {"DATA= (empty)", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=1", "0 1 DATA="}), BurnRejection::DataInvalid, 6},
      {"DATA=256 in one byte", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=1", "0 1 DATA=256"}),
       BurnRejection::DataInvalid, 6},
      {"DATA=65536 in two bytes", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=2", "0 2 DATA=65536"}),
       BurnRejection::DataInvalid, 6},
      {"DATA beyond 64 bits", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=1", "0 1 DATA=99999999999999999999999"}),
       BurnRejection::DataInvalid, 6},
      {"bad value in a later line", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=3", "0 2 DATA=513", "2 1 DATA=x"}),
       BurnRejection::DataInvalid, 7},
      {"OBJECT_ADDRESS=-300", Object({"OBJECT_ADDRESS=-300"}), BurnRejection::AddressInvalid, 4},
      {"OBJECT_ADDRESS=65536", Object({"OBJECT_ADDRESS=65536"}), BurnRejection::AddressInvalid, 4},
      {"OBJECT_ADDRESS=70000 is not cut to 4464", Object({"OBJECT_ADDRESS=70000"}), BurnRejection::AddressInvalid, 4},
      {"OBJECT_ADDRESS=0x12C", Object({"OBJECT_ADDRESS=0x12C"}), BurnRejection::AddressInvalid, 4},
      {"OBJECT_ADDRESS= (empty)", Object({"OBJECT_ADDRESS="}), BurnRejection::AddressInvalid, 4},
      {"OBJECT_SIZE=abc", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=abc"}), BurnRejection::SizeInvalid, 5},
      {"OBJECT_SIZE=-1", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=-1"}), BurnRejection::SizeInvalid, 5},
      {"OBJECT_SIZE=4x", Object({"OBJECT_ADDRESS=1", "OBJECT_SIZE=4x"}), BurnRejection::SizeInvalid, 5},
      {"object past the last address", Object({"OBJECT_ADDRESS=65535", "OBJECT_SIZE=2"}),
       BurnRejection::ObjectPastMemoryEnd, 5},
      {"large object near the end", Object({"OBJECT_ADDRESS=65500", "OBJECT_SIZE=200"}),
       BurnRejection::ObjectPastMemoryEnd, 5},
  };
  for (const RefusalCase& c : cases) ExpectRefused(c);
}

struct OverlapCase {
  const char* name;
  std::string objects;  // the object sections after the two comment lines (line 3 on)
  std::size_t lineNumber;      // the later section's header; 0 when accepted
  std::size_t overlappedLine;  // the earlier section's header
};

// ObjectSection(...) with n data bytes takes n + 3 lines.
TEST(BurnFileTest, RefusesObjectsThatShareControllerBytes) {
  const OverlapCase cases[] = {
      {"duplicate section", ObjectSection(8, 300, {1, 2}) + ObjectSection(8, 300, {1, 2}), 8, 3},
      {"second ends inside the first", ObjectSection(8, 300, {1, 2, 3, 4}) + ObjectSection(7, 298, {5, 6, 7}), 10,
       3},
      {"second starts on the first's last byte", ObjectSection(8, 300, {1, 2, 3, 4}) + ObjectSection(7, 303, {5}),
       10, 3},
      {"second inside the first", ObjectSection(8, 300, {1, 2, 3, 4}) + ObjectSection(7, 301, {5}), 10, 3},
      {"first inside the second", ObjectSection(8, 301, {1}) + ObjectSection(7, 300, {5, 6, 7}), 7, 3},
      {"third overlaps the first, not the second",
       ObjectSection(8, 300, {1, 2}) + ObjectSection(7, 310, {3}) + ObjectSection(9, 301, {4}), 12, 3},
      {"third overlaps the second, not the first",
       ObjectSection(8, 300, {1, 2}) + ObjectSection(7, 310, {3}) + ObjectSection(9, 310, {4}), 12, 8},
      {"adjacent objects", ObjectSection(8, 300, {1, 2, 3, 4}) + ObjectSection(7, 304, {5}), 0, 0},
      {"same address in reverse order, adjacent", ObjectSection(8, 304, {1}) + ObjectSection(7, 300, {1, 2, 3, 4}),
       0, 0},
      {"an empty object overlaps nothing",
       ObjectSection(8, 300, {1, 2}) + ObjectSection(7, 301, {}) + ObjectSection(9, 301, {}), 0, 0},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    BurnImage image;
    const BurnParseResult result = ParseBurnBytes(kComments + c.objects, image);
    // lineNumber 0 marks a case that must be accepted; its other fields go unchecked.
    if (c.lineNumber == 0) {
      EXPECT_EQ(result.outcome, BurnParseOutcome::Accepted) << static_cast<int>(result.rejection);
      continue;
    }
    EXPECT_EQ(result.outcome, BurnParseOutcome::Rejected);
    EXPECT_EQ(result.rejection, BurnRejection::ObjectsOverlap);
    EXPECT_EQ(result.lineNumber, c.lineNumber);
    EXPECT_EQ(result.overlappedLine, c.overlappedLine);
    EXPECT_EQ(image, BurnImage{});
  }
}

// Wherever the example file is cut before its first object section, nothing
// is accepted: there would be nothing to burn.
TEST(BurnFileTest, FileCutBeforeItsFirstObjectIsRefused) {
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(kXcfgDir + "example.xcfg", bytes));
  const std::size_t firstObject = bytes.find("[UNKNOWN_T8 INSTANCE 0]\r\n");
  ASSERT_NE(firstObject, std::string::npos);
  // A cut inside the header line itself leaves a bracket without its closing
  // bracket, which is content, not a header.
  const std::size_t headerEnd = bytes.find(']', firstObject);
  // cut runs up to the index of ']' itself, and substr(0, cut) leaves that byte out, so no prefix
  // holds a complete object header. Each prefix either fails the header rule (HeaderMissing) or
  // passes it and finds no object (NoObjects).
  for (std::size_t cut = 0; cut <= headerEnd; ++cut) {
    SCOPED_TRACE("cut after byte " + std::to_string(cut));
    BurnImage image;
    const BurnParseResult result = ParseBurnBytes(bytes.substr(0, cut), image);
    ASSERT_NE(result.outcome, BurnParseOutcome::Accepted);
    if (result.outcome == BurnParseOutcome::Rejected) EXPECT_EQ(result.rejection, BurnRejection::NoObjects);
    EXPECT_EQ(image, BurnImage{});
  }
}

TEST(BurnFileTest, FaultFixturesAreRejected) {
  struct FixtureCase {
    const char* file;
    BurnRejection rejection;
    std::size_t lineNumber;
  };
  const FixtureCase cases[] = {
      {"short_object.xcfg", BurnRejection::ObjectIncomplete, 6},
      {"data_after_object.xcfg", BurnRejection::LineOutOfOrder, 8},
      {"data_not_decimal.xcfg", BurnRejection::DataInvalid, 17},
      {"data_too_wide.xcfg", BurnRejection::DataInvalid, 23},
      {"address_out_of_range.xcfg", BurnRejection::AddressInvalid, 20},
      {"overlapping_objects.xcfg", BurnRejection::ObjectsOverlap, 19},
      {"no_objects.xcfg", BurnRejection::NoObjects, 0},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    BurnImage image;
    const BurnParseResult result = ParseBurnFile(kXcfgDir + c.file, image);
    EXPECT_EQ(result.outcome, BurnParseOutcome::Rejected);
    EXPECT_EQ(result.rejection, c.rejection);
    EXPECT_EQ(result.lineNumber, c.lineNumber);
    EXPECT_EQ(image, BurnImage{});
  }
}

TEST(BurnFileTest, FullImageAtTheLimits) {
  BurnImage image;
  // 64 one-byte sections at addresses 100..163 fill every block; block 63 holds address 100 + 63 =
  // 163 and value 63.
  ASSERT_TRUE(ParseBurnBytes(ManyObjects(64), image));
  EXPECT_EQ(image.SectionCount(), 64);
  EXPECT_EQ(image.Blocks()[63].Address(), 163);
  EXPECT_EQ(DataOf(image.Blocks()[63]), std::vector<std::uint8_t>{63});

  // Reparsing into the same image replaces it. 253 data bytes are the most allowed, and the last
  // one, value 252 at offset 252, lands at raw index 3 + 252 = 255.
  ASSERT_TRUE(ParseBurnBytes(ObjectOfSize(253, 253), image));
  const ObjectImage& block = image.Blocks()[0];
  EXPECT_EQ(block.Size(), 253);
  EXPECT_EQ(block.Data().size(), 253u);
  EXPECT_EQ(block.Bytes()[255], 252);
}

TEST(BurnFileTest, EveryParseStartsFromAnEmptyImage) {
  BurnImage image;
  // The first block gets five data bytes, so any stale byte would show in the later check of the
  // smaller file.
  ASSERT_TRUE(ParseBurnBytes(kComments + ObjectSection(5, 10, {1, 2, 3, 4, 5}) + ObjectSection(6, 20, {6, 7}) +
                                 ObjectSection(7, 30, {8}),
                             image));
  ASSERT_EQ(image.SectionCount(), 3);

  const std::string smaller = kComments + ObjectSection(9, 40, {9, 9});
  ASSERT_TRUE(ParseBurnBytes(smaller, image));
  BurnImage fresh;
  ASSERT_TRUE(ParseBurnBytes(smaller, fresh));
  EXPECT_EQ(image, fresh);
  EXPECT_EQ(image.SectionCount(), 1);
  // Address 40, size 2, data 9, 9, then zeros where the earlier five-byte object had data: the
  // block is cleared, not overwritten in place.
  EXPECT_EQ(Head(image.Blocks()[0], 8), (std::vector<std::uint8_t>{40, 0, 2, 9, 9, 0, 0, 0}));
  EXPECT_TRUE(AllZero(image.Blocks()[1]));
  EXPECT_TRUE(AllZero(image.Blocks()[2]));

  // A refused or unreadable file leaves nothing that could be burned.
  ASSERT_FALSE(ParseBurnFile(kXcfgDir + "short_object.xcfg", image));
  EXPECT_EQ(image, BurnImage{});
  ASSERT_TRUE(ParseBurnBytes(smaller, image));
  ASSERT_EQ(ParseBurnBytes(Lines({"[COMMENTS]"}), image).outcome, BurnParseOutcome::HeaderMissing);
  EXPECT_EQ(image, BurnImage{});
}

TEST(BurnFileTest, UnopenablePaths) {
  // A file that does not exist, a folder and an empty path. The image is filled from example.xcfg
  // first, so the check shows that an open failure also clears it.
  for (const std::string& path : {kXcfgDir + "no such file.xcfg", kXcfgDir, std::string()}) {
    SCOPED_TRACE(path);
    BurnImage image;
    ASSERT_TRUE(ParseBurnFile(kXcfgDir + "example.xcfg", image));
    const BurnParseResult result = ParseBurnFile(path, image);
    EXPECT_EQ(result.outcome, BurnParseOutcome::Unopenable);
    EXPECT_EQ(image, BurnImage{});
  }
}

TEST(BurnFileTest, MessagesOfTheOutcomes) {
  // Each outcome that is not accepted has its own fixed message; Accepted has an empty one.
  EXPECT_EQ(BurnParseMessage(BurnParseOutcome::Unopenable), "打开烧录文件失败！");
  EXPECT_EQ(BurnParseMessage(BurnParseOutcome::Rejected), "烧录文件不正确！");
  EXPECT_EQ(BurnParseMessage(BurnParseOutcome::HeaderMissing), "烧录文件头错误！");
  EXPECT_EQ(BurnParseMessage(BurnParseOutcome::Accepted), "");
}

TEST(BurnImageTest, WritesStayInsideTheBlocks) {
  ObjectImage block;
  // Size 254 is refused and the size stays 0; a data write needs an index below the current size.
  EXPECT_FALSE(block.SetSize(254));
  EXPECT_EQ(block.Size(), 0);
  EXPECT_FALSE(block.SetDataByte(0, 1));  // no byte below size 0
  ASSERT_TRUE(block.SetSize(253));
  EXPECT_TRUE(block.SetDataByte(252, 7));
  EXPECT_FALSE(block.SetDataByte(253, 7));
  // Data index 252 sits at raw byte 3 + 252 = 255.
  EXPECT_EQ(block.Bytes()[255], 7);

  BurnImage image;
  // AddObjectSection gives a slot until kBlockCount sections exist, then returns nullptr, and the
  // count stays at 64.
  for (std::size_t i = 0; i < BurnImage::kBlockCount; ++i) ASSERT_NE(image.AddObjectSection(), nullptr);
  EXPECT_EQ(image.AddObjectSection(), nullptr);
  EXPECT_EQ(image.SectionCount(), 64);
}

}  // namespace
}  // namespace vn
