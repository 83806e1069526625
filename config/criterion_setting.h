// The judgement basis and the configuration file kept across runs: keys
// `Criterion` and `BasicParametersFullDirectory` in section `BasicParameters`
// of "Config/AdditionalPara1.ini" under the working directory. The
// configuration dialog reads the basis when it opens and writes it when it
// closes; the configuration file is named whenever one is confirmed, and both
// are read back when the station starts. Failures are silent, as the profile
// functions are, and a missing file or key reads as 0 or empty.
#pragma once

#include <string>

#include "engine/test_parameters.h"

namespace vn {

// <appDirectory>/Config/AdditionalPara1.ini
std::string AdditionalParametersPath(const std::string& appDirectory);

// Stored as 0 value range, 1 sample deviation; any stored value other than 1
// reads as the value range.
Criterion ReadCriterionSetting(const std::string& appDirectory);

// Written as plain decimal text; false when the file could not be written.
bool WriteCriterionSetting(const std::string& appDirectory, Criterion criterion);

// The path of the configuration text file in use; empty when none is named.
std::string ReadConfigurationInUse(const std::string& appDirectory);
// False when the file could not be written (or the path holds a line break).
bool WriteConfigurationInUse(const std::string& appDirectory, const std::string& configFilePath);

}  // namespace vn
