/*
 * Holds a per-name lock for the guard's lifetime: a named mutex on Windows, a non-blocking flock
 * on a lock file on POSIX. acquired_ is set only when the lock was taken.
 */
#include "platform/single_instance.h"

#include "platform/paths.h"

#if defined(_WIN32)
#include <windows.h>

#include "platform/windows/windows_error.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#endif

namespace vn {

#if defined(_WIN32)

SingleInstanceGuard::SingleInstanceGuard(const std::string& name, const std::string&) {
  mutex_ = CreateMutexA(nullptr, FALSE, name.c_str());
  if (mutex_ == nullptr) problem_ = name + ": " + LastWindowsErrorText();
  // CreateMutexA also returns a handle to a mutex that already exists; ERROR_ALREADY_EXISTS is
  // what tells that another process made it first.
  acquired_ = mutex_ != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
  if (!acquired_ && mutex_ != nullptr) {
    CloseHandle(static_cast<HANDLE>(mutex_));
    mutex_ = nullptr;
  }
}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (mutex_ != nullptr) CloseHandle(static_cast<HANDLE>(mutex_));
}

#else

namespace {

std::string DefaultLockPath(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') return JoinPath(runtime, name + ".lock");
  // Without a runtime directory the user id keeps names apart: name "tester" with uid 1000 gives
  // tester-1000.lock in the temporary directory.
  return JoinPath(TemporaryDirectory(), name + "-" + std::to_string(::getuid()) + ".lock");
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const std::string& name, const std::string& lockDirectory) {
  lockPath_ = lockDirectory.empty() ? DefaultLockPath(name) : JoinPath(lockDirectory, name + ".lock");
  // O_NOFOLLOW: a link planted under the name is no lock of ours.
  fd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    problem_ = lockPath_ + ": " + std::strerror(errno);
    return;
  }
  // LOCK_NB makes a lock held elsewhere fail at once instead of waiting; problem_ then stays
  // empty.
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    acquired_ = true;
  } else {
    ::close(fd_);
    fd_ = -1;
  }
}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (fd_ >= 0) ::close(fd_);
}

#endif

}  // namespace vn
