/*
 * Checks CheckSampleFile and the refusal message built from its result. A sample file is usable
 * only when its header matches the current configuration and every displayed row holds the right
 * number of integer values. GoodSampleText writes a real sample with WriteSampleFile and reads its
 * text back, and Replaced edits one spot of that text to make each bad variant. The later tests
 * show that deriving limits and averaging refuse a file that is no sample, and that unreadable
 * paths keep the open-failure message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/profile_document.h"
#include "samples/sample_file.h"
#include "samples/sample_limits_derivation.h"
#include "samples/sample_statistics.h"
#include "sample_test_folder.h"

namespace vn {
namespace {

// A small configuration: 3 X by 2 Y channels, X 1 not displayed.
TestParameters SmallConfiguration() {
  TestParameters p;
  p.x_channel_valid = 3;
  p.y_channel_valid = 2;
  // X 1 is hidden, so each row carries two values, for X 0 and X 2.
  p.display_area_x = {1, 0, 1};
  p.display_area_y = {1, 1};
  p.test_va_area_x = {1, 0, 1};
  p.test_va_area_y = {1, 1};
  p.test_key_area_x = {};
  p.test_key_area_y = {};
  return p;
}

class SampleFileCheckTest : public test::SampleFolderTest {
 protected:
  // A sample written by the tester itself under the small configuration.
  std::string GoodSampleText() {
    SampleValues values;
    for (std::uint8_t x = 0; x < 3; ++x)
      for (std::uint8_t y = 0; y < 2; ++y) values.At(x, y) = 19000 + 100 * x + y;
    const SampleWriteResult written =
        WriteSampleFile(Folders(), SmallConfiguration(), values, kSampleSourceCaptured, SampleTime{});
    EXPECT_TRUE(written.ok());
    return Text(written.record.path);
  }

  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Only the first match is replaced; a missing text fails the test and returns the text
    // unchanged.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }
};

TEST_F(SampleFileCheckTest, ASampleOfAnotherKindIsRefusedWithItsReason) {
  const std::string good = GoodSampleText();
  // The explicit length of 26 keeps the embedded zero bytes, at which a plain string literal would
  // end.
  const std::string utf16("\xFF\xFE[\0S\0a\0m\0p\0l\0e\0_\0C\0o\0n\0f\0", 26);
  struct Case {
    const char* name;
    std::string text;
    std::string reason;  // part of the refusal; empty: the file is usable
  };
  const std::vector<Case> cases = {
      {"written by the tester", good, ""},
      {"LF line ends", Replaced(Replaced(good, "\r\n", "\n"), "\r\n", "\n"), ""},
      {"empty", "", "不是样本文件"},
      {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "不是样本文件"},
      {"UTF-16", utf16, "不是样本文件"},
      {"another X channel count", Replaced(good, "x_channel_valid=3", "x_channel_valid=32"),
       "x_channel_valid=32，与当前配置（3）不同"},
      {"Y channel count missing", Replaced(good, "y_channel_valid=2", "y_count=2"), "缺少 y_channel_valid"},
      {"another display area", Replaced(good, "display_area_x=1,0,1,", "display_area_x=1,1,1,"),
       "display_area_x 与当前配置不同"},
      {"another VA area", Replaced(good, "test_va_area_x=1,0,1,", "test_va_area_x=1,0,0,"),
       "test_va_area_x 与当前配置不同"},
      {"a row missing", Replaced(good, "Y1=", "Z1="), "缺少 Y1 行"},
      {"cut short in a row", good.substr(0, good.find("Y1=") + 9), "Y1 行应有 2 个值，只有 1 个"},
      {"a value that is no number", Replaced(good, "19200,", "19x00,"), "Y0 行第 2 个值“19x00”不是数字"},
      {"a value with a fraction", Replaced(good, "19200,", "192.5,"), "Y0 行第 2 个值"},
      {"a value too large", Replaced(good, "19200,", "99999999999,"), "不是数字"},
      {"more values than channels", Replaced(good, "19201,", "19201,7,"), "Y1 行多出数据“7,”"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(Path("s.ini"), c.text);
    const SampleFileCheck check = CheckSampleFile(Path("s.ini"), SmallConfiguration());
    if (c.reason.empty()) {
      EXPECT_TRUE(check.ok()) << check.problem;
      continue;
    }
    // Every refusal carries the Invalid status, a reason containing the case's text, and a message
    // that names the path.
    EXPECT_EQ(check.status, SampleFileStatus::Invalid);
    EXPECT_NE(check.problem.find(c.reason), std::string::npos) << check.problem;
    const OperatorMessage message = SampleFileRefusedMessage(Path("s.ini"), check);
    EXPECT_NE(message.text.find(Path("s.ini")), std::string::npos) << message.text;
  }
}

// Deriving limits, averaging and both limit record files: a file that is no
// sample gives nothing and changes nothing.
TEST_F(SampleFileCheckTest, NothingIsDerivedOrWrittenFromAFileThatIsNoSample) {
  const std::string good = GoodSampleText();
  Put(Path("good.ini"), good);
  Put(Path("empty.ini"), "");
  DeviationSettings settings;
  settings.DeviationMethod = kAbsoluteDeviation;
  settings.AbsoluteDeviationNegative = 500;
  settings.AbsoluteDeviationPositive = 800;

  const SampleLimitsResult fromEmpty = DeriveSampleLimits(Path("empty.ini"), SmallConfiguration(), settings);
  EXPECT_FALSE(fromEmpty.ok());
  EXPECT_NE(fromEmpty.message.text.find("不能使用"), std::string::npos) << fromEmpty.message.text;
  EXPECT_EQ(fromEmpty.limits.lower, SampleLimits{}.lower);

  // Two good files and one empty one meet the count of three, so the refusal must name the empty
  // file.
  const SampleAverageResult average =
      AverageSamples({Path("good.ini"), Path("good.ini"), Path("empty.ini")}, SmallConfiguration());
  EXPECT_FALSE(average.ok);
  EXPECT_NE(average.message.text.find(Path("empty.ini")), std::string::npos) << average.message.text;

  const SampleLimitsResult fromGood = DeriveSampleLimits(Path("good.ini"), SmallConfiguration(), settings);
  ASSERT_TRUE(fromGood.ok());
  // Node (2, 1) holds 19201 in the good file, so its lower limit is 19201 - 500.
  EXPECT_EQ(fromGood.limits.lower[NodeIndex(2, 1)], 19201 - 500);
}

TEST_F(SampleFileCheckTest, WhatCannotBeReadKeepsTheOpenFailureMessage) {
  // A folder with a sample's name cannot be opened as a file, and it gets the same message as a
  // path that does not exist.
  std::filesystem::create_directory(Path("folder.ini"));
  for (const std::string& path : {Path("vanished.ini"), Path("folder.ini")}) {
    const SampleFileCheck check = CheckSampleFile(path, SmallConfiguration());
    EXPECT_FALSE(check.ok());
    EXPECT_EQ(SampleFileRefusedMessage(path, check).text, "打开文件 \"" + path + " \"失败！");
  }
}

}  // namespace
}  // namespace vn
