// Deviation rules for the sample tests: an absolute amount or a percentage
// below and above the sample value.
#pragma once

#include <cstdint>

#include "samples/sample_settings.h"

namespace vn::test {

inline DeviationSettings Absolute(std::int32_t below, std::int32_t above) {
  DeviationSettings s;
  s.DeviationMethod = kAbsoluteDeviation;
  s.AbsoluteDeviationNegative = below;
  s.AbsoluteDeviationPositive = above;
  return s;
}

inline DeviationSettings Percentage(std::uint8_t below, std::uint8_t above) {
  DeviationSettings s;
  s.DeviationMethod = kPercentageDeviation;
  s.RelativeDeviationNegative = below;
  s.RelativeDeviationPositive = above;
  return s;
}

}  // namespace vn::test
