/*
 * Supplies the tester's standard directories, with fixed fallbacks when the system cannot report
 * them, joins path text, and creates or checks directories through NativePath so UTF-8 names reach
 * the file system intact.
 */
#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/native_path.h"

namespace vn {

namespace fs = std::filesystem;

std::string CurrentDirectory() {
  std::error_code error;
  const fs::path path = fs::current_path(error);
  return error ? std::string(".") : Utf8Path(path);
}

std::string TemporaryDirectory() {
#if defined(_WIN32)
  std::error_code error;
  const fs::path path = fs::temp_directory_path(error);
  return error ? std::string("C:\\") : Utf8Path(path);
#else
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? std::string(tmp) : std::string("/tmp");
#endif
}

std::string DefaultSampleWorkDirectory() {
#if defined(_WIN32)
  return "C:\\TemporarySamples";
#else
  return JoinPath(TemporaryDirectory(), "TemporarySamples");
#endif
}

std::string JoinPath(const std::string& left, const std::string& right) {
  if (left.empty()) return right;
  const char last = left.back();
  if (last == '/' || last == '\\') return left + right;
#if defined(_WIN32)
  return left + "\\" + right;
#else
  return left + "/" + right;
#endif
}

bool EnsureDirectory(const std::string& path) { return EnsureDirectoryError(path) == 0; }

int EnsureDirectoryError(const std::string& path) {
  std::error_code error;
  const fs::path folder = NativePath(path);
  if (fs::is_directory(folder, error)) return 0;
  fs::create_directories(folder, error);
  // Checked again with its own error code, so a directory that exists after the call counts as
  // success whatever create_directories reported.
  std::error_code ignored;
  if (fs::is_directory(folder, ignored)) return 0;
  const std::error_condition cause = error.default_error_condition();
  // The generic errno value when the failure maps to one; otherwise, including when no error was
  // reported, ENOTDIR.
  return error && cause.category() == std::generic_category() ? cause.value() : ENOTDIR;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return fs::exists(NativePath(path), error);
}

}  // namespace vn
