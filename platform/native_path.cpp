/*
 * Converts between the program's UTF-8 path text and std::filesystem paths, and opens or removes
 * files by such paths; on Windows each conversion goes through UTF-16, elsewhere the bytes pass
 * unchanged.
 */
#include "platform/native_path.h"

#include <system_error>

#if defined(_WIN32)
#include "platform/windows/wide_text.h"
#endif

namespace vn {

#if defined(_WIN32)

std::filesystem::path NativePath(std::string_view utf8) { return std::filesystem::path(WideFromUtf8(utf8)); }

std::string Utf8Path(const std::filesystem::path& path) { return Utf8FromWide(path.native()); }

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) {
  return _wfopen(WideFromUtf8(utf8Path).c_str(), WideFromUtf8(mode).c_str());
}

#else

std::filesystem::path NativePath(std::string_view utf8) { return std::filesystem::path(std::string(utf8)); }

std::string Utf8Path(const std::filesystem::path& path) { return path.string(); }

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) { return std::fopen(utf8Path.c_str(), mode); }

#endif

bool RemoveFile(const std::string& utf8Path) {
  std::error_code error;
  // True only when this call removed a file; a file that was already missing, or a failure whose
  // error is swallowed, gives false.
  return std::filesystem::remove(NativePath(utf8Path), error);
}

}  // namespace vn
