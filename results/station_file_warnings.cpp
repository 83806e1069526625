#include "results/station_file_warnings.h"

#include "config/additional_parameters_defaults.h"
#include "config/criterion_setting.h"
#include "results/station_settings.h"
#include "samples/sample_file.h"
#include "samples/sample_file_rules.h"

namespace vn {

std::vector<std::string> StationFileWarnings(const std::string& appDirectory) {
  const std::pair<std::string, const ProfileRules*> files[] = {
      {StationSettingsPath(appDirectory), &StationFileRules()},
      {AdditionalParametersPath(appDirectory), &AdditionalParametersRules()},
      {SampleTemplatePath(appDirectory), &SampleFileRules()},
      {SampleLowLimitFilePath(appDirectory), &LimitFileRules()},
      {SampleHighLimitFilePath(appDirectory), &LimitFileRules()},
  };
  std::vector<std::string> warnings;
  for (const auto& [path, rules] : files) {
    std::string warning = ProfileWarning(path, ProfileDocument::Load(path), *rules);
    if (!warning.empty()) warnings.push_back(std::move(warning));
  }
  return warnings;
}

}  // namespace vn
