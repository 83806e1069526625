// Keeps a second copy of the tester from running: a named mutex on Windows,
// an exclusive lock on a file of that name on POSIX. The lock file is the
// user's own (mode 0600) in the user's runtime directory ($XDG_RUNTIME_DIR),
// or, without one, in the temporary directory under a name that carries the
// user id; so one account's copy never blocks another account, and nobody
// else can block the tester by creating the file. The lock is held until the
// guard is destroyed or the process ends.
#pragma once

#include <string>

namespace vn {

class SingleInstanceGuard {
 public:
  // lockDirectory is where the POSIX lock file lives (default: see above).
  explicit SingleInstanceGuard(const std::string& name, const std::string& lockDirectory = {});
  ~SingleInstanceGuard();
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  // False when another process already holds the name, or the lock file
  // cannot be made (then problem() says why).
  bool acquired() const { return acquired_; }
  const std::string& problem() const { return problem_; }
  const std::string& lockPath() const { return lockPath_; }

 private:
  bool acquired_ = false;
  std::string problem_;
  std::string lockPath_;
#if defined(_WIN32)
  void* mutex_ = nullptr;
#else
  int fd_ = -1;
#endif
};

}  // namespace vn
