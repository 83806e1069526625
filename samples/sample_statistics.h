// What is computed over the nodes of samples: the summary values of the VA
// and KEY areas of one sample, and the node-by-node average of several.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "config/operator_message.h"
#include "engine/test_parameters.h"
#include "samples/sample_file.h"

namespace vn {

// --- summary values ----------------------------------------------------------

// The summary values written into every sample file: smallest, largest and
// average value of the VA display nodes and of the KEY display nodes.

// The starting minimum; a sample without VA nodes keeps it as VAmin.
inline constexpr std::uint32_t kNoSampleMinimum = 0xFFFFFF;  // 16777215

// Comparisons are made on the values as unsigned 32-bit numbers; averages are
// truncated toward zero and 0 for an area without nodes. A sample without KEY
// nodes gets 0 for KEYmin and KEYmax, one without VA nodes keeps VAmin at
// kNoSampleMinimum and VAmax at 0.
AreaStatistics ComputeAreaStatistics(const TestParameters& parameters, const SampleValues& values);

// --- averaging ---------------------------------------------------------------

// The node-by-node average of several sample files, as "生成平均样本"
// computes it before writing the average sample. Every file weighs the same:
// a VA or KEY display node gets the sum of its values divided by the number
// of files, truncated toward zero; an other display node gets 0. Every file
// must be a whole sample of the configuration (see CheckSampleFile).

inline constexpr std::size_t kFewestSamplesForAverage = 3;

struct SampleAverageResult {
  bool ok = false;
  SampleValues values;      // the averaged values; 0 at nodes the files do not speak about
  OperatorMessage message;  // why nothing was averaged
};

// Refused with the dialog's "至少3个" message for fewer than three files, and
// with the file's refusal when one of them cannot be read or is no sample of
// this configuration (it would otherwise drag nodes towards zero).
SampleAverageResult AverageSamples(const std::vector<std::string>& paths, const TestParameters& parameters);

}  // namespace vn
