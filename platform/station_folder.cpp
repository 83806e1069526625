/*
 * Chooses the folder a station keeps its files in. StationFolderFor applies the rules to a
 * StationFolderEnvironment alone, so the choice can be tried with any variables, folders and
 * writable check; DefaultStationFolder fills that environment from the running process, with
 * windows set only in a Windows build.
 */
#include "platform/station_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/native_path.h"
#include "platform/paths.h"
#include "platform/atomic_file.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace vn {

namespace {

// Only a leading '/' counts, as this is applied to Linux folders only.
bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// The folders are named for the system they are chosen for, whatever system
// the choice runs on.
std::string Join(const std::string& left, const std::string& right, char separator) {
  // No separator is doubled: Join("/home/a/", "x", '/') and Join("/home/a", "x", '/') both give
  // "/home/a/x".
  const bool separated = !left.empty() && (left.back() == '/' || left.back() == separator);
  return separated ? left + right : left + separator + right;
}

std::string LinuxStationFolder(const StationFolderEnvironment& e) {
  const std::string dataHome = e.variable("XDG_DATA_HOME");
  if (IsAbsolute(dataHome)) return Join(dataHome, kStationFolderName, '/');
  const std::string home = e.variable("HOME");
  if (IsAbsolute(home)) return Join(home, std::string(".local/share/") + kStationFolderName, '/');
  // A relative XDG_DATA_HOME or HOME is passed over as if it were unset.
  return e.currentDirectory;
}

std::string WindowsStationFolder(const StationFolderEnvironment& e) {
  if (!e.programFolder.empty() && e.writable(e.programFolder)) return e.programFolder;
  const std::string localAppData = e.variable("LOCALAPPDATA");
  if (!localAppData.empty()) return Join(localAppData, kStationFolderName, '\\');
  // Reached when the program folder cannot be written and LOCALAPPDATA is empty; the program
  // folder is still preferred to the current directory.
  return e.programFolder.empty() ? e.currentDirectory : e.programFolder;
}

std::string EnvironmentVariable(const char* name) {
#if defined(_WIN32)
  std::wstring wide(name, name + std::char_traits<char>::length(name));
  // A size of 0 means unset; this size counts the terminating NUL and the second call's result
  // does not, so the string is cut to that length.
  const DWORD size = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(wide.c_str(), value.data(), size);
  value.resize(length);
  return Utf8Path(std::filesystem::path(value));
#else
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
#endif
}

std::string ProgramFolder() {
#if defined(_WIN32)
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // A length that fills the whole buffer means the path was cut, so no folder is returned.
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  return Utf8Path(std::filesystem::path(path).parent_path());
#else
  return {};
#endif
}

// A folder can be written when a file can be made in it (its permissions
// alone do not say so on Windows). A probe left by an earlier start that was
// cut short was made there too.
bool FolderWritable(const std::string& folder) {
  const std::string probe = JoinPath(folder, ".vn4820-write-probe");
  const AtomicWriteResult made = CreateFileAtomically(probe, "");
  // A probe name already taken shows a file was made there before, so the folder still counts as
  // writable.
  if (!made && !made.nameTaken) return false;
  std::error_code error;
  std::filesystem::remove(NativePath(probe), error);
  return true;
}

}  // namespace

std::string StationFolderFor(const StationFolderEnvironment& environment) {
  return environment.windows ? WindowsStationFolder(environment) : LinuxStationFolder(environment);
}

std::string DefaultStationFolder() {
  StationFolderEnvironment environment;
  environment.variable = EnvironmentVariable;
  environment.programFolder = ProgramFolder();
  environment.writable = FolderWritable;
  environment.currentDirectory = CurrentDirectory();
#if defined(_WIN32)
  environment.windows = true;
#endif
  return StationFolderFor(environment);
}

}  // namespace vn
