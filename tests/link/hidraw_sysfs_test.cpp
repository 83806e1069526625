/*
 * Checks how hidraw nodes are described from sysfs and how access to one is judged. ParseHidUevent
 * takes vendor, product and interface from a uevent text. ReadHidrawNodes follows each class
 * entry's device link and adds the release and interface from the USB folders above it.
 * CheckNodeAccess and AccessFixes turn the node's mode, group membership and installed udev rule
 * into the steps a user still needs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "link/hidraw_sysfs.h"
#include "link/node_access.h"
#include "support/sim_fixture.h"

namespace vn {
namespace {

namespace fs = std::filesystem;

TEST(HidUeventTest, TheKeysOfAHidDevice) {
  const struct {
    const char* name;
    const char* text;
    bool parsed;
    std::uint16_t vendor, product;
    // An interface of -1 is expected when HID_PHYS is missing or has no input suffix; for text
    // that does not parse, the numbers are unused.
    int interfaceNumber;
  } cases[] = {
      {"the board's bridge",
       "DRIVER=hid-generic\nHID_ID=0003:000003EB:0000212C\nHID_NAME=Board\nHID_PHYS=usb-0000:00:14.0-2/input1\n", true,
       0x03EB, 0x212C, 1},
      {"no line end at the end", "HID_ID=0003:0000046D:0000C31C\nHID_PHYS=usb-0000:00:14.0-1/input0", true, 0x046D,
       0xC31C, 0},
      {"no physical path", "HID_ID=0003:000003EB:0000211D\n", true, 0x03EB, 0x211D, -1},
      {"a physical path without an input", "HID_ID=0005:000004E8:00007021\nHID_PHYS=aa:bb:cc\n", true, 0x04E8, 0x7021,
       -1},
      {"no HID_ID", "DRIVER=hid-generic\nHID_NAME=x\n", false, 0, 0, -1},
      {"a broken HID_ID", "HID_ID=0003:zz:0000212C\n", false, 0, 0, -1},
      {"empty", "", false, 0, 0, -1},
  };
  // HID_ID's second and third fields are hex, so 000003EB gives vendor 0x03EB; the digit after
  // /input in HID_PHYS gives the interface, so input1 gives 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<HidUevent> uevent = ParseHidUevent(c.text);
    ASSERT_EQ(uevent.has_value(), c.parsed);
    if (!uevent) continue;
    EXPECT_EQ(uevent->vendorId, c.vendor);
    EXPECT_EQ(uevent->productId, c.product);
    EXPECT_EQ(uevent->interfaceNumber, c.interfaceNumber);
  }
}

// A sysfs tree as the kernel lays it out: the hidraw class entry's device is
// the HID device inside the USB interface inside the USB device.
class HidrawSysfsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::TestFolderPath("sysfs");
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }

  // Lays out one node: the HID device folder sits inside the interface folder 1-2:1.1, which holds
  // bInterfaceNumber 01, inside the USB device folder, which holds bcdDevice unless it is given
  // empty; class/<node>/device links to the HID device.
  void AddNode(const std::string& node, const std::string& uevent, const std::string& bcdDevice) {
    const fs::path usbDevice = root / "devices" / ("usb-" + node);
    const fs::path hidDevice = usbDevice / "1-2:1.1" / "0003:03EB:212C.0005";
    fs::create_directories(hidDevice);
    std::ofstream(hidDevice / "uevent") << uevent;
    std::ofstream(usbDevice / "1-2:1.1" / "bInterfaceNumber") << "01\n";
    if (!bcdDevice.empty()) std::ofstream(usbDevice / "bcdDevice") << bcdDevice << "\n";
    fs::create_directories(root / "class" / node);
    fs::create_directory_symlink(hidDevice, root / "class" / node / "device");
  }

  fs::path root;
};

TEST_F(HidrawSysfsTest, EveryNodeWithItsIdentity) {
  AddNode("hidraw3", "HID_ID=0003:000003EB:0000212C\nHID_NAME=Board\nHID_PHYS=usb-1/input1\n", "1032");
  // hidraw4's uevent has no HID_PHYS, so its interface must come from the interface folder's
  // bInterfaceNumber.
  AddNode("hidraw4", "HID_ID=0003:000003EB:0000212C\nHID_NAME=Board\n", "");  // interface from the USB side
  fs::create_directories(root / "class" / "hidraw9");                        // no device: skipped
  const std::vector<HidrawNode> nodes = ReadHidrawNodes((root / "class").string(), "/dev");
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].info.path, "/dev/hidraw3");
  EXPECT_EQ(nodes[0].info.vendorId, 0x03EB);
  // The bcdDevice text 1032 is read as hex, giving release 0x1032.
  EXPECT_EQ(nodes[0].info.releaseNumber, 0x1032);
  EXPECT_EQ(nodes[0].info.interfaceNumber, 1);
  EXPECT_EQ(nodes[0].name, "Board");
  EXPECT_EQ(nodes[1].info.releaseNumber, 0) << "no bcdDevice: release unknown";
  EXPECT_EQ(nodes[1].info.interfaceNumber, 1);
  // A class folder that does not exist yields no nodes rather than an error.
  EXPECT_TRUE(ReadHidrawNodes((root / "missing").string()).empty());
}

// The fixes follow what is missing: no rule needs the rule installed; a rule without the group
// needs the account added and a re-plug; a rule and group without access need only a re-plug.
TEST(NodeAccessTest, TheFixFollowsWhatIsMissing) {
  const struct {
    const char* name;
    bool access, inGroup;
    const char* rule;
    std::vector<std::string> fixStarts;
  } cases[] = {
      {"access", true, true, "/etc/udev/rules.d/70-vn4820-board.rules", {}},
      {"no rule", false, false, "", {"install the tester's udev rule"}},
      {"rule, not in the group", false, false, "/lib/udev/rules.d/70-vn4820-board.rules",
       {"add this account to the group: sudo usermod -aG plugdev", "re-plug the board"}},
      {"rule and group, node made before the rule", false, true, "/lib/udev/rules.d/70-vn4820-board.rules",
       {"re-plug the board"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NodeAccess access;
    access.readable = access.writable = c.access;
    access.inGroup = c.inGroup;
    access.udevRule = c.rule;
    const std::vector<std::string> fixes = AccessFixes(access);
    ASSERT_EQ(fixes.size(), c.fixStarts.size());
    // rfind from position 0 can only match at the start, so each fix is checked to begin with the
    // expected text.
    for (std::size_t i = 0; i < fixes.size(); ++i) EXPECT_EQ(fixes[i].rfind(c.fixStarts[i], 0), 0u) << fixes[i];
  }
}

TEST(NodeAccessTest, ModeOwnerAndTheInstalledRule) {
  const fs::path dir = test::TestFolderPath("node-access");
  fs::remove_all(dir);
  fs::create_directories(dir / "rules");
  std::ofstream(dir / "node") << "";
  fs::permissions(dir / "node", fs::perms::owner_read | fs::perms::owner_write);
  std::ofstream(dir / "rules" / kBoardUdevRuleName) << "";
  // The first rule folder does not exist, so the rule is found in the second. The node is owner
  // read-write and the test runs as its creator, so access holds and no fixes are listed.
  const NodeAccess access = CheckNodeAccess((dir / "node").string(), {(dir / "none").string(), (dir / "rules").string()});
  EXPECT_EQ(access.mode, "-rw-------");
  EXPECT_TRUE(access.ok()) << "the owner may read and write";
  EXPECT_EQ(access.udevRule, (dir / "rules" / kBoardUdevRuleName).string());
  EXPECT_TRUE(access.fixes.empty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vn
