// The name of a new sample file: the moment of writing, "YYYYMMDDhhmmss.ini",
// in the sample work directory. A name that is already taken (a second sample
// within the same second) gets "-2" before ".ini", then "-3" and so on, so no
// sample ever replaces another.
#pragma once

#include <optional>
#include <string>

#include "samples/sample_time.h"

namespace vn {

inline constexpr int kLastSampleNameSuffix = 9999;

// The candidate name number `attempt`: 1 the plain stamp, 2.. with "-N";
// nothing beyond kLastSampleNameSuffix.
std::optional<std::string> SampleFileCandidate(const std::string& directory, const SampleTime& time, int attempt);

}  // namespace vn
