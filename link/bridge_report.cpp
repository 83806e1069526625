/*
 * Packs one output report's header fields and data into a zero-filled 64-byte array, and renders a
 * report as hex text for the log.
 */
#include "link/bridge_report.h"

#include <algorithm>

#include "platform/format.h"

namespace vn {

BridgeReport BuildOutputReport(std::uint8_t reportId, std::uint8_t command, std::uint8_t writeCount,
                               std::uint8_t readCount, std::uint16_t address,
                               std::span<const std::uint8_t> data) {
  BridgeReport report{};
  report[0] = reportId;
  report[1] = command;
  report[2] = writeCount;
  report[3] = readCount;
  report[4] = static_cast<std::uint8_t>(address & 0xFF);
  report[5] = static_cast<std::uint8_t>(address >> 8);
  // writeCount also counts the two address bytes, so 5 announces 3 data bytes, and 0, 1 or 2
  // announce none.
  const std::size_t announced = writeCount > 2 ? writeCount - 2u : 0u;
  const std::size_t dataCount = std::min({announced, data.size(), kReportSize - 6});
  std::copy_n(data.begin(), dataCount, report.begin() + 6);
  return report;
}

std::string HexDump(const BridgeReport& report, std::size_t count) {
  std::string text;
  text.reserve(count * 3);
  // A count above 64 stops at the report's end.
  for (std::size_t i = 0; i < count && i < report.size(); ++i) {
    text += HexByte(report[i]);
    text += ' ';
  }
  return text;
}

}  // namespace vn
