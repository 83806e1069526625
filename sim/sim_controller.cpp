/*
 * Implements the simulated controller's memory. Write stores bytes at consecutive addresses and
 * Read copies them back through PeekBlock. Both wrap around at 64 KiB, because each address is
 * cast to 16 bits. TakePushedMessages empties the message queue in push order.
 */
#include "sim/sim_controller.h"

namespace vn {

void SimController::Write(std::uint16_t address, std::span<const std::uint8_t> data) {
  // Example: two bytes written at 0xFFFF land at 0xFFFF and then 0x0000.
  for (std::size_t i = 0; i < data.size(); ++i) memory_[static_cast<std::uint16_t>(address + i)] = data[i];
}

std::vector<std::uint8_t> SimController::Read(std::uint16_t address, std::size_t count) {
  return PeekBlock(address, count);
}

std::vector<std::uint8_t> SimController::PeekBlock(std::uint16_t address, std::size_t count) const {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = memory_[static_cast<std::uint16_t>(address + i)];
  return bytes;
}

std::vector<std::vector<std::uint8_t>> SimController::TakePushedMessages() {
  std::vector<std::vector<std::uint8_t>> messages(pushed_.begin(), pushed_.end());
  pushed_.clear();
  return messages;
}

}  // namespace vn
