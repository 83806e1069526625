// What a profile (INI) file holds that nobody reads: lines the program passes
// over without a word, so that a mistyped key or a second copy of a section
// silently turns a setting off. Each file's own rules say which sections and
// keys it may hold; the lines found are named in one warning line. A warning
// never refuses the file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile_document.h"

namespace vn {

struct ProfileSectionRule {
  std::string_view name;
  std::function<bool(std::string_view key)> knowsKey;  // names compare without letter case
};

struct ProfileRules {
  std::vector<ProfileSectionRule> sections;
  bool otherSectionsAllowed = false;  // a template may carry sections of its own
};

// A section rule for a fixed list of keys.
ProfileSectionRule SectionWithKeys(std::string_view name, std::vector<std::string_view> keys);

struct ProfileProblem {
  std::size_t line = 0;  // 1-based
  std::string what;      // "unknown key \"VerificationIntervalHour\" in [Station]"
};

// In the order of the file: text before the first section, a repeated
// section (the first one counts), an unknown section, an unknown or repeated
// key (the first one counts), a line in a section that is not key=value.
// Blank lines and ";" comments are never problems.
std::vector<ProfileProblem> FindProfileProblems(const ProfileDocument& document, const ProfileRules& rules);

// "PATH: warning: line 3: unknown key ... (not read); line 5: ..."; empty when
// there is nothing to say.
std::string DescribeProfileProblems(const std::string& path, const std::vector<ProfileProblem>& problems);

// The warning for a loaded file, empty when it has no problems (or was not loaded).
std::string ProfileWarning(const std::string& path, const ProfileLoadResult& loaded, const ProfileRules& rules);

}  // namespace vn
