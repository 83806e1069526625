// Waiting in a test for something another thread or process brings about:
// the condition decides, looked at again every kPollPeriod until it holds or
// the patience is spent (a generous bound: a healthy run never comes near it).
// The period only spaces the looks; no outcome depends on it.
#pragma once

#include <chrono>
#include <thread>

namespace vn::test {

inline constexpr std::chrono::milliseconds kPollPeriod{100};

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds patience = std::chrono::seconds(120)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollPeriod);
  }
  return true;
}

}  // namespace vn::test
