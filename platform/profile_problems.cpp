/*
 * Checks a loaded profile against rules naming the expected sections and keys, and joins the
 * resulting numbered warnings into one message. ProblemFinder walks the lines once, tracking the
 * current section, whether its lines are still checked, and the first line of each section and key
 * name, compared after ASCII case folding.
 */
#include "platform/profile_problems.h"

#include <algorithm>
#include <map>

#include "platform/profile_line.h"

namespace vn {

namespace {

std::string Folded(std::string_view name) {
  // ASCII-only lowercase, matching ProfileNamesEqual, so "Port" and "PORT" become one map key.
  std::string folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return folded;
}

bool Ignorable(const ProfileLine& line) {
  const std::string_view text = TrimProfileBlanks(line.text);
  return text.empty() || text.front() == ';';
}

// Walks the lines once, remembering the sections and keys seen so far.
class ProblemFinder {
 public:
  explicit ProblemFinder(const ProfileRules& rules) : rules_(rules) {}

  void Visit(std::size_t number, const ProfileLine& line) {
    if (line.kind == ProfileLineKind::Section) return EnterSection(number, line.name);
    // Blank and comment lines are skipped before any other check, so they never count as text
    // outside a section.
    if (Ignorable(line)) return;
    if (!inSection_) return Add(number, "text outside a section");
    if (!readable_) return;  // the whole section was named already
    if (line.kind != ProfileLineKind::Key) return Add(number, "not a key=value line");
    const auto [seen, added] = keys_.try_emplace(Folded(line.name), number);
    if (!added) return Add(number, "repeated key \"" + line.name + "\" in [" + section_ + "] (line " +
                                       std::to_string(seen->second) + " counts)");
    // Key names are checked only when the section has a rule; an allowed section without one
    // accepts any key.
    if (rule_ != nullptr && !rule_->knowsKey(line.name))
      Add(number, "unknown key \"" + line.name + "\" in [" + section_ + "]");
  }

  std::vector<ProfileProblem> Problems() && { return std::move(problems_); }

 private:
  void EnterSection(std::size_t number, const std::string& name) {
    inSection_ = true;
    section_ = name;
    // Keys are tracked per section, so one key under two different sections is no repeat.
    keys_.clear();
    rule_ = FindRule(name);
    const auto [seen, added] = sections_.try_emplace(Folded(name), number);
    // A repeated section, or one without a rule while other sections are not allowed, is reported
    // once here and its lines are then passed over.
    readable_ = added && (rule_ != nullptr || rules_.otherSectionsAllowed);
    if (!added) {
      Add(number, "repeated section [" + name + "] (line " + std::to_string(seen->second) + " counts)");
    } else if (!readable_) {
      Add(number, "unknown section [" + name + "]");
    }
  }

  const ProfileSectionRule* FindRule(std::string_view name) const {
    for (const ProfileSectionRule& rule : rules_.sections)
      if (ProfileNamesEqual(rule.name, name)) return &rule;
    return nullptr;
  }

  void Add(std::size_t line, std::string what) { problems_.push_back({line, std::move(what)}); }

  const ProfileRules& rules_;
  std::vector<ProfileProblem> problems_;
  std::map<std::string, std::size_t> sections_;  // folded name -> first line
  std::map<std::string, std::size_t> keys_;      // of the current section
  const ProfileSectionRule* rule_ = nullptr;
  std::string section_;
  bool inSection_ = false;
  bool readable_ = false;
};

}  // namespace

ProfileSectionRule SectionWithKeys(std::string_view name, std::vector<std::string_view> keys) {
  // The lambda owns the vector but not the text its views point to, which must outlive the rule.
  return {name, [keys = std::move(keys)](std::string_view key) {
            return std::any_of(keys.begin(), keys.end(),
                               [key](std::string_view known) { return ProfileNamesEqual(known, key); });
          }};
}

std::vector<ProfileProblem> FindProfileProblems(const ProfileDocument& document, const ProfileRules& rules) {
  ProblemFinder finder(rules);
  const std::vector<ProfileLine>& lines = document.Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) finder.Visit(i + 1, lines[i]);
  return std::move(finder).Problems();
}

std::string DescribeProfileProblems(const std::string& path, const std::vector<ProfileProblem>& problems) {
  if (problems.empty()) return {};
  std::string text = path + ": warning:";
  for (std::size_t i = 0; i < problems.size(); ++i)
    text += (i == 0 ? " line " : "; line ") + std::to_string(problems[i].line) + ": " + problems[i].what;
  return text + " (not read)";
}

std::string ProfileWarning(const std::string& path, const ProfileLoadResult& loaded, const ProfileRules& rules) {
  if (loaded.status != ProfileLoadStatus::Loaded) return {};
  return DescribeProfileProblems(path, FindProfileProblems(loaded.document, rules));
}

}  // namespace vn
