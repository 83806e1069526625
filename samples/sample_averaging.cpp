/*
 * Averages sample files node by node. Each file is checked against the configuration, and its VA
 * and KEY values are added into one 64-bit total per node. Each total is then divided by the
 * number of files. One bad file stops the whole average with that file's refusal.
 */
#include "samples/sample_averaging.h"

#include <array>
#include <cstdint>

#include "samples/sample_messages.h"
#include "samples/sample_nodes.h"
#include "samples/sample_row_reader.h"

namespace vn {

SampleAverageResult AverageSamples(const std::vector<std::string>& paths, const TestParameters& parameters) {
  SampleAverageResult result;
  if (paths.size() < kFewestSamplesForAverage) {
    result.message = SampleDialogMessage(kTooFewSamplesForAverageText);
    return result;
  }
  std::array<std::int64_t, kNodeCount> sums{};
  for (const std::string& path : paths) {
    const SampleFileCheck check = ReadSampleRows(
        path, parameters, [&](std::uint8_t x, std::uint8_t y, std::int32_t value) { sums[NodeIndex(x, y)] += value; });
    if (!check.ok()) {
      result.message = SampleFileRefusedMessage(path, check);
      return result;
    }
  }
  const auto count = static_cast<std::int64_t>(paths.size());
  // For example, three files reading 100, 101 and 103 at a node give 304, and 304 / 3 = 101.
  ForEachDisplayNode(parameters, [&](std::uint8_t x, std::uint8_t y, NodeArea area) {
    // Integer division truncates toward zero.
    result.values.At(x, y) = CarriesSampleValue(area) ? static_cast<std::int32_t>(sums[NodeIndex(x, y)] / count) : 0;
  });
  result.ok = true;
  return result;
}

}  // namespace vn
