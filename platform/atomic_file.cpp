#include "platform/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/write_target.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vn {

namespace {

std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
#if defined(_WIN32)
  const unsigned long pid = GetCurrentProcessId();
#else
  const unsigned long pid = static_cast<unsigned long>(::getpid());
#endif
  return TemporaryNamePrefix(path) + std::to_string(pid) + "-" + std::to_string(counter++);
}

AtomicWriteResult Failure(WriteStep step, int error) {
  AtomicWriteResult result;
  result.failedStep = step;
  result.systemMessage = error != 0 ? std::strerror(error) : "injected failure";
  return result;
}

AtomicWriteResult Refusal(const WriteTarget& target) {
  AtomicWriteResult result;
  result.failedStep = WriteStep::Open;
  result.systemMessage = target.path + ": " + target.problem;
  return result;
}

bool Injected(const WriteFaultHook& fault, WriteStep step) { return fault && fault(step); }

bool FlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#if defined(_WIN32)
  return _commit(_fileno(file)) == 0;
#else
  return ::fsync(::fileno(file)) == 0;
#endif
}

// A new file of its own (never one another writer made), with the mode and,
// where this account may set it, the owner of the file it will replace.
std::FILE* CreateTemporary(const std::string& temporary, const WriteTarget& target) {
#if defined(_WIN32)
  (void)target;
  return std::fopen(temporary.c_str(), "wb");
#else
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  if (target.exists) {
    // Where the system refuses to keep another account's ownership, the file becomes ours.
    [[maybe_unused]] const int modeKept = ::fchmod(fd, static_cast<mode_t>(target.mode));
    [[maybe_unused]] const int ownerKept =
        ::fchown(fd, static_cast<uid_t>(target.owner), static_cast<gid_t>(target.group));
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) ::close(fd);
  return file;
#endif
}

// Gives the written temporary file the name `to` only when nothing has it;
// `taken` tells a name in use from other failures.
bool PlaceNewFile(const std::string& from, const std::string& to, bool& taken) {
#if defined(_WIN32)
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0) return true;
  const DWORD error = GetLastError();
  taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
  return false;
#else
  if (::link(from.c_str(), to.c_str()) != 0) {
    taken = errno == EEXIST;
    return false;
  }
  ::unlink(from.c_str());
  return true;
#endif
}

bool ReplaceFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

// After the rename the folder's entry is what makes the new file last; a
// failure here leaves the file written, so it is not reported.
void FlushFolderOf(const std::string& path) {
#if !defined(_WIN32)
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#else
  (void)path;
#endif
}

enum class Placement { Replace, CreateNew };

AtomicWriteResult WriteThroughTemporary(const std::string& path, std::string_view bytes, const WriteFaultHook& fault,
                                        Placement placement) {
  const WriteTarget target = ResolveWriteTarget(path);
  if (!target.ok) return Refusal(target);
  RemoveStaleTemporaries(target.path);
  const std::string temporary = TemporaryNameFor(target.path);
  if (Injected(fault, WriteStep::Open)) return Failure(WriteStep::Open, 0);
  std::FILE* file = CreateTemporary(temporary, target);
  if (file == nullptr) return Failure(WriteStep::Open, errno);

  auto abandon = [&](WriteStep step, int error) {
    std::fclose(file);
    std::remove(temporary.c_str());
    return Failure(step, error);
  };
  if (Injected(fault, WriteStep::Write)) return abandon(WriteStep::Write, 0);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    return abandon(WriteStep::Write, errno);
  if (Injected(fault, WriteStep::Flush)) return abandon(WriteStep::Flush, 0);
  if (!FlushToDisk(file)) return abandon(WriteStep::Flush, errno);
  if (std::fclose(file) != 0) {
    std::remove(temporary.c_str());
    return Failure(WriteStep::Flush, errno);
  }
  const bool renameInjected = Injected(fault, WriteStep::Rename);
  bool taken = false;
  const bool placed = !renameInjected && (placement == Placement::Replace
                                              ? ReplaceFile(temporary, target.path)
                                              : PlaceNewFile(temporary, target.path, taken));
  if (!placed) {
    const int error = renameInjected ? 0 : errno;
    std::remove(temporary.c_str());
    AtomicWriteResult failure = Failure(WriteStep::Rename, error);
    failure.nameTaken = taken;
    return failure;
  }
  FlushFolderOf(target.path);
  AtomicWriteResult result;
  result.ok = true;
  return result;
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                      const WriteFaultHook& fault) {
  return WriteThroughTemporary(path, bytes, fault, Placement::Replace);
}

AtomicWriteResult CreateFileAtomically(const std::string& path, std::string_view bytes,
                                       const WriteFaultHook& fault) {
  return WriteThroughTemporary(path, bytes, fault, Placement::CreateNew);
}

}  // namespace vn
