/*
 * Works out where a whole-file write lands and cleans up after earlier writes. ResolveWriteTarget
 * follows symbolic links up to a hop limit, then checks what is at the end. A missing file is
 * accepted. A regular file is accepted along with its permission bits, owner and group, so the
 * replacement can keep them. Anything else is refused through Refused. Temporary files are named
 * from TemporaryNamePrefix plus "PID-N". RemoveStaleTemporaries deletes only those whose PID
 * parses and names another process that is no longer running.
 */
#include "platform/write_target.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/native_path.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace vn {

namespace fs = std::filesystem;

namespace {

// Once this many hops are used up, FollowLinks returns a path that is still a link, and
// ResolveWriteTarget refuses it, so a loop of links cannot spin for ever.
constexpr int kMaxLinkHops = 40;

// A relative link is taken against the link's own folder, so "dir/a" pointing at "b" becomes
// "dir/b". A read error stops the walk and returns the path as it stands.
fs::path FollowLinks(fs::path path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path link = fs::read_symlink(path, error);
    if (error) return path;
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return path;
}

WriteTarget Refused(const std::string& path, std::string problem) {
  WriteTarget target;
  target.path = path;
  target.problem = std::move(problem);
  return target;
}

// The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
// bits. If stat fails, the fields keep their defaults (mode 0, owner and group -1).
void KeepOwnerAndMode(WriteTarget& target) {
#if defined(_WIN32)
  target.mode = 0;
#else
  struct stat info {};
  if (::stat(target.path.c_str(), &info) != 0) return;
  target.mode = info.st_mode & 07777;
  target.owner = static_cast<long>(info.st_uid);
  target.group = static_cast<long>(info.st_gid);
#endif
}

// A process we may not inspect still counts as running, so its temporary is kept. On Windows that
// is any OpenProcess failure other than ERROR_INVALID_PARAMETER. Elsewhere it is kill with signal
// 0 failing with EPERM.
bool ProcessRuns(unsigned long pid) {
#if defined(_WIN32)
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
  CloseHandle(process);
  return true;
#else
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

unsigned long OwnProcessId() {
#if defined(_WIN32)
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(::getpid());
#endif
}

// The process id in "PID-N", or 0 for a name that is not one of ours.
unsigned long TemporaryOwner(std::string_view suffix) {
  unsigned long pid = 0;
  const auto [end, error] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), pid);
  // At least one digit is needed, followed by '-' and something after it. "123-4" gives 123, while
  // "123", "123-" and "x-1" give 0. An overflowing number also gives 0.
  if (error != std::errc{} || end == suffix.data() || end == suffix.data() + suffix.size() || *end != '-') return 0;
  return pid;
}

}  // namespace

WriteTarget ResolveWriteTarget(const std::string& path) {
  const fs::path followed = FollowLinks(NativePath(path));
  std::error_code error;
  const fs::file_status status = fs::symlink_status(followed, error);
  WriteTarget target;
  target.path = Utf8Path(followed);
  // Nothing is there yet, so the write creates the file; mode stays 0 and owner -1.
  if (status.type() == fs::file_type::not_found) {
    target.ok = true;
    return target;
  }
  // Still a link after FollowLinks: either the hop limit ran out or a link could not be read.
  if (status.type() == fs::file_type::symlink) return Refused(target.path, "too many symbolic links");
  if (error || status.type() != fs::file_type::regular)
    return Refused(target.path, "not a regular file (a folder or device is not replaced)");
  target.ok = true;
  target.exists = true;
  KeepOwnerAndMode(target);
  return target;
}

std::string TemporaryNamePrefix(const std::string& path) { return path + ".tmp"; }

void RemoveStaleTemporaries(const std::string& path) {
  const fs::path target = NativePath(path);
  // Only the file name gets the prefix, because it is compared against directory entry names
  // below.
  const std::string prefix = TemporaryNamePrefix(Utf8Path(target.filename()));
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code error;
  // Iteration stops quietly at the first error, and a folder that cannot be opened removes
  // nothing.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = Utf8Path(it->path().filename());
    if (!name.starts_with(prefix)) continue;
    const unsigned long owner = TemporaryOwner(std::string_view(name).substr(prefix.size()));
    // Our own temporaries may belong to a write in progress. Removal errors are ignored; the file
    // is simply tried again on a later call.
    if (owner == 0 || owner == OwnProcessId() || ProcessRuns(owner)) continue;
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

}  // namespace vn
