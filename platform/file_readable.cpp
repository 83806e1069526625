/*
 * True when a non-empty path is not a directory and opens for binary reading; a failed directory
 * check leaves the decision to the open.
 */
#include "platform/file_readable.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/native_path.h"

namespace vn {

bool FileReadable(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  const std::filesystem::path nativePath = NativePath(path);
  if (std::filesystem::is_directory(nativePath, error)) return false;
  std::ifstream file(nativePath, std::ios::binary);
  return file.is_open();
}

}  // namespace vn
