/*
 * Tests the sample list shown to the operator and the file operations around it. These are column
 * headings and row texts, a list of at most 32 places with a capture capacity and a restartable
 * count, and ticked rows. They also cover export with the .ini extension, deleting the work
 * folder's samples, and the exchange of the four deviation edits into DeviationSettings.
 * SampleFilesTest gives each test a temporary folder with a work subfolder; Put writes through
 * WriteFileAtomically and Text reads through ReadWholeFile.
 */
#include "samples/sample_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "samples/sample_capture.h"
#include "samples/sample_settings.h"
#include "platform/atomic_file.h"
#include "support/tester_rig.h"
#include "platform/regular_file.h"

namespace vn {
namespace {

TEST(SampleListTest, ColumnsOfTheList) {
  const char* headings[] = {"序号", "时间", "来源", "VAmax", "VAmin", "VAaver", "KEYmax", "KEYmin", "KEYaver"};
  // The first column is 50 wide and each of the other eight is 75.
  for (std::size_t c = 0; c < kSampleListColumns; ++c) {
    EXPECT_STREQ(SampleListColumns()[c].heading, headings[c]);
    EXPECT_EQ(SampleListColumns()[c].width, c == 0 ? 50 : 75);
  }
}

TEST(SampleListTest, RowTexts) {
  SampleRecord r;
  r.time = "0701102030";
  r.source = kSampleSourceAveraged;
  r.VAmax = 25000;
  r.VAmin = 21000;
  r.VAaverage = 23000;
  r.KEYmax = 0;
  r.KEYmin = 0;
  r.KEYaverage = -1;
  // The row number is padded to two characters, so 3 becomes " 3" and 31 stays whole; a KEYaverage
  // of -1 is written as it is.
  EXPECT_EQ(SampleRowTextsFor(3, r), (SampleRowTexts{" 3", "0701102030", "平均样本", "25000", "21000", "23000", "0",
                                                     "0", "-1"}));
  EXPECT_EQ(SampleRowTextsFor(31, r)[0], "31");
  EXPECT_EQ(SampleSourceText(kSampleSourceCaptured), "当前数据");
  EXPECT_EQ(SampleSourceText(kSampleSourceImported), "样本文件");
  // Source codes 0 and 9 both map to the unknown text.
  EXPECT_EQ(SampleSourceText(0), "未知样本");
  EXPECT_EQ(SampleSourceText(9), "未知样本");
}

TEST(SampleListTest, CaptureCapacityIsHeldToTheThirtyTwoPlaces) {
  // Capacity is held to 0..32: negative values give 0 and anything above 32 gives 32.
  const std::pair<std::int32_t, std::size_t> cases[] = {{0, 0}, {-3, 0}, {5, 5}, {32, 32}, {33, 32}, {1000, 32}};
  for (const auto& [capacity, expected] : cases) EXPECT_EQ(SampleList(capacity).CaptureCapacity(), expected) << capacity;
}

TEST(SampleListTest, NeverAThirtyThirdEntry) {
  SampleList list(100);
  // Add yields each new entry's place index; with capacity 100 held to 32, the 33rd Add yields
  // nothing and the count stays at 32.
  for (std::size_t i = 0; i < kSampleListPlaces; ++i) ASSERT_EQ(list.Add("p" + std::to_string(i)), i);
  EXPECT_TRUE(list.Full());
  EXPECT_FALSE(list.CaptureAllowed());
  EXPECT_FALSE(list.Add("extra"));
  EXPECT_EQ(list.entryCount(), 32u);
  EXPECT_EQ(list.Path(31), "p31");
}

TEST(SampleListTest, RestartingAtTheTopReusesTheFirstPlace) {
  SampleList list(2);
  list.Add("a");
  list.Add("b");
  EXPECT_FALSE(list.CaptureAllowed());
  // RestartAtTop resets only the count, so the next Add overwrites place 0 while place 1 still
  // holds b.
  list.RestartAtTop();
  EXPECT_EQ(list.entryCount(), 0u);
  EXPECT_EQ(list.Add("c"), 0u);
  EXPECT_EQ(list.Path(0), "c");
  EXPECT_EQ(list.Path(1), "b");
}

TEST(SampleListTest, TickedEntriesOnlyAmongTheCountedRows) {
  SampleList list(10);
  list.Add("a");
  list.Add("b");
  list.Add("c");
  // Only the three counted rows are looked at, so the tick at index 3 is ignored.
  EXPECT_EQ(list.TickedEntries({true, false, true, true}), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(list.PathsOf({0, 2}), (std::vector<std::string>{"a", "c"}));
  list.Clear();
  // Clear empties the paths as well, unlike RestartAtTop.
  EXPECT_TRUE(list.TickedEntries({true}).empty());
  EXPECT_EQ(list.Path(0), "");
}

TEST(SampleExportTest, IniIsAppendedUnlessTheNameEndsInLowerCaseIni) {
  // The check is case-sensitive and looks only at the file name: GOLD.INI and a bare ini both gain
  // .ini, and a folder ending in .ini does not count.
  const std::pair<const char*, const char*> cases[] = {
      {"/x/gold", "/x/gold.ini"}, {"/x/GOLD.INI", "/x/GOLD.INI.ini"}, {"/x/gold.ini", "/x/gold.ini"},
      {"/x/ini", "/x/ini.ini"},   {"/x.ini/a", "/x.ini/a.ini"},
  };
  for (const auto& [chosen, expected] : cases) EXPECT_EQ(SampleExportPath(chosen), expected) << chosen;
}

// A folder of its own per run, so runs from several build trees never meet.
class SampleFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name and a random number make the folder name unique, so separate runs do not share
    // files.
    root = std::filesystem::temp_directory_path() /
           ("vn4820-sample-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "work");
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // make_preferred turns the slashes of the relative part into the platform's separator, so
  // expected paths use that separator too.
  std::string Path(const std::string& relative) const {
    return (root / std::filesystem::path(relative).make_preferred()).string();
  }
  std::string WorkDirectory() const { return (root / "work").string(); }
  static std::string Text(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
  }
  // ASSERT_TRUE in a void helper ends only the helper, not the calling test.
  static void Put(const std::string& path, const std::string& bytes) { ASSERT_TRUE(WriteFileAtomically(path, bytes)); }

  std::filesystem::path root;
};

TEST_F(SampleFilesTest, ExportCopiesOverAnExistingFile) {
  Put(Path("work/s.ini"), "[Sample_Configuration]\r\nSource=1\r\n");
  Put(Path("target.ini"), "old");
  EXPECT_TRUE(ExportSampleFile(Path("work/s.ini"), Path("target.ini")).copied);
  EXPECT_EQ(Text(Path("target.ini")), "[Sample_Configuration]\r\nSource=1\r\n");
}

TEST_F(SampleFilesTest, VanishedSampleCopiesNothingAndSaysNothing) {
  // A missing source copies nothing and gives an empty message, so the operator is shown nothing.
  const SampleExportResult result = ExportSampleFile(Path("work/gone.ini"), Path("target.ini"));
  EXPECT_FALSE(result.copied);
  EXPECT_TRUE(result.message.text.empty());
  EXPECT_FALSE(std::filesystem::exists(Path("target.ini")));
}

TEST_F(SampleFilesTest, UnwritableTargetIsReported) {
  Put(Path("work/s.ini"), "x");
  const SampleExportResult result = ExportSampleFile(Path("work/s.ini"), Path("no-folder/t.ini"));
  EXPECT_FALSE(result.copied);
  EXPECT_EQ(result.message.text, Path("no-folder/t.ini") + "写入失败！");
}

TEST_F(SampleFilesTest, ClearingDeletesEveryIniFileOfTheWorkDirectoryOnly) {
  Put(Path("work/listed.ini"), "x");
  Put(Path("work/never-listed.ini"), "x");
  Put(Path("work/notes.txt"), "x");
  Put(Path("imported.ini"), "x");
  // Only the two .ini files directly in the work folder are deleted and counted, the .txt file and
  // the .ini outside stay, and a missing folder counts 0.
  EXPECT_EQ(DeleteSampleFiles(WorkDirectory()), 2u);
  EXPECT_FALSE(std::filesystem::exists(Path("work/listed.ini")));
  EXPECT_FALSE(std::filesystem::exists(Path("work/never-listed.ini")));
  EXPECT_TRUE(std::filesystem::exists(Path("work/notes.txt")));
  EXPECT_TRUE(std::filesystem::exists(Path("imported.ini")));
  EXPECT_EQ(DeleteSampleFiles(Path("missing-folder")), 0u);
}

TEST(DeviationExchangeTest, RangesOfTheFourEdits) {
  struct Case {
    DeviationEditTexts texts;
    const char* message;  // empty: all taken
  };
  // The edits are, in order, absolute negative, absolute positive, relative negative and relative
  // positive. The first is held to 0..20000 and the second takes -5. The third is read as 0..255
  // before its 0..100 check, so 256 gets the 0..255 text. The fourth is held to 0..255, and a
  // non-number gets that range text too.
  const Case cases[] = {
      {{"20000", "-5", "100", "0"}, ""},
      {{"20001", "0", "0", "0"}, "请输入一个 0 至 20000 之间的整数。"},
      {{"-1", "0", "0", "0"}, "请输入一个 0 至 20000 之间的整数。"},
      {{"a", "0", "0", "0"}, "请输入一个整数。"},
      {{"0", "1.5", "0", "0"}, "请输入一个整数。"},
      {{"0", "0", "101", "0"}, "请输入一个 0 至 100 之间的整数。"},
      {{"0", "0", "256", "0"}, "请输入一个 0 至 255 之间的整数。"},
      {{"0", "0", "0", "x"}, "请输入一个 0 至 255 之间的整数。"},
  };
  for (const Case& c : cases) {
    test::RecordingPresenter presenter;
    DeviationSettings settings;
    const auto failure = ExchangeDeviationEdits(c.texts, settings, presenter);
    EXPECT_EQ(failure ? failure->message.text : std::string(), c.message) << c.texts[0] << "," << c.texts[2];
  }
}

TEST(DeviationExchangeTest, ValuesUpToTheFailingEditAreTaken) {
  test::RecordingPresenter presenter;
  DeviationSettings settings;
  // Edits are taken in order until one fails: 300 and 400 go in, the third edit fails on 150, and
  // the fourth is never reached, so its setting stays 0 and FormatDeviationEdits shows only what
  // was taken.
  const auto failure = ExchangeDeviationEdits({"300", "400", "150", "7"}, settings, presenter);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->field, kRelativeNegativeEdit);
  EXPECT_EQ(settings.AbsoluteDeviationNegative, 300);
  EXPECT_EQ(settings.AbsoluteDeviationPositive, 400);
  EXPECT_EQ(settings.RelativeDeviationNegative, 150) << "a byte outside 0..100 is taken before its message";
  EXPECT_EQ(settings.RelativeDeviationPositive, 0);
  EXPECT_EQ(FormatDeviationEdits(settings), (DeviationEditTexts{"300", "400", "150", "0"}));
}

}  // namespace
}  // namespace vn
