/*
 * Tests FindProfileProblems, which checks a parsed ProfileDocument against ProfileRules and
 * returns one problem, with its line number, for each line a reader would pass over. It also tests
 * DescribeProfileProblems, which joins those problems into one warning line. The rules used allow
 * a Station section with two named keys and a Rows section whose keys a predicate accepts.
 */
#include "platform/profile_problems.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// Rows keys pass when two characters long and starting with Y or y, so "Y1" and "y2" pass and "Z1"
// does not; the last field keeps other sections reported, which OtherSectionsMayBeAllowed turns
// on.
ProfileRules StationRules() {
  return {{SectionWithKeys("Station", {"Margin", "VerificationIntervalHours"}),
           {"Rows", [](std::string_view key) { return key.size() == 2 && (key[0] == 'Y' || key[0] == 'y'); }}},
          false};
}

struct ProblemCase {
  const char* name;
  std::string text;
  // Matches what the loop below builds from each problem's line and text.
  std::vector<std::string> expected;  // "line: what"
};

// The lines a file's reader passes over are named; blank lines, comments and
// what the file's rules allow are not.
TEST(FindProfileProblemsTest, NamesTheLinesNobodyReads) {
  // Line numbers count from 1 and include comment and blank lines; for a repeat the later line is
  // named along with the earlier one that counts, and without any header every line is reported.
  const ProblemCase cases[] = {
      {"a clean file", "; settings\r\n[Station]\r\nMargin=pct:10\r\n\r\n[rows]\r\nY1=5\r\ny2=6\r\n", {}},
      {"a mistyped key", "[Station]\r\nVerificationIntervalHour=8\r\n",
       {"2: unknown key \"VerificationIntervalHour\" in [Station]"}},
      {"a key that differs only in case is known", "[station]\r\nmargin=off\r\n", {}},
      {"a repeated key", "[Station]\r\nMargin=off\r\nMARGIN=pct:5\r\n",
       {"3: repeated key \"MARGIN\" in [Station] (line 2 counts)"}},
      {"a repeated section", "[Station]\r\nMargin=off\r\n[Station]\r\nVerificationIntervalHours=8\r\n",
       {"3: repeated section [Station] (line 1 counts)"}},
      {"no section header", "Margin=pct:10\r\nVerificationIntervalHours=8\r\n",
       {"1: text outside a section", "2: text outside a section"}},
      {"an unknown section", "[Stations]\r\nMargin=off\r\n", {"1: unknown section [Stations]"}},
      {"a line without =", "[Station]\r\nMargin pct:10\r\n", {"2: not a key=value line"}},
      {"a key outside the row rule", "[Rows]\r\nY1=1\r\nZ1=1\r\n", {"3: unknown key \"Z1\" in [Rows]"}},
  };
  for (const ProblemCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> found;
    for (const ProfileProblem& p : FindProfileProblems(ProfileDocument::FromText(c.text), StationRules()))
      found.push_back(std::to_string(p.line) + ": " + p.what);
    EXPECT_EQ(found, c.expected);
  }
}

TEST(FindProfileProblemsTest, OtherSectionsMayBeAllowed) {
  ProfileRules rules = StationRules();
  rules.otherSectionsAllowed = true;
  EXPECT_TRUE(FindProfileProblems(ProfileDocument::FromText("[Notes]\r\nanything=1\r\n"), rules).empty());
}

TEST(DescribeProfileProblemsTest, OneLineNamingTheFileAndEachLine) {
  // No problems give an empty string; otherwise the file name, "warning:", each "line N: what"
  // joined by "; ", then "(not read)".
  EXPECT_EQ(DescribeProfileProblems("Config/Station.ini", {}), "");
  EXPECT_EQ(DescribeProfileProblems("Config/Station.ini", {{2, "unknown key \"A\" in [Station]"}, {5, "text outside a section"}}),
            "Config/Station.ini: warning: line 2: unknown key \"A\" in [Station]; line 5: text outside a section (not read)");
}

}  // namespace
}  // namespace vn
