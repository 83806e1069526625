// Marks a handler of the main window as inside the core for its lifetime, so
// no timer or other handler enters the core meanwhile (a message box of the
// core runs a nested event loop, in which timers go on firing).
#pragma once

namespace vn::app {

class BusyScope {
 public:
  explicit BusyScope(int& busy) : busy_(busy) { ++busy_; }
  ~BusyScope() { --busy_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  int& busy_;
};

}  // namespace vn::app
