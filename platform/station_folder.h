// Where a station keeps its "Config" and "Sample" folders when it is started
// without --workdir: an installed program is started from a menu or desktop
// entry with the home folder (or any folder) as its current directory, so the
// current directory is no place for a station's files.
//
// - Linux: $XDG_DATA_HOME/vn4820-tester, or ~/.local/share/vn4820-tester when
//   XDG_DATA_HOME is unset or not an absolute path.
// - Windows: the program's own folder, as stations have always had it, or
//   %LOCALAPPDATA%\vn4820-tester when that folder cannot be written (the
//   program installed under "Program Files").
// When none of these can be named, the current directory.
#pragma once

#include <functional>
#include <string>

namespace vn {

inline constexpr char kStationFolderName[] = "vn4820-tester";

// What the choice depends on, so it can be tried with any environment.
struct StationFolderEnvironment {
  std::function<std::string(const char* name)> variable;  // empty when unset
  std::string programFolder;                              // Windows: the .exe's folder
  std::function<bool(const std::string& folder)> writable;
  std::string currentDirectory;
  bool windows = false;
};

std::string StationFolderFor(const StationFolderEnvironment& environment);

// The station folder of this process.
std::string DefaultStationFolder();

}  // namespace vn
