// Waiting in a test for something another thread or process brings about:
// the condition is looked at every 20 ms until it holds or the patience is
// spent (a generous bound: a healthy run never comes near it).
#pragma once

#include <chrono>
#include <thread>

namespace vn::test {

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds patience = std::chrono::seconds(120)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace vn::test
