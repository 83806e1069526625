/*
 * Decides whether a listed HID interface is the test board's bridge by vendor id, product id,
 * release number and interface, and explains each failed condition in hex text. The interface
 * follows the path marker when there is one and the interface number otherwise; the check and the
 * reason text share this rule. It also keeps one listing per path and compares paths ignoring
 * case.
 */
#include "link/board_identity.h"

#include <algorithm>
#include <cctype>

namespace vn {

namespace {

// The cast keeps bytes above 0x7F from reaching tolower as negative values, which it does not
// accept.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

template <typename Range>
bool Contains(const Range& range, std::uint16_t value) {
  return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

bool FoundAfterFirstCharacter(const std::string& path, const char* marker) {
  const std::size_t at = path.find(marker);
  // A marker at the very start of the path is not counted.
  return at != std::string::npos && at > 0;
}

}  // namespace

bool PathCarriesInterfaceMarker(const std::string& path) {
  std::string lower(path);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  return lower.find("mi_") != std::string::npos;
}

bool IsBridgeInterface(const HidDeviceInfo& info) {
  // Only the exact spellings mi_01 or MI_01 count, so a path holding Mi_01 has a marker yet is no
  // bridge; the interface number is then ignored.
  if (PathCarriesInterfaceMarker(info.path))
    return FoundAfterFirstCharacter(info.path, "mi_01") || FoundAfterFirstCharacter(info.path, "MI_01");
  return info.interfaceNumber == kBridgeInterfaceNumber;
}

bool IsBoardBridge(const HidDeviceInfo& info) {
  return info.vendorId == kBoardVendorId && Contains(kBoardProductIds, info.productId) &&
         Contains(kBoardReleaseNumbers, info.releaseNumber) && IsBridgeInterface(info);
}

namespace {

std::string Hex4(unsigned value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "0x";
  // Four nibbles from the highest down: 0x3EB gives 0x03EB.
  for (int shift = 12; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
  return text;
}

template <typename Range>
std::string HexList(const Range& values) {
  std::string text;
  for (const std::uint16_t value : values) text += (text.empty() ? "" : "/") + Hex4(value);
  return text;
}

std::string InterfaceReason(const HidDeviceInfo& info) {
  // The checks follow IsBridgeInterface: a marked path fails on its marker, otherwise on its
  // number, and any negative number is reported as unknown.
  if (PathCarriesInterfaceMarker(info.path)) return "the path names another interface than mi_01";
  if (info.interfaceNumber < 0) return "its interface number is unknown (the bridge is interface 1)";
  return "interface " + std::to_string(info.interfaceNumber) + " is not the bridge (interface 1)";
}

}  // namespace

std::string BoardMismatchReasons(const HidDeviceInfo& info) {
  std::vector<std::string> reasons;
  if (info.vendorId != kBoardVendorId)
    reasons.push_back("vendor id " + Hex4(info.vendorId) + " is not " + Hex4(kBoardVendorId));
  if (!Contains(kBoardProductIds, info.productId))
    reasons.push_back("product id " + Hex4(info.productId) + " is not " + HexList(kBoardProductIds));
  if (!Contains(kBoardReleaseNumbers, info.releaseNumber))
    reasons.push_back("release " + Hex4(info.releaseNumber) + " is not " + HexList(kBoardReleaseNumbers));
  if (!IsBridgeInterface(info)) reasons.push_back(InterfaceReason(info));
  std::string text;
  for (const std::string& reason : reasons) text += (text.empty() ? "" : "; ") + reason;
  return text;
}

std::vector<HidDeviceInfo> DistinctInterfaces(const std::vector<HidDeviceInfo>& listed) {
  std::vector<HidDeviceInfo> interfaces;
  for (const HidDeviceInfo& entry : listed) {
    if (entry.path.empty()) continue;
    const bool seen = std::any_of(interfaces.begin(), interfaces.end(),
                                  [&](const HidDeviceInfo& known) { return known.path == entry.path; });
    if (!seen) interfaces.push_back(entry);
  }
  return interfaces;
}

bool PathsEqualIgnoringCase(const std::string& a, const std::string& b) {
  // Sizes are compared first so std::equal never reads past the end of b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace vn
