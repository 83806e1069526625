/*
 * Checks the sample keys of Config/AdditionalPara1.ini under a fresh test folder. Reading narrows
 * RelativeDeviationNegative to its low 8 bits and treats missing keys as zero, and a missing file
 * gives the default SampleSettings together with an open-failure message. Writing updates the
 * deviation keys and BasicParametersFullDirectory but leaves the file's existing
 * NumberOfSamplesListMAX alone. A write to a missing file creates a full file with capacity 32.
 * CreateAdditionalParametersIfMissing and WriteCriterionSetting also produce a new-station file,
 * and never touch a file that already exists.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "config/additional_parameters_defaults.h"
#include "config/criterion_setting.h"
#include "samples/sample_settings.h"
#include "sample_test_folder.h"

namespace vn {
namespace {

using test::CrLf;

class SampleSettingsTest : public test::SampleFolderTest {
 protected:
  // Path joins the relative name to the test root in the platform's separator style, so message
  // comparisons use the same spelling as the reader does.
  std::string File() const { return Path("Config/AdditionalPara1.ini"); }
};

TEST_F(SampleSettingsTest, ReadsTheSampleKeys) {
  Put(File(), CrLf({"[BasicParameters]", "Criterion=1", "BasicParametersFullDirectory=D:\\cfg\\a.txt",
                    "[TestStandards]", "DeviationMethod=0", "AbsoluteDeviationNegative=500",
                    "AbsoluteDeviationPositive=-800", "RelativeDeviationNegative=300", "RelativeDeviationPositive=15",
                    "[SampleInformation]", "NumberOfSamplesListMAX=20", "NumberOfSamplesListed=7"}));
  const SampleSettingsReadResult result = ReadSampleSettings(AppDirectory());
  ASSERT_TRUE(result.ok());
  const DeviationSettings& d = result.settings.deviation;
  EXPECT_EQ(d.DeviationMethod, 0);
  EXPECT_EQ(d.AbsoluteDeviationNegative, 500);
  EXPECT_EQ(d.AbsoluteDeviationPositive, -800);
  // 300 mod 256 = 44, so the stored value wraps instead of being clamped to 255.
  EXPECT_EQ(d.RelativeDeviationNegative, 44) << "the low 8 bits of 300";
  EXPECT_EQ(d.RelativeDeviationPositive, 15);
  EXPECT_EQ(result.settings.NumberOfSamplesListMAX, 20);
  EXPECT_EQ(result.settings.NumberOfSamplesListed, 7);
  EXPECT_EQ(result.BasicParametersFullDirectory, "D:\\cfg\\a.txt");
}

TEST_F(SampleSettingsTest, MissingKeysReadAsZeroAMissingFileAsTheInitialSettings) {
  Put(File(), CrLf({"[TestStandards]", "AbsoluteDeviationPositive=12"}));
  const SampleSettingsReadResult partial = ReadSampleSettings(AppDirectory());
  ASSERT_TRUE(partial.ok());
  SampleSettings expected;
  // A missing DeviationMethod key reads as 0, not as the default-constructed method, so the
  // expected value has to override it.
  expected.deviation.DeviationMethod = 0;
  expected.deviation.AbsoluteDeviationPositive = 12;
  EXPECT_EQ(partial.settings, expected);

  std::filesystem::remove(File());
  const SampleSettingsReadResult missing = ReadSampleSettings(AppDirectory());
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.message.text, "打开文件 \"" + File() + " \"失败！");
  // On a failed open the settings equal SampleSettings{}, so a caller gets the percentage method
  // rather than the 0 that a readable file without the key would give.
  EXPECT_EQ(missing.settings, SampleSettings{}) << "percentage method, zero deviations, capacity 0";
  EXPECT_EQ(missing.settings.deviation.DeviationMethod, kPercentageDeviation);
}

TEST_F(SampleSettingsTest, WritingKeepsTheOtherKeysAndNeverWritesTheCapacity) {
  Put(File(), CrLf({"[BasicParameters]", "Criterion=1", "[SampleInformation]", "NumberOfSamplesListMAX=20",
                    "NumberOfSamplesListed=3", "[TestStandards]", "DeviationMethod=1"}));
  SampleSettings settings;
  // Field order is DeviationMethod, AbsoluteDeviationNegative, AbsoluteDeviationPositive,
  // RelativeDeviationNegative, RelativeDeviationPositive, matching the keys expected below.
  settings.deviation = {0, 500, -800, 10, 15};
  // Set to 99 to prove the write ignores it: the file still reads NumberOfSamplesListMAX=20
  // afterwards.
  settings.NumberOfSamplesListMAX = 99;
  settings.NumberOfSamplesListed = 3;
  ASSERT_TRUE(WriteSampleSettings(AppDirectory(), settings, "/cfg/film.txt").ok);
  // Sections keep their order in the file and Criterion=1 survives. BasicParametersFullDirectory
  // goes into [BasicParameters] after the existing key, and the new deviation keys follow
  // DeviationMethod.
  EXPECT_EQ(Text(File()), CrLf({"[BasicParameters]", "Criterion=1", "BasicParametersFullDirectory=/cfg/film.txt",
                                "[SampleInformation]", "NumberOfSamplesListMAX=20", "NumberOfSamplesListed=3",
                                "[TestStandards]", "DeviationMethod=0", "AbsoluteDeviationNegative=500",
                                "AbsoluteDeviationPositive=-800", "RelativeDeviationNegative=10",
                                "RelativeDeviationPositive=15"}));
}

TEST_F(SampleSettingsTest, MissingFileIsCreatedUnreadableFileLeftAlone) {
  // Default settings carry the percentage method, written as DeviationMethod=1, while the capacity
  // is written as 32 instead of the default 0, so a new station can list samples.
  ASSERT_TRUE(WriteSampleSettings(AppDirectory(), SampleSettings{}, "").ok);
  // A file created here is a new station's file: every key, a working capacity.
  EXPECT_EQ(Text(File()), CrLf({"[BasicParameters]", "Criterion=0", "BasicParametersFullDirectory=",
                                "[TestStandards]", "DeviationMethod=1", "AbsoluteDeviationNegative=0",
                                "AbsoluteDeviationPositive=0", "RelativeDeviationNegative=0",
                                "RelativeDeviationPositive=0", "[SampleInformation]", "NumberOfSamplesListMAX=32",
                                "NumberOfSamplesListed=0"}));

  std::filesystem::remove(File());
  // A directory at the file's path makes the open fail. The write must report that without
  // removing or replacing the directory.
  std::filesystem::create_directories(File());
  const SampleSettingsWriteResult refused = WriteSampleSettings(AppDirectory(), SampleSettings{}, "");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message.text, "打开文件 \"" + File() + " \"失败！");
  EXPECT_TRUE(std::filesystem::is_directory(File()));
}

// A new station gets a file that works; an existing file keeps its meaning.
TEST_F(SampleSettingsTest, NewStationFileHasAWorkingCapacity) {
  // This new-station file reads back DeviationMethod 0, unlike the 1 that WriteSampleSettings
  // writes for default settings, but with the same capacity of 32.
  ASSERT_TRUE(CreateAdditionalParametersIfMissing(AppDirectory()));
  const SampleSettingsReadResult created = ReadSampleSettings(AppDirectory());
  ASSERT_TRUE(created.ok());
  EXPECT_EQ(created.settings.NumberOfSamplesListMAX, 32);
  EXPECT_EQ(created.settings.deviation.DeviationMethod, 0);

  Put(File(), CrLf({"[TestStandards]", "DeviationMethod=1"}));
  // The file already exists, so it must stay byte for byte as it was, even though it lacks every
  // other key.
  ASSERT_TRUE(CreateAdditionalParametersIfMissing(AppDirectory()));
  EXPECT_EQ(Text(File()), CrLf({"[TestStandards]", "DeviationMethod=1"}));

  std::filesystem::remove(File());  // the criterion written into a file that went missing
  // Writing the criterion into a missing file creates a new-station file too, with capacity 32, as
  // well as the criterion itself.
  ASSERT_TRUE(WriteCriterionSetting(AppDirectory(), Criterion::SampleDeviation));
  EXPECT_EQ(ReadSampleSettings(AppDirectory()).settings.NumberOfSamplesListMAX, 32);
  EXPECT_EQ(ReadCriterionSetting(AppDirectory()), Criterion::SampleDeviation);
}

}  // namespace
}  // namespace vn
