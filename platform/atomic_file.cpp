#include "platform/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/native_path.h"
#include "platform/write_target.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_error.h"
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

constexpr const char* kInjectedFailure = "injected failure";

AtomicWriteResult Failure(WriteStep step, std::string systemMessage) {
  AtomicWriteResult result;
  result.failedStep = step;
  result.systemMessage = std::move(systemMessage);
  return result;
}

AtomicWriteResult Failure(WriteStep step, int error) {
  return Failure(step, error != 0 ? std::string(std::strerror(error)) : std::string(kInjectedFailure));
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
  return OpenFile(temporary, "wb");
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

// The outcome of giving the temporary file its final name: the system's own
// words when it refused, read right after the call that failed.
struct Placed {
  bool ok = false;
  bool taken = false;  // a file of that name is there already
  std::string systemMessage;
};

#if defined(_WIN32)

Placed MoveInto(const std::string& from, const std::string& to, DWORD flags) {
  Placed placed;
  if (MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), flags | MOVEFILE_WRITE_THROUGH) != 0) {
    placed.ok = true;
    return placed;
  }
  const DWORD error = GetLastError();
  placed.taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
  placed.systemMessage = WindowsErrorText(error);
  return placed;
}

// Gives the written temporary file the name `to` only when nothing has it.
Placed PlaceNewFile(const std::string& from, const std::string& to) { return MoveInto(from, to, 0); }

Placed ReplaceFile(const std::string& from, const std::string& to) {
  return MoveInto(from, to, MOVEFILE_REPLACE_EXISTING);
}

#else

Placed SystemRefused() {
  Placed placed;
  placed.taken = errno == EEXIST;
  placed.systemMessage = std::strerror(errno);
  return placed;
}

// Gives the written temporary file the name `to` only when nothing has it.
Placed PlaceNewFile(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) != 0) return SystemRefused();
  ::unlink(from.c_str());
  return Placed{true, false, {}};
}

Placed ReplaceFile(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return SystemRefused();
  return Placed{true, false, {}};
}

#endif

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
    RemoveFile(temporary);
    return Failure(step, error);
  };
  if (Injected(fault, WriteStep::Write)) return abandon(WriteStep::Write, 0);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    return abandon(WriteStep::Write, errno);
  if (Injected(fault, WriteStep::Flush)) return abandon(WriteStep::Flush, 0);
  if (!FlushToDisk(file)) return abandon(WriteStep::Flush, errno);
  if (std::fclose(file) != 0) {
    const int error = errno;
    RemoveFile(temporary);
    return Failure(WriteStep::Flush, error);
  }
  if (Injected(fault, WriteStep::Rename)) {
    RemoveFile(temporary);
    return Failure(WriteStep::Rename, kInjectedFailure);
  }
  const Placed placed = placement == Placement::Replace ? ReplaceFile(temporary, target.path)
                                                        : PlaceNewFile(temporary, target.path);
  if (!placed.ok) {
    RemoveFile(temporary);
    AtomicWriteResult failure = Failure(WriteStep::Rename, placed.systemMessage);
    failure.nameTaken = placed.taken;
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
