/*
 * Builds HID device entries from the kernel's sysfs tree: each entry under the root has its
 * device/uevent parsed for the HID id, name, physical path and driver, then the release number
 * and, if still unknown, the interface number are read from the folders above the resolved device.
 * Each entry's path joins the entry name to the given device folder, so it names a device node,
 * not a sysfs folder. Entries without a readable uevent holding a valid HID_ID are dropped, and
 * the result is sorted by path.
 */
#include "link/hidraw_sysfs.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/regular_file.h"

namespace vn {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSysfsFileLimit = 64 * 1024;

template <typename Number>
bool HexNumber(std::string_view text, Number& value) {
  unsigned long parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 16);
  // Only the whole text as hex digits is accepted: an empty text or a trailing character, as in
  // "12x", fails and leaves value untouched.
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return false;
  value = static_cast<Number>(parsed);
  return true;
}

// "0003:000003EB:0000212C"
bool ParseHidId(std::string_view text, HidUevent& uevent) {
  // Both colons are required; "0003:00001234:00005678" gives bus 3, vendor 0x1234 and product
  // 0x5678.
  const std::size_t first = text.find(':');
  const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos) return false;
  return HexNumber(text.substr(0, first), uevent.bus) &&
         HexNumber(text.substr(first + 1, second - first - 1), uevent.vendorId) &&
         HexNumber(text.substr(second + 1), uevent.productId);
}

// "usb-0000:00:14.0-2/input1"
int InterfaceFromPhys(std::string_view phys) {
  // "usb-1-2/input1" gives 1; no "/input", or anything but decimal digits after the last one,
  // gives -1.
  const std::size_t at = phys.rfind("/input");
  if (at == std::string_view::npos) return -1;
  int number = -1;
  const std::string_view digits = phys.substr(at + 6);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc{} && end == digits.data() + digits.size() ? number : -1;
}

// Sysfs attributes end in a newline, which would otherwise make the whole-text hex parse fail.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

std::optional<std::string> SmallFile(const fs::path& path) {
  std::string bytes;
  if (!ReadWholeFile(path.string(), bytes, kSysfsFileLimit)) return std::nullopt;
  return Trimmed(bytes);
}

void AddUsbDetails(const fs::path& hidDevice, HidrawNode& node) {
  std::error_code error;
  // canonical resolves the device link so that its parent folders are the real sysfs parents; if
  // it fails, nothing is added.
  const fs::path device = fs::canonical(hidDevice, error);
  if (error) return;
  // bcdDevice is read two folders above the resolved device and bInterfaceNumber one folder above
  // it, the latter only when HID_PHYS gave no number; a missing or bad file leaves the value as it
  // was.
  if (const auto bcd = SmallFile(device.parent_path().parent_path() / "bcdDevice"))
    HexNumber(*bcd, node.info.releaseNumber);
  if (node.info.interfaceNumber < 0)
    if (const auto number = SmallFile(device.parent_path() / "bInterfaceNumber"))
      HexNumber(*number, node.info.interfaceNumber);
}

}  // namespace

std::optional<HidUevent> ParseHidUevent(std::string_view text) {
  HidUevent uevent;
  bool haveId = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a newline is taken whole, and lines without '=' are skipped.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "HID_ID") haveId = ParseHidId(value, uevent);
    if (key == "HID_NAME") uevent.name = value;
    if (key == "HID_PHYS") uevent.interfaceNumber = InterfaceFromPhys(value);
    if (key == "DRIVER") uevent.driver = value;
  }
  // Without a parsable HID_ID the whole uevent is rejected, whatever other keys were read.
  if (!haveId) return std::nullopt;
  return uevent;
}

std::vector<HidrawNode> ReadHidrawNodes(const std::string& sysfsRoot, const std::string& deviceFolder) {
  std::vector<HidrawNode> nodes;
  std::error_code error;
  // Iteration stops at the first error and keeps the entries read so far; a root that cannot be
  // opened gives an empty list.
  for (fs::directory_iterator it(sysfsRoot, error), end; !error && it != end; it.increment(error)) {
    const fs::path hidDevice = it->path() / "device";
    const std::optional<std::string> text = SmallFile(hidDevice / "uevent");
    const std::optional<HidUevent> uevent = text ? ParseHidUevent(*text) : std::nullopt;
    if (!uevent) continue;
    HidrawNode node;
    // An entry hidraw3 with device folder /dev gives the path /dev/hidraw3.
    node.info.path = (fs::path(deviceFolder) / it->path().filename()).string();
    node.info.vendorId = uevent->vendorId;
    node.info.productId = uevent->productId;
    node.info.interfaceNumber = uevent->interfaceNumber;
    node.name = uevent->name;
    node.driver = uevent->driver;
    AddUsbDetails(hidDevice, node);
    nodes.push_back(std::move(node));
  }
  // Sorting makes the order independent of the directory's iteration order.
  std::sort(nodes.begin(), nodes.end(), [](const HidrawNode& a, const HidrawNode& b) { return a.info.path < b.info.path; });
  return nodes;
}

}  // namespace vn
