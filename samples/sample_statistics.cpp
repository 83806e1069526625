/*
 * Summarises the values of one sample per area, and averages several sample files node by node.
 * ComputeAreaStatistics walks the display nodes and sends VA values and KEY values into two
 * separate accumulators. AverageSamples adds every file's rows into one 64-bit slot per node
 * through ReadSampleRows, and divides only after every file has been read.
 */
#include "samples/sample_statistics.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "samples/sample_file.h"
#include "samples/sample_messages.h"

namespace vn {

// --- summary values ----------------------------------------------------------

namespace {

// Keeps a running minimum, maximum, sum and count for one area. The minimum starts at
// kNoSampleMinimum and the maximum at 0, so an accumulator that was never fed has its maximum
// below its minimum.
struct AreaAccumulator {
  std::uint32_t minimum = kNoSampleMinimum;
  std::uint32_t maximum = 0;
  std::int64_t sum = 0;
  std::int64_t count = 0;

  void Add(std::int32_t value) {
    // Minimum and maximum compare the unsigned cast, while the sum keeps the signed value: -1
    // compares as 4294967295 and becomes the maximum, yet adds -1 to the sum.
    const auto asUnsigned = static_cast<std::uint32_t>(value);
    if (asUnsigned > maximum) maximum = asUnsigned;
    if (asUnsigned < minimum) minimum = asUnsigned;
    sum += value;
    ++count;
  }

  std::int32_t Average() const {
    // An area with no nodes gives 0 instead of dividing by zero. Example: a sum of 7 over 2 nodes
    // gives 3, and a sum of -7 gives -3.
    if (count == 0) return 0;
    return static_cast<std::int32_t>(std::trunc(static_cast<double>(sum) / static_cast<double>(count)));
  }
};

}  // namespace

AreaStatistics ComputeAreaStatistics(const TestParameters& parameters, const SampleValues& values) {
  AreaAccumulator va;
  AreaAccumulator key;
  ForEachDisplayNode(parameters, [&](std::uint8_t x, std::uint8_t y, NodeArea area) {
    if (area == NodeArea::Visible) va.Add(values.At(x, y));
    if (area == NodeArea::Key) key.Add(values.At(x, y));
  });
  // Any Add leaves minimum <= maximum, so this test is true only for an area that got no values at
  // all.
  if (key.maximum < key.minimum) key.minimum = key.maximum = 0;  // no KEY node seen

  AreaStatistics statistics;
  statistics.VAmin = va.minimum;
  statistics.VAmax = va.maximum;
  statistics.VAaverage = va.Average();
  statistics.KEYmin = key.minimum;
  statistics.KEYmax = key.maximum;
  statistics.KEYaverage = key.Average();
  return statistics;
}

// --- averaging ---------------------------------------------------------------

SampleAverageResult AverageSamples(const std::vector<std::string>& paths, const TestParameters& parameters) {
  SampleAverageResult result;
  // The count is checked before any file is opened.
  if (paths.size() < kFewestSamplesForAverage) {
    result.message = SampleDialogMessage(kTooFewSamplesForAverageText);
    return result;
  }
  // One zeroed 64-bit sum per node, indexed by NodeIndex, so adding many 32-bit values cannot
  // overflow it.
  std::array<std::int64_t, kNodeCount> sums{};
  for (const std::string& path : paths) {
    const SampleFileCheck check = ReadSampleRows(
        path, parameters, [&](std::uint8_t x, std::uint8_t y, std::int32_t value) { sums[NodeIndex(x, y)] += value; });
    // The first refused file ends the whole average; the sums gathered so far are dropped and ok
    // stays false.
    if (!check.ok()) {
      result.message = SampleFileRefusedMessage(path, check);
      return result;
    }
  }
  const auto count = static_cast<std::int64_t>(paths.size());
  // Example: a VA node holding 10, 11 and 13 in three files sums to 34 and gets 11; a sum of -34
  // gets -11. Display nodes that carry no sample value are written 0.
  ForEachDisplayNode(parameters, [&](std::uint8_t x, std::uint8_t y, NodeArea area) {
    // Integer division truncates toward zero.
    result.values.At(x, y) = CarriesSampleValue(area) ? static_cast<std::int32_t>(sums[NodeIndex(x, y)] / count) : 0;
  });
  result.ok = true;
  return result;
}

}  // namespace vn
