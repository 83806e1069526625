/*
 * Reads and writes two keys of section BasicParameters in Config/AdditionalPara1.ini under the
 * given directory. Reads use the profile read functions with defaults 0 and empty. Each write
 * loads the whole file, sets one key and saves the document back.
 */
#include "config/criterion_setting.h"

#include "config/additional_parameters_defaults.h"
#include "platform/paths.h"
#include "platform/profile_file.h"

namespace vn {

namespace {

constexpr char kSection[] = "BasicParameters";
constexpr char kCriterionKey[] = "Criterion";
constexpr char kConfigurationKey[] = "BasicParametersFullDirectory";

// A file this write has to create starts as a new station's file, so it
// carries the sample list's capacity too.
bool WriteBasicParameter(const std::string& appDirectory, const char* key, const std::string& value) {
  const std::string path = AdditionalParametersPath(appDirectory);
  ProfileLoadResult loaded = LoadAdditionalParameters(path);
  // Only the Unreadable status stops a write; any other load status goes on to write into the
  // loaded document, so the other keys in the file are kept.
  if (loaded.status == ProfileLoadStatus::Unreadable) return false;
  if (!loaded.document.WriteString(kSection, key, value)) return false;
  // The save result is converted to bool, so any failure to save reads as false to the caller.
  return static_cast<bool>(loaded.document.Save(path));
}

}  // namespace

std::string AdditionalParametersPath(const std::string& appDirectory) {
  return JoinPath(JoinPath(appDirectory, "Config"), "AdditionalPara1.ini");
}

Criterion ReadCriterionSetting(const std::string& appDirectory) {
  const int stored = ReadProfileInt(AdditionalParametersPath(appDirectory), kSection, kCriterionKey, 0);
  // Only a stored 1 selects sample deviation; 0, a missing key (read as the default 0) or 2 all
  // give the value range.
  return stored == 1 ? Criterion::SampleDeviation : Criterion::ValueRange;
}

bool WriteCriterionSetting(const std::string& appDirectory, Criterion criterion) {
  // Stored as the enumerator's integer value in decimal text, which the read side compares with 1.
  return WriteBasicParameter(appDirectory, kCriterionKey, std::to_string(static_cast<int>(criterion)));
}

std::string ReadConfigurationInUse(const std::string& appDirectory) {
  return ReadProfileString(AdditionalParametersPath(appDirectory), kSection, kConfigurationKey, "");
}

bool WriteConfigurationInUse(const std::string& appDirectory, const std::string& configFilePath) {
  return WriteBasicParameter(appDirectory, kConfigurationKey, configFilePath);
}

}  // namespace vn
