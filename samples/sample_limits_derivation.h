// The limits of the sample-deviation judgement: derived node by node from a
// sample file under the deviation settings, and recorded in two files
// whenever a sample is put into use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/operator_message.h"
#include "engine/sample_limits.h"
#include "engine/test_parameters.h"
#include "platform/atomic_file.h"
#include "samples/sample_file.h"
#include "samples/sample_settings.h"

namespace vn {

// --- derivation --------------------------------------------------------------

// Turning a sample file into the per-node limits of the sample-deviation
// judgement. Only the VA and KEY display nodes of the configuration in force
// get limits; every other entry is 0.

struct NodeLimits {
  std::int32_t lower = 0;
  std::int32_t upper = 0;
  friend bool operator==(const NodeLimits&, const NodeLimits&) = default;
};

// Absolute: v - negative .. v + positive. Percentage: v * (100 - negative) / 100
// .. v * (100 + positive) / 100, in double precision, truncated toward zero.
// A limit beyond the 32-bit range is held at the range's end.
NodeLimits LimitsForSampleValue(std::int32_t value, const DeviationSettings& settings);

struct SampleLimitsResult {
  SampleFileStatus status = SampleFileStatus::Missing;
  SampleLimits limits;      // all 0 unless the file was usable
  OperatorMessage message;  // when the file cannot be read or is no sample of this configuration

  bool ok() const { return status == SampleFileStatus::Usable; }
};

// A sample file that cannot be read, or is no sample of this configuration,
// gives no limits: the caller keeps the ones in force instead of judging
// every film against zeros.
SampleLimitsResult DeriveSampleLimits(const std::string& path, const TestParameters& parameters,
                                      const DeviationSettings& settings);

// --- the limit files ---------------------------------------------------------

// The two record files of the limits in use, rewritten whenever a sample is
// put into use: "Config\SampleRawDataLow.ini" with the lower limits, then
// "Config\SampleRawDataHigh.ini" with the upper ones. Each holds, in section
// `Sample_Context`, the rows Y0 .. Y51 of 32 tokens (x = 0 .. 31), zeros
// included, whatever the channel counts. Other content of an existing file
// stays; a file that exists but cannot be read is left alone.

// Row y of one limit array: for x = 0 .. 31 the limit right-aligned in five
// characters and a comma; a limit of more than five characters is written
// whole ("-12345,").
std::string LimitRowText(const std::array<std::int32_t, kNodeCount>& limits, std::size_t y);

struct LimitFilesResult {
  bool ok = false;
  OperatorMessage message;  // names the first file that could not be written
};

// Stops at the first file that cannot be written.
LimitFilesResult WriteSampleLimitFiles(const std::string& appDirectory, const SampleLimits& limits,
                                       const WriteFaultHook& fault = {});

}  // namespace vn
