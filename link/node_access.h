// Whether this account may open a device node, and if not why, in the
// station engineer's words: the node's mode, owner and group, whether the
// account is in that group, whether the tester's udev rule is installed, and
// the command that fixes it.
#pragma once

#include <string>
#include <vector>

namespace vn {

inline constexpr char kBoardUdevRuleName[] = "70-vn4820-board.rules";
inline constexpr char kBoardAccessGroup[] = "plugdev";

struct NodeAccess {
  bool readable = false;
  bool writable = false;
  std::string mode;   // "crw-rw----"
  std::string owner;  // user name (or number)
  std::string group;  // group name (or number)
  bool inGroup = false;            // this account is a member of the node's group
  std::string udevRule;            // the installed rule's path; empty when none is installed
  std::vector<std::string> fixes;  // commands or steps that would give access, in order
  bool ok() const { return readable && writable; }
};

// What would give this account access, in order; none when it has access.
std::vector<std::string> AccessFixes(const NodeAccess& access);

// ruleFolders: where udev rules live, searched in order.
NodeAccess CheckNodeAccess(const std::string& node,
                           const std::vector<std::string>& ruleFolders = {"/etc/udev/rules.d",
                                                                          "/usr/lib/udev/rules.d",
                                                                          "/lib/udev/rules.d"});

}  // namespace vn
