/*
 * Deletes the regular ".ini" files directly inside the sample work directory and returns how many
 * were removed.
 */
#include "samples/sample_work_directory.h"

#include <filesystem>
#include <system_error>

#include "platform/native_path.h"

namespace vn {

namespace fs = std::filesystem;

std::size_t DeleteSampleFiles(const std::string& sampleWorkDirectory) {
  std::error_code error;
  std::size_t deleted = 0;
  // A directory that cannot be opened, or an error while iterating, ends the loop with the count
  // so far. A per-file error only skips that entry. The extension test is case-sensitive.
  for (fs::directory_iterator it(NativePath(sampleWorkDirectory), error), end; !error && it != end; it.increment(error)) {
    std::error_code fileError;
    if (!it->is_regular_file(fileError) || it->path().extension() != ".ini") continue;
    if (fs::remove(it->path(), fileError)) ++deleted;
  }
  return deleted;
}

}  // namespace vn
