// A restart takes back the configuration and the sample the station had in
// use, checked as imports are, and says what is in force or what to do.
#include <filesystem>
#include <fstream>
#include <functional>

#include "arrange_sample_fixture.h"
#include "deviation_rules.h"
#include "config/config_file.h"
#include "config/criterion_setting.h"
#include "config/setup_in_force.h"
#include "platform/sha256.h"
#include "samples/station_setup_restore.h"

namespace vn::test {
namespace {

// The helpers put the pieces a restart reads into root: the station configuration file, the name
// of the configuration in use with its criterion, and a recorded sample with its deviation. Each
// case prepares a different subset of these.
class StationRestoreTest : public ArrangeSampleTest {
 protected:
  std::string ConfigPath() const { return Path("Config/station.txt"); }
  std::string SamplePath() const { return Path("Sample/golden.ini"); }

  // The station's configuration file: the defaults with a VA lower limit of 19500.
  void WriteStationConfiguration(std::uint8_t xChannels = 32) {
    TestParameters parameters;
    parameters.rawdata_va_min = 19500;
    parameters.x_channel_valid = xChannels;
    // The channel count is a parameter so that rewriting the file with 20 X channels makes a
    // sample made under 32 belong to another configuration.
    ASSERT_TRUE(WriteConfigFile(ConfigPath(), parameters).ok());
  }
  void NameConfiguration(Criterion criterion) {
    ASSERT_TRUE(WriteConfigurationInUse(root.string(), ConfigPath()));
    ASSERT_TRUE(WriteCriterionSetting(root.string(), criterion));
  }
  // A sample of the configuration file, put into use with the given rule.
  void KeepSampleInUse(const DeviationSettings& deviation) {
    std::filesystem::create_directories(root / "Sample");
    WriteGoldenSample(SamplePath());
    // The SHA-256 of the sample is recorded with its path. Appending even one section to the file
    // later makes the restart refuse it as changed.
    const auto fingerprint = FileSha256Hex(SamplePath());
    ASSERT_TRUE(fingerprint);
    ASSERT_TRUE(RecordSampleInUse(root.string(), {SamplePath(), *fingerprint}, deviation).ok);
  }
  MainWindowState& state() { return rig->tester.state(); }
  // An empty working directory (with its Config folder) and a tester just started on i
  void ResetStation() {
    // logic is built on rig->tester, so it is released before the rig. Then the whole root,
    // including any Sample folder, is removed, so no case sees files left by an earlier one.
    logic.reset();
    rig.reset();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Config");
    rig = std::make_unique<TesterRig>(FilmProfile{}, root.string());
    logic = std::make_unique<ArrangeSampleLogic>(rig->tester, view, files);
  }
};

TEST_F(StationRestoreTest, TakesBackWhatPassesAndSaysWhatToDoOtherwise) {
  using Prepare = std::function<void()>;
  struct Case {
    const char* name;
    Prepare prepare;
    RestoredSetup expected;
    bool ready;
    bool configurationLoaded;  // the file's VA lower limit is in force
    std::vector<std::string> logLines;
  };
  // Returns a Prepare for a complete sample-deviation station that differs only in its deviation.
  // Cases call it first and then spoil one piece.
  const auto sampleStation = [this](DeviationSettings d) {
    return [this, d] {
      WriteStationConfiguration();
      NameConfiguration(Criterion::SampleDeviation);
      KeepSampleInUse(d);
    };
  };
  const Case cases[] = {
      {"new station", [] {}, RestoredSetup::NothingNamed, false, false, {}},
      {"configuration file gone",
       [this] { NameConfiguration(Criterion::ValueRange); },
       RestoredSetup::ConfigurationRefused, false, false,
       {"未能载入配置 " + Path("Config/station.txt") + "：文件不存在或无法读取", "请载入测试配置"}},
      {"configuration file refused",
       [this] {
         // An unparsable channel count makes the named file unreadable as a configuration. Only
         // the general prompt to load one is expected.
         std::ofstream(ConfigPath(), std::ios::binary) << "x_channel_valid=abc\r\n";
         NameConfiguration(Criterion::ValueRange);
       },
       RestoredSetup::ConfigurationRefused, false, false, {"请载入测试配置"}},
      {"value range",
       [this] {
         WriteStationConfiguration();
         NameConfiguration(Criterion::ValueRange);
       },
       RestoredSetup::ValueRange, true, true,
       {"已载入配置 " + Path("Config/station.txt") + "；判定依据：测试值上下限范围"}},
      {"sample in use", sampleStation(Absolute(500, 800)), RestoredSetup::SampleDeviation, true, true,
       {"已载入配置 " + Path("Config/station.txt") + "；样本 " + Path("Sample/golden.ini") + "，偏差 -500/+800"}},
      {"file written before the sample was kept",
       [this] {
         // The settings file exists but has no sample recorded in use, so the configuration loads
         // while the sample is refused.
         WriteSettings("NumberOfSamplesListMAX=10\r\n");
         WriteStationConfiguration();
         NameConfiguration(Criterion::SampleDeviation);
       },
       RestoredSetup::SampleRefused, false, true,
       {"已载入配置 " + Path("Config/station.txt") + "；判定依据：样本偏差", "没有记录使用中的样本", "请重新选择样本"}},
      {"sample changed since",
       [this, sampleStation] {
         sampleStation(Absolute(500, 800))();
         std::ofstream(SamplePath(), std::ios::binary | std::ios::app) << "[Other]\r\n";
       },
       RestoredSetup::SampleRefused, false, true,
       {"样本 " + Path("Sample/golden.ini") + " 已更改", "请重新选择样本"}},
      {"sample gone",
       [this, sampleStation] {
         sampleStation(Absolute(500, 800))();
         std::filesystem::remove(SamplePath());
       },
       RestoredSetup::SampleRefused, false, true,
       {"样本 " + Path("Sample/golden.ini") + " 不存在或无法读取", "请重新选择样本"}},
      {"deviation 0/0 kept", sampleStation(Absolute(0, 0)), RestoredSetup::SampleRefused, false, true,
       {"样本偏差为0", "请重新选择样本"}},
      {"sample of another configuration",
       [this, sampleStation] {
         sampleStation(Absolute(500, 800))();
         // Overwriting the configuration with 20 X channels after the sample was recorded leaves a
         // sample that no longer fits the configuration in force.
         WriteStationConfiguration(/*xChannels=*/20);
       },
       RestoredSetup::SampleRefused, false, true, {"请重新选择样本"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetStation();
    c.prepare();
    // Taken before the restore, so refused or absent configurations can be shown to change no test
    // parameter.
    const TestParameters before = state().testParameters;
    EXPECT_EQ(RestoreStationSetup(rig->tester), c.expected);
    EXPECT_EQ(state().criterionReady, c.ready);
    if (c.configurationLoaded) {
      EXPECT_EQ(state().testParameters.rawdata_va_min, 19500);
    }
    if (c.expected == RestoredSetup::NothingNamed || c.expected == RestoredSetup::ConfigurationRefused) {
      EXPECT_EQ(state().testParameters, before) << "nothing of a refused file is in force";
    }
    if (c.expected == RestoredSetup::NothingNamed) {
      EXPECT_TRUE(rig->LogLines().empty());
    }
    // Each expected line only has to be present somewhere in the log. Order and any extra lines
    // are not checked.
    for (const std::string& line : c.logLines) EXPECT_TRUE(rig->tester.log().Contains(line)) << line;
    // Whenever no criterion is ready, Start must stay disabled whatever else was restored.
    if (!c.ready) {
      EXPECT_FALSE(presenter().Enabled(Control::StartButton));
    }
  }
}

// The restore alone makes the criterion ready, but Start is enabled only after the board connects.
TEST_F(StationRestoreTest, RestartedStationIsReadyOnceTheBoardIsConnected) {
  ResetStation();
  WriteStationConfiguration();
  NameConfiguration(Criterion::SampleDeviation);
  KeepSampleInUse(Absolute(500, 800));
  ASSERT_EQ(RestoreStationSetup(rig->tester), RestoredSetup::SampleDeviation);
  EXPECT_EQ(state().criterion, Criterion::SampleDeviation);
  EXPECT_TRUE(presenter().Enabled(Control::ArrangeSampleMenuItem));
  EXPECT_EQ(SetupInForceText(state()), "判定依据：样本偏差；配置 station.txt；样本 golden.ini，偏差 -500/+800");
  ASSERT_TRUE(rig->Connect());
  EXPECT_TRUE(presenter().Enabled(Control::StartButton));
}

// What "使用选中样本" puts in use is what the next start takes back.
TEST_F(StationRestoreTest, SamplePutIntoUseIsTakenBackAfterARestart) {
  // Builds the in-use record through the UI path: one sample is captured and ticked, then put into
  // use with the absolute method and edits 1000 and 1200. The criterion is written separately,
  // because the restore reads it from its own setting.
  ResetStation();
  WriteSettings("NumberOfSamplesListMAX=10\r\n");
  WriteStationConfiguration();
  ASSERT_TRUE(WriteConfigurationInUse(root.string(), ConfigPath()));
  ASSERT_TRUE(rig->Connect());
  logic->Create();
  ASSERT_TRUE(CaptureOne());
  view.Tick({0});
  view.edits = {"1000", "1200", "0", "0"};
  view.method = kAbsoluteDeviation;
  logic->UseSelected();
  ASSERT_EQ(state().criterionReady, 1);
  ASSERT_TRUE(WriteCriterionSetting(root.string(), Criterion::SampleDeviation));  // "测试配置" closed under it
  const SampleLimits inUse = state().sampleLimits;

  // A second rig on the same root stands for the restarted program. Its restored limits must match
  // those in force before, and its deviation text must come from the first two edits.
  TesterRig restarted(FilmProfile{}, root.string());
  ASSERT_EQ(RestoreStationSetup(restarted.tester), RestoredSetup::SampleDeviation);
  EXPECT_EQ(restarted.tester.state().sampleLimits.lower, inUse.lower);
  EXPECT_EQ(restarted.tester.state().sampleLimits.upper, inUse.upper);
  EXPECT_EQ(restarted.tester.state().sampleInForce.deviation, "-1000/+1200");
}

}  // namespace
}  // namespace vn::test
