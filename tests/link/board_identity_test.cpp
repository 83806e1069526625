/*
 * Checks the board-identity rules on HID enumeration entries: vendor, product and release ids, and
 * either the interface number or the interface marker in a Windows-style path. It also checks the
 * text that names each failed condition, and how repeated or pathless enumeration entries are
 * collapsed. ListedBackend serves a fixed enumeration to a real BoardLink and records each Open,
 * returning a connection whose reads only time out or end when interrupted. The discovery tests
 * check which interface is opened, that nothing is remembered when no entry matches, and that a
 * refused open still counts as found while sends fail and are logged.
 */
#include <gtest/gtest.h>

#include "link/board_identity.h"
#include "link/board_link.h"

namespace vn {
namespace {

// Builds an entry with vendor 0x03EB, product 0x212C and release 0x1032, all accepted by the rules
// below. The default interface number of -1 is the unknown case, so the Windows-style cases are
// decided by their path marker.
HidDeviceInfo Board(std::string path, int interfaceNumber = -1) {
  return {std::move(path), 0x03EB, 0x212C, 0x1032, interfaceNumber};
}

// All-lower and all-upper markers match, but mixed-case "Mi_01" does not, and neither does a
// marker at the very start of the path. Product 0x211D is accepted, and so are releases 0x09AA and
// 0x1132, but 0x1033 is not.
TEST(BoardIdentityTest, MatchingRules) {
  struct Case {
    const char* name;
    HidDeviceInfo info;
    bool bridge;
  } cases[] = {
      {"windows path of interface 1", Board(R"(\\?\hid#vid_03eb&pid_212c&mi_01#7&1)"), true},
      {"upper-case marker", Board(R"(\\?\HID#VID_03EB&PID_212C&MI_01#7&1)"), true},
      {"interface 0 only", Board(R"(\\?\hid#vid_03eb&pid_212c&mi_00#7&1)"), false},
      {"mixed-case marker", Board(R"(\\?\hid#vid_03eb&pid_212c&Mi_01#7&1)"), false},
      {"marker at the first character", Board("mi_01#board"), false},
      {"hidraw node of interface 1", Board("/dev/hidraw3", 1), true},
      {"hidraw node of interface 0", Board("/dev/hidraw2", 0), false},
      {"other vendor", {"/dev/hidraw3", 0x046D, 0x212C, 0x1032, 1}, false},
      {"second product id", {"/dev/hidraw3", 0x03EB, 0x211D, 0x0100, 1}, true},
      {"other product", {"/dev/hidraw3", 0x03EB, 0x2110, 0x1032, 1}, false},
      {"release 0x09AA", {"/dev/hidraw3", 0x03EB, 0x212C, 0x09AA, 1}, true},
      {"release 0x1132", {"/dev/hidraw3", 0x03EB, 0x212C, 0x1132, 1}, true},
      {"unknown release", {"/dev/hidraw3", 0x03EB, 0x212C, 0x1033, 1}, false},
  };
  // SCOPED_TRACE adds the case name to any failure reported inside this iteration.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsBoardBridge(c.info), c.bridge);
  }
}

// The doctor's one line per interface: every condition that fails, or none for the bridge.
TEST(BoardIdentityTest, MismatchReasonsNameEveryFailingCondition) {
  // Reasons are joined with "; " in the order vendor, product, release, then interface; the bridge
  // gets an empty string. The interface-0 Windows path has matching ids, so only the path reason
  // appears.
  const struct {
    const char* name;
    HidDeviceInfo info;
    const char* reasons;
  } cases[] = {
      {"the bridge", Board("/dev/hidraw3", 1), ""},
      {"a keyboard", {"/dev/hidraw0", 0x046D, 0xC31C, 0x6400, 0},
       "vendor id 0x046D is not 0x03EB; product id 0xC31C is not 0x212C/0x211D; "
       "release 0x6400 is not 0x1032/0x1132/0x09AA/0x0100; interface 0 is not the bridge (interface 1)"},
      {"the board's other interface", Board("/dev/hidraw2", 0), "interface 0 is not the bridge (interface 1)"},
      {"interface unknown", Board("/dev/hidraw2"), "its interface number is unknown (the bridge is interface 1)"},
      {"windows path of interface 0", Board(R"(\\?\hid#vid_03eb&pid_212c&mi_00#7&1)"),
       "the path names another interface than mi_01"},
      {"new firmware release", {"/dev/hidraw3", 0x03EB, 0x212C, 0x1200, 1},
       "release 0x1200 is not 0x1032/0x1132/0x09AA/0x0100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BoardMismatchReasons(c.info), c.reasons);
  }
}

// The HID library lists an interface once per top-level usage and can list
// entries without a path; the link sees each interface once, in list order.
TEST(BoardIdentityTest, DistinctInterfacesFromTheSystemsList) {
  // The two keyboard entries have identical fields, standing for one interface listed under two
  // usages. An entry with an empty path is dropped, and repeats collapse to their first occurrence
  // in list order.
  const HidDeviceInfo keyboard{"/dev/hidraw0", 0x046D, 0xC31C, 0x6400, 0};
  const HidDeviceInfo keyboardMedia{"/dev/hidraw0", 0x046D, 0xC31C, 0x6400, 0};
  const HidDeviceInfo unnamed{"", 0x03EB, 0x212C, 0x1032, 1};
  const struct {
    const char* name;
    std::vector<HidDeviceInfo> listed;
    std::vector<std::string> paths;
  } cases[] = {
      {"nothing listed", {}, {}},
      {"a usage listed twice", {keyboard, keyboardMedia, Board("/dev/hidraw3", 1)}, {"/dev/hidraw0", "/dev/hidraw3"}},
      {"an entry without a path", {unnamed, Board("/dev/hidraw3", 1)}, {"/dev/hidraw3"}},
      {"both interfaces of the board", {Board("/dev/hidraw2", 0), Board("/dev/hidraw3", 1), Board("/dev/hidraw2", 0)},
       {"/dev/hidraw2", "/dev/hidraw3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> paths;
    for (const HidDeviceInfo& info : DistinctInterfaces(c.listed)) paths.push_back(info.path);
    EXPECT_EQ(paths, c.paths);
  }
  // Checks that the kept entry is the listed one, with its interface number and release intact.
  const std::vector<HidDeviceInfo> both = DistinctInterfaces({Board("/dev/hidraw2", 0), Board("/dev/hidraw3", 1)});
  EXPECT_EQ(both[1].interfaceNumber, 1) << "the entry keeps its interface and release";
  EXPECT_EQ(both[1].releaseNumber, 0x1032);
}

// An enumeration given by the test; Open hands out a connection that never answers.
class ListedBackend : public HidBackend {
 public:
  // Enumerate returns the given list unchanged on every call.
  explicit ListedBackend(std::vector<HidDeviceInfo> devices) : devices_(std::move(devices)) {}
  std::vector<HidDeviceInfo> Enumerate() override { return devices_; }
  std::unique_ptr<HidConnection> Open(const std::string& path) override {
    // Records every path discovery tries to open, including refused ones, so tests can see which
    // interfaces were opened.
    opened.push_back(path);
    // Setting refusePath makes Open fail for that one path.
    if (path == refusePath) return nullptr;
    return std::make_unique<SilentConnection>();
  }
  std::string Name() const override { return "listed"; }
  std::vector<std::string> opened;
  std::string refusePath;

 private:
  // Read blocks until a timeout, a WakeRead or an Interrupt. It returns Closed once interrupted
  // and TimedOut otherwise, and it clears woken so that each wake ends one wait.
  struct SilentConnection : HidConnection {
    IoResult Read(BridgeReport&, std::chrono::milliseconds timeout) override {
      std::unique_lock lock(m);
      cv.wait_for(lock, timeout, [&] { return interrupted || woken; });
      woken = false;
      return {interrupted ? IoStatus::Closed : IoStatus::TimedOut};
    }
    // Every write reports success, so only reads decide what the link sees.
    IoResult Write(const BridgeReport&) override { return {IoStatus::Ok, 0, 64}; }
    void WakeRead() override {
      std::lock_guard lock(m);
      woken = true;
      cv.notify_all();
    }
    void Interrupt() override {
      std::lock_guard lock(m);
      interrupted = true;
      cv.notify_all();
    }
    std::mutex m;
    std::condition_variable cv;
    bool interrupted = false;
    bool woken = false;
  };
  std::vector<HidDeviceInfo> devices_;
};

// The keyboard and the board's interface 0 are skipped, and discovery opens only /dev/hidraw2. The
// second matching entry at /dev/hidraw5 is never opened.
TEST(BoardIdentityTest, DiscoveryOpensTheFirstMatchingInterface) {
  ListedBackend backend({{"/dev/hidraw0", 0x046D, 0xC31C, 0x6400, 0},
                         Board("/dev/hidraw1", 0),
                         Board("/dev/hidraw2", 1),
                         Board("/dev/hidraw5", 1)});
  OperatorLog log;
  BoardLink link(backend, log);
  ASSERT_TRUE(link.FindTestBoard());
  EXPECT_TRUE(link.deviceFound());
  EXPECT_EQ(link.devicePath(), "/dev/hidraw2");
  EXPECT_EQ(backend.opened, std::vector<std::string>{"/dev/hidraw2"});
}

// Hot-plug of the devices examined on the way must not read as the board's.
TEST(BoardIdentityTest, NoBoardRemembersNoPath) {
  // Neither entry matches, so discovery opens nothing and devicePath stays empty.
  ListedBackend backend({{"/dev/hidraw0", 0x046D, 0xC31C, 0x6400, 0}, Board("/dev/hidraw1", 0)});
  OperatorLog log;
  BoardLink link(backend, log);
  EXPECT_FALSE(link.FindTestBoard());
  EXPECT_FALSE(link.deviceFound());
  EXPECT_EQ(link.devicePath(), "");
  EXPECT_TRUE(backend.opened.empty());
}

TEST(BoardIdentityTest, OpenFailureStillCountsAsFound) {
  ListedBackend backend({Board("/dev/hidraw2", 1)});
  backend.refusePath = "/dev/hidraw2";
  OperatorLog log;
  // The fixed clock makes the time appear as "( 9: 5:30)", with the hour and minute padded by a
  // space to two characters.
  log.SetTimeSource([] { return LocalTimeOfDay{9, 5, 30}; });
  BoardLink link(backend, log);
  // The matching entry is found even though both opens fail. The send that follows is refused, and
  // each failure leaves its own log line.
  EXPECT_TRUE(link.FindTestBoard());
  EXPECT_TRUE(link.deviceFound());
  EXPECT_FALSE(link.SendReport(1, 0x51, 2, 7, 0));
  EXPECT_TRUE(log.Contains("读访问打开设备失败 ( 9: 5:30)"));
  EXPECT_TRUE(log.Contains("写访问打开设备失败 ( 9: 5:30)"));
  EXPECT_TRUE(log.Contains("无效的写报告句柄，可能是打开设备时失败 ( 9: 5:30)"));
}

}  // namespace
}  // namespace vn
