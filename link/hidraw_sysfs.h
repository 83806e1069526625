// What the kernel says about each hidraw node, read from sysfs
// (/sys/class/hidraw/NODE/device/uevent and the USB interface and device
// above it), so the doctor can explain a node even where the HID library
// lists nothing or cannot open it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/hid_device.h"

namespace vn {

struct HidUevent {
  unsigned bus = 0;  // 3 is USB
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::string name;
  int interfaceNumber = -1;  // from HID_PHYS ".../inputN", -1 when not given
  std::string driver;
};

// The keys of a HID device's uevent text; nullopt without a readable HID_ID.
std::optional<HidUevent> ParseHidUevent(std::string_view text);

struct HidrawNode {
  HidDeviceInfo info;  // path /dev/NODE; release number from the USB device when sysfs has it
  std::string name;
  std::string driver;
};

// Every node under sysfsRoot (normally /sys/class/hidraw), sorted by name.
std::vector<HidrawNode> ReadHidrawNodes(const std::string& sysfsRoot = "/sys/class/hidraw",
                                        const std::string& deviceFolder = "/dev");

}  // namespace vn
