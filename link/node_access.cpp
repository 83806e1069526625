/*
 * Checks whether the current account may read and write a device node and turns the findings into
 * steps that would give it access. CheckNodeAccess looks for the board's udev rule in the given
 * folders in order, then on POSIX stats the node for its mode, owner and group and asks access()
 * for read and write permission. AccessFixes works only from those filled-in fields, so it runs
 * last.
 */
#include "link/node_access.h"

#include <filesystem>
#include <system_error>

#if !defined(_WIN32)
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vn {

namespace {

#if !defined(_WIN32)

// Builds ls-style text: the type letter, then one letter per permission bit from 0400 down to
// 0001, for example a character node with mode 0660 gives "crw-rw----".
std::string ModeText(mode_t mode) {
  std::string text = S_ISCHR(mode) ? "c" : S_ISDIR(mode) ? "d" : S_ISREG(mode) ? "-" : "?";
  const char letters[] = "rwxrwxrwx";
  for (int bit = 0; bit < 9; ++bit) text += (mode & (0400 >> bit)) != 0 ? letters[bit] : '-';
  return text;
}

// An unknown uid, with no passwd entry, is shown as its number.
std::string UserName(uid_t uid) {
  const passwd* entry = ::getpwuid(uid);
  return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
  const group* entry = ::getgrgid(gid);
  return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

// The effective group counts, as well as the supplementary groups; if getgroups fails, count is -1
// and only the effective group is compared.
bool InGroup(gid_t gid) {
  if (::getegid() == gid) return true;
  gid_t groups[256];
  const int count = ::getgroups(256, groups);
  for (int i = 0; i < count; ++i)
    if (groups[i] == gid) return true;
  return false;
}

#endif

// The first folder holding the rule wins; a missing folder or a stat error counts as no rule
// there.
std::string InstalledRule(const std::vector<std::string>& ruleFolders) {
  for (const std::string& folder : ruleFolders) {
    const std::filesystem::path rule = std::filesystem::path(folder) / kBoardUdevRuleName;
    std::error_code error;
    if (std::filesystem::is_regular_file(rule, error)) return rule.string();
  }
  return {};
}

}  // namespace

// Without the rule, installing it is the only step given, since the group and the re-plug steps
// depend on it; otherwise a group step when needed, then re-applying the rule.
std::vector<std::string> AccessFixes(const NodeAccess& access) {
  std::vector<std::string> fixes;
  if (access.ok()) return fixes;
  if (access.udevRule.empty()) {
    fixes.push_back(std::string("install the tester's udev rule: sudo cp ") + kBoardUdevRuleName +
                    " /etc/udev/rules.d/ && sudo udevadm control --reload && sudo udevadm trigger");
    return fixes;
  }
  if (!access.inGroup)
    fixes.push_back(std::string("add this account to the group: sudo usermod -aG ") + kBoardAccessGroup +
                    " $USER, then log in again");
  fixes.push_back("re-plug the board (or: sudo udevadm trigger) so the rule applies to the node");
  return fixes;
}

NodeAccess CheckNodeAccess(const std::string& node, const std::vector<std::string>& ruleFolders) {
  NodeAccess access;
  access.udevRule = InstalledRule(ruleFolders);
#if defined(_WIN32)
  (void)node;
  access.readable = access.writable = true;  // Windows grants HID access to the logged-in user
#else
  struct stat info {};
  // If stat fails, mode, owner and group stay empty and inGroup stays false, while the access
  // checks below still run.
  if (::stat(node.c_str(), &info) == 0) {
    access.mode = ModeText(info.st_mode);
    access.owner = UserName(info.st_uid);
    access.group = GroupName(info.st_gid);
    access.inGroup = InGroup(info.st_gid);
  }
  // access() tests with the real user and group ids.
  access.readable = ::access(node.c_str(), R_OK) == 0;
  access.writable = ::access(node.c_str(), W_OK) == 0;
#endif
  // Filled last because the fixes are derived from every field set above.
  access.fixes = AccessFixes(access);
  return access;
}

}  // namespace vn
