/*
 * Turns the VA and KEY values of a sample file into per-node lower and upper limits, and writes
 * the two limit files. DeriveSampleLimits hands ReadSampleRows a callback that stores each visited
 * node's pair at NodeIndex(x, y), so nodes never visited keep their initial entries.
 * WriteSampleLimitFiles writes the lower array and then the upper one, each through
 * WriteLimitFile, which loads the existing file, replaces its rows and saves it.
 */
#include "samples/sample_limits_derivation.h"

#include <cmath>
#include <limits>

#include "platform/profile_document.h"
#include "samples/sample_file.h"
#include "samples/sample_messages.h"

namespace vn {

// --- derivation --------------------------------------------------------------

namespace {

constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
constexpr double kHighest = std::numeric_limits<std::int32_t>::max();

// Clamps first and then truncates toward zero. For example, 3000000000.0 becomes INT32_MAX and
// -7.9 becomes -7.
std::int32_t HeldToRange(double limit) {
  if (limit <= kLowest) return std::numeric_limits<std::int32_t>::min();
  if (limit >= kHighest) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::trunc(limit));
}

// Done in double precision. For example, a value of 1001 at 90 percent gives 900.9, which
// HeldToRange turns into 900.
double Percent(std::int32_t value, int percent) {
  return static_cast<double>(value) * static_cast<double>(percent) / 100.0;
}

}  // namespace

NodeLimits LimitsForSampleValue(std::int32_t value, const DeviationSettings& s) {
  // Only an exact kAbsoluteDeviation selects the absolute rule; any other method value falls
  // through to percentages. For example, value 1000 with -300/+500 gives 700..1500.
  if (s.DeviationMethod == kAbsoluteDeviation) {
    // Sums of two 32-bit numbers are exact in double.
    return {HeldToRange(static_cast<double>(value) - s.AbsoluteDeviationNegative),
            HeldToRange(static_cast<double>(value) + s.AbsoluteDeviationPositive)};
  }
  // For example, value 1000 with -10%/+10% gives 90% and 110%, that is 900..1100.
  return {HeldToRange(Percent(value, 100 - s.RelativeDeviationNegative)),
          HeldToRange(Percent(value, 100 + s.RelativeDeviationPositive))};
}

SampleLimitsResult DeriveSampleLimits(const std::string& path, const TestParameters& parameters,
                                      const DeviationSettings& settings) {
  SampleLimitsResult result;
  SampleLimits& limits = result.limits;
  const auto derive = [&](std::uint8_t x, std::uint8_t y, std::int32_t value) {
    const NodeLimits node = LimitsForSampleValue(value, settings);
    limits.lower[NodeIndex(x, y)] = node.lower;
    limits.upper[NodeIndex(x, y)] = node.upper;
  };
  // ReadSampleRows checks the whole file first; when it refuses the file, derive never runs and
  // the limits stay at their initial entries.
  const SampleFileCheck check = ReadSampleRows(path, parameters, derive);
  result.status = check.status;
  if (!result.ok()) result.message = SampleFileRefusedMessage(path, check);
  return result;
}

// --- the limit files ---------------------------------------------------------

namespace {

LimitFilesResult WriteLimitFile(const std::string& path, const std::array<std::int32_t, kNodeCount>& limits,
                                const WriteFaultHook& fault) {
  ProfileLoadResult loaded = ProfileDocument::Load(path);
  // Only an unreadable file stops here. A missing one goes on as an empty document and is created
  // by the save.
  if (loaded.status == ProfileLoadStatus::Unreadable) return {false, FileOpenFailedMessage(path)};
  ProfileDocument& file = loaded.document;
  // All kYChannelCount rows are rewritten whatever the configuration, so rows left from a larger
  // channel count are overwritten too.
  for (std::size_t y = 0; y < kYChannelCount; ++y)
    file.WriteString(kSampleContextSection, SampleRowKey(y), LimitRowText(limits, y));
  if (!file.Save(path, fault)) return {false, FileWriteFailedMessage(path)};
  return {true, {}};
}

}  // namespace

std::string LimitRowText(const std::array<std::int32_t, kNodeCount>& limits, std::size_t y) {
  std::string row;
  // Every X column is written, including nodes outside the channels in use.
  for (std::size_t x = 0; x < kXChannelCount; ++x) row += SampleValueToken(limits[NodeIndex(x, y)]);
  return row;
}

LimitFilesResult WriteSampleLimitFiles(const std::string& appDirectory, const SampleLimits& limits,
                                       const WriteFaultHook& fault) {
  // The lower file goes first. If it fails, the upper file is not attempted; if the upper file
  // fails, the new lower file stays written.
  const LimitFilesResult low = WriteLimitFile(SampleLowLimitFilePath(appDirectory), limits.lower, fault);
  if (!low.ok) return low;
  return WriteLimitFile(SampleHighLimitFilePath(appDirectory), limits.upper, fault);
}

}  // namespace vn
