/*
 * Restores the station setup at start-up. It reads the configuration path named in the app
 * directory and parses that file into a copy of the test parameters. Then it follows the kept
 * judgement basis. Under sample deviation, the kept sample must still hash to its stored
 * fingerprint, keep a usable deviation and yield limits under the freshly loaded parameters.
 * Otherwise the basis is set but not ready, the arrange-sample menu item is enabled and the log
 * asks for a new sample. Each path is logged and reported as a RestoredSetup value.
 */
#include "samples/station_setup_restore.h"

#include <optional>
#include <string>

#include "config/config_file.h"
#include "config/configurate_logic.h"
#include "config/criterion_setting.h"
#include "config/setup_in_force.h"
#include "platform/sha256.h"
#include "samples/sample_limits_derivation.h"
#include "samples/sample_settings.h"

namespace vn {

namespace {

std::string ConfigurationProblem(const ConfigParseResult& parsed) {
  // A file that could not be opened gets a fixed text. Otherwise the parse's log line is
  // preferred, and the message text is used when that line is empty.
  if (parsed.status == ConfigParseStatus::OpenFailed) return "文件不存在或无法读取";
  return parsed.logLine.empty() ? parsed.message.text : parsed.logLine;
}

// The configuration file named, read into a copy: nothing of a refused file is put in force.
bool RestoreConfiguration(Tester& tester, const std::string& path) {
  MainWindowState& s = tester.state();
  TestParameters parameters = s.testParameters;
  const ConfigParseResult parsed = ParseConfigFile(path, parameters);
  if (!parsed.ok()) {
    tester.log().Append("未能载入配置 " + path + "：" + ConfigurationProblem(parsed));
    tester.log().Append(kLoadConfigurationLine);
    return false;
  }
  s.testParameters = parameters;
  s.configFilePath = path;
  return true;
}

// Holds either limits or the problem text; empty limits means the sample is refused and the text
// goes to the log.
struct SampleCheck {
  std::optional<SampleLimits> limits;
  std::string problem;  // why the sample cannot be taken back
};

// The sample kept, as it was when it was put into use, under the configuration in force.
SampleCheck CheckSampleInUse(const SampleInUseReadResult& kept, const TestParameters& parameters) {
  if (!kept.sample) return {std::nullopt, "没有记录使用中的样本"};
  const SampleInUseRecord& sample = *kept.sample;
  // The checks run in a fixed order: record present, file hashable, hash unchanged, deviation
  // leaving room, limits derivable. The first failure's text is the one reported.
  const std::optional<std::string> now = FileSha256Hex(sample.path);
  if (!now) return {std::nullopt, "样本 " + sample.path + " 不存在或无法读取"};
  if (*now != sample.fingerprint) return {std::nullopt, "样本 " + sample.path + " 已更改"};
  if (DeviationLeavesNoRoom(kept.deviation)) return {std::nullopt, "样本偏差为0"};
  const SampleLimitsResult derived = DeriveSampleLimits(sample.path, parameters, kept.deviation);
  if (!derived.ok()) return {std::nullopt, derived.message.text};
  return {derived.limits, {}};
}

RestoredSetup RestoreSample(Tester& tester, const std::string& loadedLine) {
  MainWindowState& s = tester.state();
  const SampleInUseReadResult kept = ReadSampleInUse(s.appDirectory);
  // s.testParameters was just replaced by RestoreConfiguration, so the limits are derived for the
  // configuration now in force.
  const SampleCheck sample = CheckSampleInUse(kept, s.testParameters);
  if (!sample.limits) {
    // The basis stays sample deviation but is marked not ready, and the arrange-sample menu item
    // is enabled so a sample can be chosen again.
    s.criterion = Criterion::SampleDeviation;
    s.criterionReady = false;
    tester.presenter().SetEnabled(Control::ArrangeSampleMenuItem, true);
    tester.log().Append(loadedLine + "；" + CriterionLogLine(Criterion::SampleDeviation));
    tester.log().Append(sample.problem);
    tester.log().Append(kChooseSampleAgainLine);
    tester.UpdateStartButton();
    return RestoredSetup::SampleRefused;
  }
  s.sampleLimits = *sample.limits;
  // kept.sample is non-null here, because CheckSampleInUse returns limits only after checking it.
  s.sampleInForce = {kept.sample->path, DeviationText(kept.deviation)};
  tester.ConfirmCriterion(Criterion::SampleDeviation);
  tester.log().Append(loadedLine + "；样本 " + s.sampleInForce.path + "，偏差 " + s.sampleInForce.deviation);
  return RestoredSetup::SampleDeviation;
}

}  // namespace

RestoredSetup RestoreStationSetup(Tester& tester) {
  const std::string& appDirectory = tester.state().appDirectory;
  // An empty path means no configuration was named; nothing is logged in that case.
  const std::string path = ReadConfigurationInUse(appDirectory);
  if (path.empty()) return RestoredSetup::NothingNamed;
  if (!RestoreConfiguration(tester, path)) return RestoredSetup::ConfigurationRefused;
  const std::string loadedLine = "已载入配置 " + path;
  // Any stored basis other than SampleDeviation falls through to the value range.
  if (ReadCriterionSetting(appDirectory) == Criterion::SampleDeviation) return RestoreSample(tester, loadedLine);
  tester.ConfirmCriterion(Criterion::ValueRange);
  tester.log().Append(loadedLine + "；" + CriterionLogLine(Criterion::ValueRange));
  return RestoredSetup::ValueRange;
}

}  // namespace vn
