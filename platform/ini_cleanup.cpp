/*
 * Deletes the regular files directly in one folder whose names end in ".ini", as compared by
 * ProfileNamesEqual, counting deletions and failures. folderListed is false when the folder cannot
 * be opened.
 */
#include "platform/ini_cleanup.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/native_path.h"
#include "platform/profile_line.h"

namespace vn {

namespace fs = std::filesystem;

namespace {

// The matching files are collected first, so deleting never disturbs the listing.
std::vector<fs::path> ListIniFiles(const fs::path& folder, bool& listed) {
  std::vector<fs::path> files;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  listed = !error;
  // A listing error ends the loop but keeps the files already found.
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    std::error_code kindError;
    // An entry whose type cannot be read is skipped.
    if (!entries->is_regular_file(kindError)) continue;
    if (HasIniExtension(Utf8Path(entries->path().filename()))) files.push_back(entries->path());
  }
  return files;
}

}  // namespace

bool HasIniExtension(const std::string& fileName) {
  constexpr std::string_view kExtension = ".ini";
  // Example: "A.INI" has its last four characters ".INI" compared with ".ini".
  if (fileName.size() < kExtension.size()) return false;
  return ProfileNamesEqual(std::string_view(fileName).substr(fileName.size() - kExtension.size()),
                           kExtension);
}

IniCleanupResult DeleteIniFiles(const std::string& folder) {
  IniCleanupResult result;
  for (const fs::path& file : ListIniFiles(NativePath(folder), result.folderListed)) {
    std::error_code error;
    // remove also returns false for a file already gone, which counts as failed.
    if (fs::remove(file, error)) {
      ++result.deleted;
    } else {
      ++result.failed;
    }
  }
  return result;
}

}  // namespace vn
