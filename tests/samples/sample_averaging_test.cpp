/*
 * Checks that AverageSamples reads the Y0 row of each listed sample file and averages each node
 * with integer division. It refuses a set of fewer than three files, and it refuses the whole set
 * when any file is missing or short. The fixture's Samples helper writes one file per row under a
 * header for the three-node configuration. The last test feeds captured samples through
 * AverageSamples, WriteAverageSample and ReadSampleHeader.
 */
#include <gtest/gtest.h>

#include "samples/sample_file.h"
#include "samples/sample_statistics.h"
#include "sample_test_folder.h"

namespace vn {
namespace {

using test::CrLf;

// 3 X by 1 Y channel: X 0..1 VA, X 2 displayed but outside the test areas.
TestParameters ThreeNodes() {
  TestParameters p;
  p.x_channel_valid = 3;
  p.y_channel_valid = 1;
  p.display_area_x = FirstChannelsSet(3);
  p.display_area_y = FirstChannelsSet(1);
  p.test_va_area_x = FirstChannelsSet(2);
  p.test_va_area_y = FirstChannelsSet(1);
  return p;
}

class SampleAveragingTest : public test::SampleFolderTest {
 protected:
  // Names the files s0.ini, s1.ini and so on, taking the index from the paths collected so far, so
  // each row gets its own file within one call.
  std::vector<std::string> Samples(const std::vector<std::string>& rows) {
    std::vector<std::string> paths;
    for (const std::string& row : rows) {
      paths.push_back(Path("s" + std::to_string(paths.size()) + ".ini"));
      Put(paths.back(), test::SampleHeader(ThreeNodes()) + CrLf({"[Sample_Context]", "Y0=" + row}));
    }
    return paths;
  }
};

TEST_F(SampleAveragingTest, AveragesAreTruncatedAndEveryFileCounts) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::int32_t x0, x1;
  };
  // First case: X 0 sums to 302 over three files, and 302 / 3 is cut to 100; the 9s in X 2 never
  // reach the result. Second: -2 / 3 gives 0, not -1. Third: 11 / 4 gives 2 and 5 / 4 gives 1.
  const Case cases[] = {
      {"100, 101, 101", {"100,  300, 9,", "101,  300, 9,", "101,  300, 9,"}, 100, 300},
      {"negative sums truncate toward zero", {"-1,5,0,", "-1,5,0,", "0,5,0,"}, 0, 5},
      {"four files", {"1,1,0,", "2,1,0,", "3,1,0,", "5,2,0,"}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SampleAverageResult result = AverageSamples(Samples(c.rows), ThreeNodes());
    ASSERT_TRUE(result.ok) << result.message.text;
    EXPECT_EQ(result.values.At(0, 0), c.x0);
    EXPECT_EQ(result.values.At(1, 0), c.x1);
    EXPECT_EQ(result.values.At(2, 0), 0) << "an untested display node averages to 0";
  }
}

TEST_F(SampleAveragingTest, FewerThanThreeFilesAreRefused) {
  for (std::size_t count = 0; count < 3; ++count) {
    SCOPED_TRACE(count);
    std::vector<std::string> paths = Samples({"1,1,1,", "2,2,2,", "3,3,3,"});
    // Three files are written each time and the list is cut to 0, 1 or 2 paths, so the refusal
    // comes from the count alone, with the same text, caption and warning icon for every count.
    paths.resize(count);
    const SampleAverageResult result = AverageSamples(paths, ThreeNodes());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message.text, "请先在“□”打钩选中至少3个样本，再点击“生成平均样本”");
    EXPECT_EQ(result.message.caption, "提示");
    EXPECT_EQ(result.message.icon, MessageIcon::Warning);
  }
}

// A vanished file, or one with a node missing, would drag nodes towards zero.
TEST_F(SampleAveragingTest, AVanishedOrShortFileIsRefused) {
  // The third row holds one value where the configuration wants three, so the first call refuses
  // it by path and counts; then the same slot points at a file that was never written.
  std::vector<std::string> paths = Samples({"1,1,1,", "2,2,2,", "100,"});
  const SampleAverageResult shortRow = AverageSamples(paths, ThreeNodes());
  EXPECT_FALSE(shortRow.ok);
  EXPECT_EQ(shortRow.message.text, "样本文件 \"" + paths[2] + "\" 不能使用：Y0 行应有 3 个值，只有 1 个");
  paths[2] = Path("vanished.ini");
  const SampleAverageResult vanished = AverageSamples(paths, ThreeNodes());
  EXPECT_FALSE(vanished.ok);
  EXPECT_EQ(vanished.message.text, "打开文件 \"" + Path("vanished.ini") + " \"失败！");
}

TEST_F(SampleAveragingTest, AverageSampleFileFromWrittenSamples) {
  MainWindowState state;
  state.appDirectory = AppDirectory();
  state.sampleWorkDirectory = WorkDirectory();
  state.testParameters = ThreeNodes();
  std::vector<std::string> paths;
  // Three captures in the same second: X 0 averages 60002 / 3 to 20000 and X 1 averages 63002 / 3
  // to 21000.
  for (std::uint16_t value : {20000, 20001, 20001}) {
    state.run.measuredValues.At(0, 0) = value;
    state.run.measuredValues.At(1, 0) = static_cast<std::uint16_t>(value + 1000);
    const SampleWriteResult captured = WriteCapturedSample(state, {2024, 6, 1, 12, 0, 0});
    ASSERT_TRUE(captured.ok());
    paths.push_back(captured.record.path);
  }
  const SampleAverageResult average = AverageSamples(paths, state.testParameters);
  ASSERT_TRUE(average.ok);
  const SampleWriteResult written = WriteAverageSample(state, average.values, {2024, 6, 1, 12, 0, 0});
  ASSERT_TRUE(written.ok());
  // The captures took the plain stamp and the -2 and -3 suffixes, so the average becomes the
  // fourth file of that second.
  EXPECT_EQ(written.record.path, Path("work/20240601120000-4.ini"));
  EXPECT_NE(Text(written.record.path).find("\r\nY0=20000,21000,    0,\r\n"), std::string::npos);
  const SampleHeaderResult header = ReadSampleHeader(written.record.path);
  // Minimum and maximum come from the two VA nodes and the average is (20000 + 21000) / 2; the
  // untested X 2 is written as a padded 0 and left out.
  EXPECT_EQ(header.record.VAmin, 20000u);
  EXPECT_EQ(header.record.VAmax, 21000u);
  EXPECT_EQ(header.record.VAaverage, 20500);
}

}  // namespace
}  // namespace vn
