// Marginal nodes through the CLI: a film whose values creep towards the VA
// maximum shows marginal nodes on passing films before the first NG, in the
// --json lines, in the records and in the report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_run.h"
#include "results/results_folder.h"

namespace vn {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using test::CliResult;
using test::RunCli;

// Each test runs the CLI in a fresh folder; Films reads the --json output, and WriteStationFile
// puts a Station.ini in the Config folder that the station reads.
class MarginalCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::FreshFolder("marginal-cli"); }
  void TearDown() override { fs::remove_all(dir); }

  // The production answer deadline: these films are healthy exchanges.
  std::vector<std::string> Args(const std::string& profile, std::vector<std::string> command) const {
    // Every run records into dir/results, so the report and stored-line checks below find all of a
    // test's films there.
    return test::StationArgs(dir, profile, {"--results", (dir / "results").string()}, command);
  }
  void WriteStationFile(const std::string& text) const {
    fs::create_directories(dir / "Config");
    // The whole file is written anew on each call; the last test writes its exact bytes in binary
    // mode instead.
    std::ofstream(dir / "Config" / "Station.ini") << text;
  }
  // Only lines starting with '{' count as films, so other text printed on stdout is skipped; such
  // a line that is not valid JSON makes json::parse throw.
  static std::vector<json> Films(const std::string& out) {
    std::vector<json> films;
    for (const std::string& line : test::TextLines(out))
      if (!line.empty() && line.front() == '{') films.push_back(json::parse(line));
    return films;
  }

  fs::path dir;
};

TEST_F(MarginalCommandTest, CreepingFilmsTurnMarginalBeforeTheFirstNg) {
  // Exit code 1 is expected because the creeping profile reaches NG within 24 films.
  const CliResult run = RunCli(Args("creep-high", {"test", "--count", "24", "--margin", "pct:10", "--json"}));
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::vector<json> films = Films(run.out);
  ASSERT_EQ(films.size(), 24u);
  // Both hold the first index of their kind; a marginal film must have passed, so the two can
  // never fall on the same film.
  std::optional<std::size_t> firstMarginal, firstNg;
  for (std::size_t i = 0; i < films.size(); ++i) {
    if (!firstNg && films[i]["verdict"] == "NG") firstNg = i;
    if (!firstMarginal && films[i]["verdict"] == "PASS" && !films[i]["marginalNodes"].empty()) firstMarginal = i;
  }
  ASSERT_TRUE(firstMarginal) << "no passing film had marginal nodes";
  ASSERT_TRUE(firstNg) << "the creep never reached the limit";
  EXPECT_LT(*firstMarginal, *firstNg);
  // The gap must be at least five films: a first marginal film at index 12 needs the first NG at
  // index 17 or later.
  EXPECT_GE(*firstNg - *firstMarginal, 5u) << "the warning should come several films ahead";
  // The first film lies far from the limit, so a margin must not flag nodes from the very start.
  EXPECT_TRUE(films.front()["marginalNodes"].empty());

  const CliResult report = RunCli({"report", (dir / "results").string()});
  ASSERT_EQ(report.exitCode, 0) << report.err;
  EXPECT_NE(report.out.find("marginal rate: "), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("nodes most often marginal:\n  X "), std::string::npos) << report.out;
  // The HTML report is written into the results folder it reports on.
  const std::string html = test::FileText(dir / "results" / "report.html");
  EXPECT_NE(html.find("<th>marginal</th>"), std::string::npos);
  EXPECT_NE(html.find("Nodes most often marginal"), std::string::npos);
}

TEST_F(MarginalCommandTest, RecordsCarryTheMarginalNodesWithTheirLimits) {
  // Over 15 films at abs:1500 the run still exits with code 0, yet the last record already carries
  // marginal nodes.
  ASSERT_EQ(RunCli(Args("creep-high", {"test", "--count", "15", "--margin", "abs:1500"})).exitCode, 0);
  const std::vector<std::string> lines = test::StoredJsonLines(dir / "results");
  ASSERT_EQ(lines.size(), 15u);
  const json last = json::parse(lines.back());
  EXPECT_EQ(last["margin"], "abs:1500");
  ASSERT_GT(last["marginalNodeCount"].get<int>(), 0);
  // The stored count must match the length of the stored list.
  EXPECT_EQ(last["marginalNodeCount"].get<std::size_t>(), last["marginalNodes"].size());
  // With an upper limit of 28000 and abs:1500, each marginal value must lie in 26500..28000, both
  // ends allowed.
  for (const json& node : last["marginalNodes"]) {
    EXPECT_EQ(node["upper"], 28000);
    EXPECT_GE(node["value"].get<int>(), 28000 - 1500);
    EXPECT_LE(node["value"].get<int>(), 28000);
  }
}

TEST_F(MarginalCommandTest, StationFileSetsTheMarginAndTheOptionWins) {
  WriteStationFile("[Station]\nMargin=pct:10\n");
  // No --margin option is given, so the Margin from Station.ini applies, and the 16th creeping
  // film shows marginal nodes.
  const std::vector<json> station = Films(RunCli(Args("creep-high", {"test", "--count", "16", "--json"})).out);
  ASSERT_EQ(station.size(), 16u);
  EXPECT_FALSE(station.back()["marginalNodes"].empty());
  // --margin off overrides the file's pct:10, and the key is then missing from the JSON, not
  // present and empty.
  const std::vector<json> off = Films(RunCli(Args("good", {"test", "--margin", "off", "--json"})).out);
  ASSERT_EQ(off.size(), 1u);
  EXPECT_FALSE(off.front().contains("marginalNodes"));
}

TEST_F(MarginalCommandTest, WithoutAMarginNothingNewAppears) {
  ASSERT_EQ(RunCli(Args("good", {"test", "--count", "2"})).exitCode, 0);
  const CliResult json = RunCli(Args("good", {"test", "--json"}));
  // Searching for the quote followed by "margin" catches every key that starts with margin,
  // marginalNodes included.
  EXPECT_EQ(json.out.find("\"margin"), std::string::npos);
  // Every file in the results folder is searched, whatever form the records are kept in.
  for (const auto& entry : fs::directory_iterator(dir / "results"))
    EXPECT_EQ(test::FileText(entry.path()).find("\"margin"), std::string::npos) << entry.path();
  const CliResult report = RunCli({"report", (dir / "results").string()});
  const std::string html = test::FileText(dir / "results" / "report.html");
  // The spaces make " marginal " match only as a separate word in the text report.
  for (const char* added : {"marginal rate", "often marginal", " marginal "}) {
    SCOPED_TRACE(added);
    EXPECT_EQ(report.out.find(added), std::string::npos) << report.out;
  }
  for (const char* added : {"marginal rate", "often marginal", "<th>marginal"}) {
    SCOPED_TRACE(added);
    EXPECT_EQ(html.find(added), std::string::npos);
  }
}

TEST_F(MarginalCommandTest, UnreadableMarginsAreUsageErrors) {
  // pct:80 is refused with code 2 although it has the pct:N form, so the percent has an upper
  // bound below 80.
  const CliResult option = RunCli(Args("good", {"test", "--margin", "pct:80"}));
  EXPECT_EQ(option.exitCode, 2);
  EXPECT_NE(option.err.find("--margin needs pct:N"), std::string::npos) << option.err;
  WriteStationFile("[Station]\nMargin=ten percent\n");
  const CliResult station = RunCli(Args("good", {"test"}));
  EXPECT_EQ(station.exitCode, 2);
  // A bad Margin in Station.ini is also a usage error, and its message names the file.
  EXPECT_NE(station.err.find("Station.ini: Margin must be"), std::string::npos) << station.err;
}

// Builds UTF-16 with the little-endian byte-order mark FF FE, then each ASCII character followed
// by a zero byte, so "[S" becomes FF FE 5B 00 53 00; only ASCII input comes out valid this way.
std::string Utf16(std::string_view ascii) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

// The station file is read as the engineer saved it, and what is not read is
// said: the margin was silently off for each of these files.
TEST_F(MarginalCommandTest, StationFileIsReadAsSavedOrItsIgnoredLinesAreNamed) {
  // The first three files must be read in full with no warning; the mistyped key is skipped with a
  // warning while the margin still applies; the last two leave the margin off and name the line
  // that was not read.
  const struct {
    const char* name;
    std::string bytes;
    const char* margin;   // in the film's record; nullptr: off
    const char* warning;  // on stderr; nullptr: none
  } cases[] = {
      {"saved as Unicode (UTF-16)", Utf16("[Station]\r\nMargin=pct:10\r\n"), "pct:10", nullptr},
      {"saved as UTF-8 with a mark", "\xEF\xBB\xBF[Station]\r\nMargin=pct:10\r\n", "pct:10", nullptr},
      {"a Ctrl-Z at the end", "[Station]\r\nMargin=pct:10\x1A", "pct:10", nullptr},
      {"a mistyped key", "[Station]\r\nMargin=pct:10\r\nVerificationIntervalHour=8\r\n", "pct:10",
       "Station.ini: warning: line 3: unknown key \"VerificationIntervalHour\" in [Station] (not read)"},
      {"no section header", "Margin=pct:10\r\n", nullptr, "Station.ini: warning: line 1: text outside a section"},
      {"a repeated section", "[Station]\r\n[Station]\r\nMargin=pct:10\r\n", nullptr,
       "line 2: repeated section [Station] (line 1 counts)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(dir / "Config");
    // Binary mode makes the bytes, including CR LF, zero bytes and the Ctrl-Z, reach the file
    // exactly as given.
    std::ofstream(dir / "Config" / "Station.ini", std::ios::binary) << c.bytes;
    const CliResult run = RunCli(Args("good", {"test"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> records = test::StoredJsonLines(dir / "results");
    ASSERT_FALSE(records.empty());
    const json film = json::parse(records.back());
    // value() gives "" when the key is absent, so a missing margin fails the comparison instead of
    // throwing.
    if (c.margin != nullptr) EXPECT_EQ(film.value("margin", ""), c.margin);
    else EXPECT_FALSE(film.contains("margin"));
    if (c.warning != nullptr) EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
    else EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace vn
