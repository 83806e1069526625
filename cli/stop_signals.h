// Ctrl-C and SIGTERM while an operation must not be cut off halfway (a burn):
// while a StopSignals lives, the first such signal only asks the operation to
// stop at its next safe point; a second one ends the process at once, as the
// signal would have without it.
//
// Thread rule: one StopSignals at a time, made and destroyed on the main thread.
#pragma once

namespace vn::cli {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  bool requested() const;
  int signal() const;  // the signal that asked, 0 for none

  // The exit code of a process ended by that signal: 128 + its number.
  int ExitCode() const { return 128 + signal(); }

 private:
  using Handler = void (*)(int);
  Handler previousInterrupt_ = nullptr;
  Handler previousTerminate_ = nullptr;
};

}  // namespace vn::cli
