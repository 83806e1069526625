/*
 * Covers writing sample files. WriteSampleFile builds the configuration section and one row per Y
 * channel from a TestParameters and a SampleValues, names the file after the time stamp in the
 * work folder, and fills a SampleRecord with the statistics it wrote. ExampleParameters and
 * ExampleValues give a four by three grid whose expected text is ExampleFile. Both the
 * empty-template path and the captured-state path are checked against it. Other tests pin down row
 * tokens, the area statistics, merging into a template, file names within one second, a failing
 * folder and stamp padding.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "samples/sample_file.h"
#include "samples/sample_statistics.h"
#include "sample_test_folder.h"

namespace vn {
namespace {

using test::CrLf;

constexpr SampleTime kWritten{2024, 3, 5, 7, 8, 9};

// 4 X by 3 Y channels, all displayed; VA over X 0..2 and Y 0..1; no key area.
TestParameters ExampleParameters() {
  TestParameters p;
  p.x_channel_valid = 4;
  p.y_channel_valid = 3;
  p.display_area_x = FirstChannelsSet(4);
  p.display_area_y = FirstChannelsSet(3);
  p.test_va_area_x = FirstChannelsSet(3);
  p.test_va_area_y = FirstChannelsSet(2);
  p.test_key_area_x = {};
  p.test_key_area_y = {};
  return p;
}

// The six VA nodes alternate between 16000 and 40000, so the VA minimum is 16000, the maximum
// 40000 and the average 168000 / 6 = 28000.
SampleValues ExampleValues() {
  SampleValues v;
  const std::int32_t rows[2][3] = {{16000, 40000, 16000}, {40000, 16000, 40000}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) v.At(x, y) = rows[y][x];
  v.At(3, 0) = 777;  // outside the test areas: written as 0
  return v;
}

// Flag text for the first set channels, in the form FlagListText writes.
std::string Flags(std::size_t set) { return FlagListText(FirstChannelsSet(set)); }

// X 3 is displayed but outside both areas, so each row ends in a padded 0, and Y2 lies outside the
// VA rows and is all zeros; Source=1 is how kSampleSourceCaptured appears in the file.
std::string ExampleFile(const std::string& time) {
  return CrLf({"[Sample_Configuration]", "Time=" + time, "Source=1", "x_channel_valid=4", "y_channel_valid=3",
               "display_area_x=" + Flags(4), "display_area_y=" + Flags(3), "test_va_area_x=" + Flags(3),
               "test_va_area_y=" + Flags(2), "test_key_area_x=" + Flags(0), "test_key_area_y=" + Flags(0),
               "VAaverage=28000", "VAmax=40000", "VAmin=16000", "KEYaverage=0", "KEYmax=0", "KEYmin=0",
               "[Sample_Context]", "Y0=16000,40000,16000,    0,", "Y1=40000,16000,40000,    0,",
               "Y2=    0,    0,    0,    0,"});
}

class SampleFileWriterTest : public test::SampleFolderTest {
 protected:
  SampleWriteResult WriteExample() {
    return WriteSampleFile(Folders(), ExampleParameters(), ExampleValues(), kSampleSourceCaptured, kWritten);
  }
};

TEST_F(SampleFileWriterTest, ExampleFileFromAnEmptyTemplate) {
  struct Case {
    const char* name;
    bool templateExists;
  };
  // A missing template and an empty one must give the same file; the work folder is rebuilt for
  // each case so the name never needs a suffix.
  const Case cases[] = {{"template missing", false}, {"template empty", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(WorkDirectory());
    std::filesystem::create_directories(WorkDirectory());
    if (c.templateExists) Put(Path("Config/SampleTemplate.ini"), "");

    const SampleWriteResult result = WriteExample();
    ASSERT_TRUE(result.ok()) << result.message.text;
    EXPECT_EQ(result.record.path, Path("work/20240305070809.ini"));
    // The header time is the stamp without the year.
    EXPECT_EQ(Text(result.record.path), ExampleFile("0305070809"));
    EXPECT_EQ(result.record.time, "0305070809");
    EXPECT_EQ(result.record.source, kSampleSourceCaptured);
    EXPECT_EQ(result.record.VAmax, 40000u);
    EXPECT_EQ(result.record.VAmin, 16000u);
    EXPECT_EQ(result.record.VAaverage, 28000);
  }
}

TEST_F(SampleFileWriterTest, TemplateKeysKeepTheirPlaceAndOtherLinesStay) {
  // The template has keys in both sections, a comment, a blank line and a foreign section, to show
  // which parts are kept and where new keys go.
  Put(Path("Config/SampleTemplate.ini"),
      CrLf({"; golden sample", "[Sample_Configuration]", "Source=9", "Operator=line 2", "VAmin=1", "",
            "[Sample_Context]", "Y1=old", "; rows follow", "[Notes]", "kept=yes"}));
  const SampleWriteResult result = WriteExample();
  ASSERT_TRUE(result.ok());
  // Source and VAmin are rewritten where they stood and Operator is kept; the remaining keys
  // follow the section's last key, ahead of its closing blank line. In the rows section Y1 is
  // replaced in place, Y0 and Y2 follow it before the comment, and [Notes] is kept whole.
  EXPECT_EQ(Text(result.record.path),
            CrLf({"; golden sample", "[Sample_Configuration]", "Source=1", "Operator=line 2", "VAmin=16000",
                  "Time=0305070809", "x_channel_valid=4", "y_channel_valid=3", "display_area_x=" + Flags(4),
                  "display_area_y=" + Flags(3), "test_va_area_x=" + Flags(3), "test_va_area_y=" + Flags(2),
                  "test_key_area_x=" + Flags(0), "test_key_area_y=" + Flags(0), "VAaverage=28000", "VAmax=40000",
                  "KEYaverage=0", "KEYmax=0", "KEYmin=0", "", "[Sample_Context]", "Y1=40000,16000,40000,    0,",
                  "Y0=16000,40000,16000,    0,", "Y2=    0,    0,    0,    0,", "; rows follow", "[Notes]",
                  "kept=yes"}));
}

TEST(SampleRowTextTest, TokensFollowTheNodeClasses) {
  // Six X by four Y channels with X 2 and Y 2 hidden; rows 0 and 2 are VA rows and rows 1 and 3
  // are key rows, and display_area_y carries a fifth flag beyond y_channel_valid.
  TestParameters p;
  p.x_channel_valid = 6;
  p.y_channel_valid = 4;
  p.display_area_x = {1, 1, 0, 1, 1, 1};
  p.display_area_y = {1, 1, 0, 1, 1};
  p.test_va_area_x = {1, 1, 1, 0, 0, 0};
  p.test_va_area_y = {1, 0, 1, 0};
  p.test_key_area_x = {0, 0, 0, 0, 1, 1};
  p.test_key_area_y = {0, 1, 0, 1};
  SampleValues v;
  // X 2's 999 must vanish with its hidden column, and row 1's key values 123456 and -12345 are
  // wider than five characters.
  const std::int32_t row0[6] = {5, 12345, 999, 8, 9, 10};
  const std::int32_t row1[6] = {1, 2, 3, 4, 123456, -12345};
  for (int x = 0; x < 6; ++x) {
    v.At(x, 0) = row0[x];
    v.At(x, 1) = row1[x];
    v.At(x, 2) = 3;
    v.At(x, 3) = 30000;
  }
  struct Case {
    const char* name;
    std::size_t y;
    std::string row;
  };
  const Case cases[] = {
      // X 2 is not displayed; X 3..5 are outside both areas on this row.
      {"VA row, small values right-aligned", 0, "    5,12345,    0,    0,    0,"},
      // X 0..1 are outside VA here (Y 1 not in VA); X 4..5 are keys.
      {"key row, long values whole", 1, "    0,    0,    0,123456,-12345,"},
      {"Y channel not displayed", 2, ""},
      {"key row beyond the VA", 3, "    0,    0,    0,30000,30000,"},
      {"Y channel beyond the channels in use", 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A tested node's value is right-aligned to five characters and any other node gives a padded
    // 0, each token ending in a comma; a hidden column has no token, and a hidden or unused Y
    // channel gives an empty row.
    EXPECT_EQ(SampleRowText(p, v, c.y), c.row);
  }
}

TEST_F(SampleFileWriterTest, StatisticsWithoutKeyOrVaNodes) {
  // Clearing test_va_area_x leaves no VA node, and the key area becomes X 1 and X 2 on Y 0.
  TestParameters noVa = ExampleParameters();
  noVa.test_va_area_x = {};
  noVa.test_key_area_x = {0, 1, 1};
  noVa.test_key_area_y = {1};
  SampleValues keyValues = ExampleValues();
  // Key values 101 and 100 give a maximum of 101, a minimum of 100 and an average of 201 / 2 cut
  // to 100.
  keyValues.At(1, 0) = 101;
  keyValues.At(2, 0) = 100;
  struct Case {
    const char* name;
    TestParameters parameters;
    SampleValues values;
    AreaStatistics expected;
    std::vector<std::string> keys;
  };
  // With no VA node, VAmin is expected as 0xFFFFFF and written as 16777215, while VAmax and
  // VAaverage are 0.
  const Case cases[] = {
      {"no KEY node", ExampleParameters(), ExampleValues(), {0, 0, 0, 16000, 40000, 28000},
       {"VAaverage=28000", "VAmax=40000", "VAmin=16000", "KEYaverage=0", "KEYmax=0", "KEYmin=0"}},
      {"no VA node", noVa, keyValues, {100, 101, 100, 0xFFFFFF, 0, 0},
       {"VAaverage=0", "VAmax=0", "VAmin=16777215", "KEYaverage=100", "KEYmax=101", "KEYmin=100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ComputeAreaStatistics(c.parameters, c.values), c.expected);
    const SampleWriteResult result =
        WriteSampleFile(Folders(), c.parameters, c.values, kSampleSourceAveraged, kWritten);
    ASSERT_TRUE(result.ok());
    const std::string text = Text(result.record.path);
    for (const std::string& key : c.keys) EXPECT_NE(text.find("\r\n" + key + "\r\n"), std::string::npos) << key;
    // Both cases are written as averaged samples, which appear in the file as Source=3.
    EXPECT_NE(text.find("\r\nSource=3\r\n"), std::string::npos);
  }
}

TEST_F(SampleFileWriterTest, StatisticsCountOnlyDisplayNodes) {
  TestParameters p = ExampleParameters();
  p.display_area_x[1] = 0;  // hides the 40000 of row 0 and the 16000 of row 1
  SampleValues values = ExampleValues();
  values.At(2, 1) = 40001;
  const AreaStatistics s = ComputeAreaStatistics(p, values);
  EXPECT_EQ(s.VAmin, 16000u);
  EXPECT_EQ(s.VAmax, 40001u);
  EXPECT_EQ(s.VAaverage, 28000) << "(16000 + 16000 + 40000 + 40001) / 4 truncated";
}

TEST_F(SampleFileWriterTest, SamplesOfTheSameSecondGetTheirOwnFiles) {
  // Three writes in the same second: the first takes the plain stamp and the later ones -2 and -3,
  // whatever their source or values. A write one second later takes the plain name of its own
  // stamp.
  const SampleWriteResult first = WriteExample();
  const SampleWriteResult second =
      WriteSampleFile(Folders(), ExampleParameters(), SampleValues{}, kSampleSourceAveraged, kWritten);
  const SampleWriteResult third = WriteExample();
  SampleTime nextSecond = kWritten;
  nextSecond.second = 10;
  const SampleWriteResult later =
      WriteSampleFile(Folders(), ExampleParameters(), ExampleValues(), kSampleSourceCaptured, nextSecond);
  ASSERT_TRUE(first.ok() && second.ok() && third.ok() && later.ok());
  EXPECT_EQ(first.record.path, Path("work/20240305070809.ini"));
  EXPECT_EQ(second.record.path, Path("work/20240305070809-2.ini"));
  EXPECT_EQ(third.record.path, Path("work/20240305070809-3.ini"));
  EXPECT_EQ(later.record.path, Path("work/20240305070810.ini"));
  EXPECT_EQ(Text(first.record.path), ExampleFile("0305070809")) << "the first sample is not replaced";
  EXPECT_NE(Text(second.record.path).find("Source=3"), std::string::npos);
}

TEST_F(SampleFileWriterTest, UnwritableWorkDirectoryIsReported) {
  SampleFolders folders = Folders();
  // The work folder does not exist, so the write fails with SaveFailed yet still reports the path
  // it tried, and no file appears.
  folders.sampleWorkDirectory = Path("no-such-folder");
  const SampleWriteResult result =
      WriteSampleFile(folders, ExampleParameters(), ExampleValues(), kSampleSourceCaptured, kWritten);
  EXPECT_EQ(result.status, SampleWriteStatus::SaveFailed);
  EXPECT_EQ(result.record.path, Path("no-such-folder/20240305070809.ini"));
  EXPECT_EQ(result.message.text, result.record.path + "写入失败！");
  EXPECT_FALSE(std::filesystem::exists(result.record.path));
}

TEST(SampleTimeTest, StampsAreZeroPadded) {
  // The year is padded to four digits and every other field to two, and SampleTimeValue drops the
  // year.
  const SampleTime time{987, 1, 2, 0, 4, 59};
  EXPECT_EQ(SampleFileStamp(time), "09870102000459");
  EXPECT_EQ(SampleTimeValue(time), "0102000459");
}

TEST_F(SampleFileWriterTest, CapturedAndAverageSamplesTakeTheStateFolders) {
  MainWindowState state;
  state.appDirectory = AppDirectory();
  state.sampleWorkDirectory = WorkDirectory();
  state.testParameters = ExampleParameters();
  const SampleValues values = ExampleValues();
  // Only X 0..2 are copied into the 16-bit measured matrix; X 3 stays 0, which still matches the
  // example because X 3 is written as 0 anyway.
  for (int i = 0; i < 3; ++i)
    for (int y = 0; y < 3; ++y) state.run.measuredValues.At(i, y) = static_cast<std::uint16_t>(values.At(i, y));
  const SampleWriteResult captured = WriteCapturedSample(state, kWritten);
  ASSERT_TRUE(captured.ok());
  EXPECT_EQ(Text(captured.record.path), ExampleFile("0305070809"));
  // The averaged file is the second of that second, so it takes the -2 suffix.
  const SampleWriteResult averaged = WriteAverageSample(state, values, kWritten);
  ASSERT_TRUE(averaged.ok());
  EXPECT_EQ(averaged.record.source, kSampleSourceAveraged);
  EXPECT_EQ(averaged.record.path, Path("work/20240305070809-2.ini"));
}

}  // namespace
}  // namespace vn
