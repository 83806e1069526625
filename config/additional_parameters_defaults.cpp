/*
 * Builds the additional-parameters document a new station starts with, lists the sections and keys
 * that file may hold, and loads or creates it. Loading a missing file yields the default document
 * in memory without writing it. CreateAdditionalParametersIfMissing saves that same document, but
 * only when nothing exists at the path.
 */
#include "config/additional_parameters_defaults.h"

#include "config/criterion_setting.h"
#include "platform/paths.h"

namespace vn {

ProfileDocument DefaultAdditionalParameters() {
  ProfileDocument file;
  file.WriteString("BasicParameters", "Criterion", "0");
  file.WriteString("BasicParameters", "BasicParametersFullDirectory", "");
  for (const char* key : {"DeviationMethod", "AbsoluteDeviationNegative", "AbsoluteDeviationPositive",
                          "RelativeDeviationNegative", "RelativeDeviationPositive"})
    file.WriteString("TestStandards", key, "0");
  file.WriteString("SampleInformation", "NumberOfSamplesListMAX", std::to_string(kDefaultSampleListCapacity));
  file.WriteString("SampleInformation", "NumberOfSamplesListed", "0");
  return file;
}

// Built once on first call; it accepts SampleInUseFullDirectory and SampleInUseFingerprint, which
// the default document does not write.
const ProfileRules& AdditionalParametersRules() {
  static const ProfileRules rules{
      {SectionWithKeys("BasicParameters", {"Criterion", "BasicParametersFullDirectory"}),
       SectionWithKeys("TestStandards", {"DeviationMethod", "AbsoluteDeviationNegative", "AbsoluteDeviationPositive",
                                         "RelativeDeviationNegative", "RelativeDeviationPositive"}),
       SectionWithKeys("SampleInformation", {"NumberOfSamplesListMAX", "NumberOfSamplesListed",
                                             "SampleInUseFullDirectory", "SampleInUseFingerprint"})},
      false};
  return rules;
}

ProfileLoadResult LoadAdditionalParameters(const std::string& path) {
  ProfileLoadResult loaded = ProfileDocument::Load(path);
  // Only the Missing status is given the defaults; any other status keeps the document Load
  // returned.
  if (loaded.status == ProfileLoadStatus::Missing) loaded.document = DefaultAdditionalParameters();
  return loaded;
}

bool CreateAdditionalParametersIfMissing(const std::string& appDirectory) {
  const std::string path = AdditionalParametersPath(appDirectory);
  // An existing file counts as success and is neither read nor changed.
  if (FileExists(path)) return true;
  // False when saving the default document fails.
  return static_cast<bool>(DefaultAdditionalParameters().Save(path));
}

}  // namespace vn
