/*
 * Builds the path of candidate name number attempt for a new sample: the stamp of that second,
 * plus "-N" after the first.
 */
#include "samples/sample_file_name.h"

#include "platform/paths.h"

namespace vn {

std::optional<std::string> SampleFileCandidate(const std::string& directory, const SampleTime& time, int attempt) {
  if (attempt < 1 || attempt > kLastSampleNameSuffix) return std::nullopt;
  const std::string stamp = SampleFileStamp(time);
  return JoinPath(directory, attempt == 1 ? stamp + ".ini" : stamp + "-" + std::to_string(attempt) + ".ini");
}

}  // namespace vn
