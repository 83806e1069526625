// Where the program's paths meet the file system. Inside the program every
// path is UTF-8 text; on Windows the file system takes UTF-16, so a path is
// converted explicitly here rather than through the process code page (which
// turns Chinese folder names into "???" under a Western code page and into
// other characters under the library's default conversion). Elsewhere a path
// is handed to the system byte for byte.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace vn {

std::filesystem::path NativePath(std::string_view utf8);

// The path as UTF-8 text.
std::string Utf8Path(const std::filesystem::path& path);

// std::fopen for a UTF-8 path (_wfopen on Windows).
std::FILE* OpenFile(const std::string& utf8Path, const char* mode);

// std::remove for a UTF-8 path; true when the file is gone.
bool RemoveFile(const std::string& utf8Path);

}  // namespace vn
