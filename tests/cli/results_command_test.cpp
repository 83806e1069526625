/*
 * Drives the command-line entry point in process, with simulated boards, and checks what the test
 * and report commands write and print. Each test starts from an empty folder made by SetUp. It
 * runs one or more test commands with the options from Global, so films land in the results
 * folder, then runs report on that folder and reads its text, its HTML page or a CSV export. Order
 * matters: report sees only the films recorded by the runs before it. Other cases check exit codes
 * for usage errors, for a results target that cannot be written, and for exports aimed at files
 * that hold records.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/regular_file.h"
#include "cli/cli.h"
#include "results/line_server.h"
#include "results/results_folder.h"
#include "results/store_file.h"
#include "support/sim_fixture.h"
#include "platform/atomic_file.h"

namespace vn {
namespace {

namespace fs = std::filesystem;

// Exit code and both captured streams of one in-process run, so a test can search either stream
// after the run.
struct CliResult {
  int exitCode;
  std::string out;
  std::string err;
};

// Passes the arguments as they are, with no program name in front. The streams are read only after
// Run returns, so they hold everything the run printed.
CliResult RunCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = cli::Run(args, out, err);
  return {code, out.str(), err.str()};
}

// getline drops each '\n', so the lines compare with strings that have no line end. A last line
// without '\n' is still kept, and empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The one file of the folder whose name ends so (records are named by today's date).

class ResultsCommandTest : public ::testing::Test {
 protected:
  // Removes whatever an earlier, interrupted run left, so report counts only this test's films.
  // The results folder itself is not created here; the tests that expect it to be absent, or
  // replace it with a file, rely on that.
  void SetUp() override {
    dir = test::TestFolderPath("results-cli");
    fs::remove_all(dir);
    fs::create_directories(dir);
    results = (dir / "results").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  // Global options shared by every test command: the simulated board profile, the work and sample
  // folders under dir, and the results folder. Callers append the command after them, e.g.
  // Global("good") followed by test --count 2.
  std::vector<std::string> Global(const std::string& profile) const {
    return {"--simulate=" + profile, "--workdir", dir.string(), "--sample-dir", (dir / "samples").string(),
            "--results", results};
  }

  // Root of everything a test writes; TearDown removes it.
  fs::path dir;
  // Path given both to --results and to report, so both name the same folder.
  std::string results;
};

// The open-node profile makes every film fail at one node. So 5 films give 0 PASS, 5 NG and a
// yield of 0.00%, and both the text report and the HTML map name node X 5 Y 7 with a count of 5.
TEST_F(ResultsCommandTest, OpenNodeFilmsThenReportNamesTheNode) {
  const CliResult tested = RunCli([&] {
    auto args = Global("open-node");
    args.insert(args.end(), {"test", "--count", "5"});
    return args;
  }());
  // Exit 1 means the batch ran to its end but had NG films; it is not a usage error or a board
  // error.
  EXPECT_EQ(tested.exitCode, 1) << tested.err;
  const CliResult report = RunCli({"report", results});
  ASSERT_EQ(report.exitCode, 0) << report.err;
  const auto lines = Lines(report.out);
  for (const char* line : {"films: 5", "PASS: 0", "NG: 5", "yield: 0.00%", "  VA out of range: 5"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << report.out;
  }
  // The list of nodes follows its heading line, and the first entry after it is the node with the
  // most failures.
  const auto nodes = std::find(lines.begin(), lines.end(), "nodes that failed most:");
  ASSERT_NE(nodes, lines.end());
  // Checked on its own so that dereferencing nodes + 1 can never step past the end.
  ASSERT_NE(nodes + 1, lines.end());
  EXPECT_EQ(*(nodes + 1), "  X 5 Y 7: 5");
  std::string html;
  ASSERT_TRUE(ReadWholeFile((fs::path(results) / "report.html").string(), html));
  EXPECT_NE(html.find("data-x=\"5\" data-y=\"7\" data-count=\"5\""), std::string::npos);
}

TEST_F(ResultsCommandTest, StationSerialAndVerdictInTheRecords) {
  auto args = Global("short-gnd-x3");
  // The serial holds a comma, so the CSV export must quote it, while the JSON record keeps it
  // unchanged.
  args.insert(args.end(), {"--station", "line 4", "--serial", "SN,77", "test", "--json"});
  const CliResult r = RunCli(args);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const std::string csvPath = (dir / "export.csv").string();
  const CliResult exported = RunCli({"report", results, "--csv", csvPath});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  // A test command without --count records one film, so the export holds one record.
  EXPECT_NE(exported.out.find("records: 1\n"), std::string::npos) << exported.out;
  const std::string csv = test::FileText(csvPath);
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBFtime,station,config_file,", 0), 0u) << "a byte-order mark, the daily file's header";
  EXPECT_NE(csv.find(",line 4,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",\"SN,77\","), std::string::npos) << csv;
  const std::vector<std::string> lines = test::StoredJsonLines(results);
  ASSERT_EQ(lines.size(), 1u);
  const nlohmann::json record = nlohmann::json::parse(lines.front());
  EXPECT_EQ(record["station"], "line 4");
  EXPECT_EQ(record["serial"], "SN,77");
  // The short-gnd-x3 profile fails the self test, and its record gives the fault at X 3.
  EXPECT_EQ(record["selfTestPassed"], 0);
  EXPECT_EQ(record["faultX"], 3);
}

TEST_F(ResultsCommandTest, WithoutResultsNothingIsRecorded) {
  // No --results option here, so the film is tested and passes but no results folder appears.
  const CliResult r = RunCli({"--simulate", "--workdir", dir.string(), "test"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(fs::exists(results));
}

// The films are tested, but a batch whose films were not recorded does not
// end as a success, and every lost film is named.
TEST_F(ResultsCommandTest, UnwritableResultsFolderDoesNotStopTheTestButIsNoSuccess) {
  // A regular file at the results path makes every record write fail while the board itself works.
  ASSERT_TRUE(WriteFileAtomically(results, "a file, not a folder"));
  // Both a passing and a failing profile are run, to show that exit 5 overrides both 0 and 1.
  for (const char* profile : {"good", "open-node"}) {
    SCOPED_TRACE(profile);
    auto args = Global(profile);
    args.insert(args.end(), {"test", "--count", "2"});
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 5) << "a record lost outweighs the verdicts";
    EXPECT_NE(r.out.find("测试结果记录失败：" + results), std::string::npos) << r.out;
    // Each lost film is reported on its own line, with its position in the batch and the target
    // path.
    EXPECT_NE(r.err.find("film 1 of 2 not recorded in " + results), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("film 2 of 2 not recorded in " + results), std::string::npos) << r.err;
  }
}

#if defined(VN_HAVE_SQLITE)
// A store written by a newer program is left as it is, and every film that
// cannot go into it is named with the reason: the batch is no success.
TEST_F(ResultsCommandTest, AStoreOfANewerProgramLosesNoFilmWithoutAWord) {
  const std::string outbox = (dir / "outbox").string();
  const struct {
    const char* name;
    std::vector<std::string> target;
    std::string store;
    bool needsLineServer;
  } cases[] = {
      {"results folder", {"--results", results}, results, false},
      // Nothing listens on port 1: the films go to the outbox only.
      {"outbox of a line server", {"--results", "postgresql://vn@127.0.0.1:1/line", "--outbox", outbox}, outbox, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds without line-server support skip this case instead of failing it.
    if (c.needsLineServer && !LineServerSupported()) continue;
    // Afterwards the store reports a user_version of 99, which the last two checks read back.
    ASSERT_TRUE(test::MakeNewerStore(c.store));
    std::vector<std::string> args = {"--simulate=good", "--workdir", dir.string(), "--sample-dir",
                                     (dir / "samples").string()};
    args.insert(args.end(), c.target.begin(), c.target.end());
    args.insert(args.end(), {"test", "--count", "2"});
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 5) << r.err;
    for (const char* film : {"film 1 of 2", "film 2 of 2"})
      EXPECT_NE(r.err.find(std::string(film) + " not recorded in " + c.store + " (the record store is of a newer version (99)"),
                std::string::npos) << r.err;
    EXPECT_NE(r.out.find("测试结果记录失败：" + c.store + "（记录库来自更新版本的程序"), std::string::npos) << r.out;
    // The store keeps its version and gains no rows, so nothing was migrated or appended.
    EXPECT_EQ(test::QueryStore(c.store, "PRAGMA user_version"), "99") << "the newer store is left as it is";
    EXPECT_EQ(test::QueryStore(c.store, "SELECT count(*) FROM films"), "0");
  }
}
#endif

// A line of stations sharing one folder: the report compares the stations and
// follows each serial number through its tests.
TEST_F(ResultsCommandTest, ReportComparesStationsAndFollowsSerials) {
  // SN-1 is tested twice, NG on line-a and then PASS on line-b. First-pass yield counts each
  // serial's first film: SN-1 NG, SN-2 PASS, SN-3 PASS, so 2 of 3 = 66.67%. Per station, line-a
  // has 1 of 2 = 50.00% and line-b has 2 of 2 = 100.00%.
  const struct {
    const char* station;
    const char* serial;
    const char* profile;
  } films[] = {
      {"line-a", "SN-1", "open-node"}, {"line-a", "SN-2", "good"}, {"line-b", "SN-1", "good"}, {"line-b", "SN-3", "good"},
  };
  for (const auto& film : films) {
    auto args = Global(film.profile);
    args.insert(args.end(), {"--station", film.station, "--serial", film.serial, "test"});
    // Exit codes are ignored, because the open-node film ends with 1 by design. The runs go in
    // array order, which sets each serial's history.
    RunCli(args);
  }
  const CliResult report = RunCli({"report", results});
  ASSERT_EQ(report.exitCode, 0) << report.err;
  for (const char* line : {"first-pass yield: 66.67% (2 of 3 serials)\n", "retested serials: 1\n",
                           "  line-a  films 2  PASS 1  yield 50.00%\n", "  line-b  films 2  PASS 2  yield 100.00%\n"})
    EXPECT_NE(report.out.find(line), std::string::npos) << line << report.out;
  // The later search starts at this position, so it passes only if the retest's PASS comes after
  // the NG in the history.
  const std::size_t history = report.out.find("  SN-1: NG ");
  ASSERT_NE(history, std::string::npos) << report.out;
  EXPECT_NE(report.out.find(" line-a, PASS ", history), std::string::npos) << "the NG first, then the retest";
  const std::string html = test::FileText(fs::path(results) / "report.html");
  EXPECT_NE(html.find("<h2>Yield by station</h2>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"name\">first-pass yield</td><td>66.67%</td>"), std::string::npos);
}

TEST_F(ResultsCommandTest, ReportUsageAndFolderErrors) {
  // Exit 2 marks arguments refused before any folder is read: a missing folder argument, a
  // malformed date or an impossible one such as 2024-02-30, a reversed range, an unknown option,
  // or an option without its value. Exit 1 marks a well-formed request whose folder or server
  // cannot be read. Without line-server support the URI itself is refused, so those cases expect
  // 2.
  const struct {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {"no folder", {"report"}, 2},
      {"bad from", {"report", "DIR", "--from", "2024-5-1"}, 2},
      {"bad to", {"report", "DIR", "--to", "2024-02-30"}, 2},
      {"from after to", {"report", "DIR", "--from", "2024-05-02", "--to", "2024-05-01"}, 2},
      {"unknown option", {"report", "DIR", "--json"}, 2},
      {"missing folder", {"report", "DIR/missing"}, 1},
      {"global option missing its value", {"--results"}, 2},
      // Nothing listens on port 1; a build without a line server refuses the URI.
      {"unreachable line server", {"report", "postgresql://vn@127.0.0.1:1/line"}, LineServerSupported() ? 1 : 2},
      {"unreachable line server, csv", {"report", "postgres://vn@127.0.0.1:1/line", "--csv", "DIR/x.csv"},
       LineServerSupported() ? 1 : 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    // Only arguments that begin with DIR are rewritten, e.g. DIR/missing becomes the test folder
    // followed by /missing.
    for (std::string& arg : args)
      if (arg.rfind("DIR", 0) == 0) arg.replace(0, 3, dir.string());
    EXPECT_EQ(RunCli(args).exitCode, c.exitCode);
  }
}

// An export goes to a new file; one that would replace the records it reads
// (or any database, or a station's record file) is refused, and the file is left as it was.
TEST_F(ResultsCommandTest, AnExportNeverReplacesRecords) {
  // Records two films first, so the store and the later export have content to compare.
  auto args = Global("good");
  args.insert(args.end(), {"test", "--count", "2"});
  ASSERT_EQ(RunCli(args).exitCode, 0);
  const fs::path store = fs::path(results) / "records.sqlite";
  const fs::path other = dir / "other";
  fs::create_directories(other);
  // Copied only when the store exists; the loop below skips any target that does not exist.
  if (fs::exists(store)) fs::copy_file(store, other / "archive.db");
  // These three files hold no database, so they are expected to be refused with the "keep their
  // records in" reason rather than "is a database".
  ASSERT_TRUE(WriteFileAtomically((other / "records.sqlite-wal").string(), "journal"));
  ASSERT_TRUE(WriteFileAtomically((other / "results-20240501.csv").string(), "time,verdict\r\n"));
  ASSERT_TRUE(WriteFileAtomically((other / "results-20240501.jsonl").string(), "{}\n"));
  const struct {
    const char* name;
    fs::path target;
    const char* why;
  } cases[] = {
      {"the store it reads", store, "is a database"},
      {"another database", other / "archive.db", "is a database"},
      {"a store's journal", other / "records.sqlite-wal", "keep their records in"},
      {"a day file", other / "results-20240501.csv", "keep their records in"},
      {"a day file of JSON lines", other / "results-20240501.jsonl", "keep their records in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!fs::exists(c.target)) continue;  // a build without the store has no database to protect
    // The bytes before the attempt; comparing them afterwards shows that a refused export wrote
    // nothing, not even a truncation.
    const std::string before = test::FileText(c.target);
    const CliResult r = RunCli({"report", results, "--csv", c.target.string()});
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    EXPECT_EQ(test::FileText(c.target), before) << "the file is left as it was";
  }
  // A new path is accepted and both films are exported. Report then still counts 2 films, so none
  // of the refused attempts changed the records.
  const CliResult exported = RunCli({"report", results, "--csv", (dir / "export.csv").string()});
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_NE(exported.out.find("records: 2\n"), std::string::npos) << exported.out;
  EXPECT_NE(RunCli({"report", results}).out.find("films: 2\n"), std::string::npos) << "the records are all there";
}

TEST_F(ResultsCommandTest, ReportOfAnEmptyRange) {
  auto args = Global("good");
  args.push_back("test");
  ASSERT_EQ(RunCli(args).exitCode, 0);
  // --to 2000-01-01 lies before any film this run recorded, so the range is empty. The report
  // still succeeds with films: 0 and still writes report.html.
  const CliResult r = RunCli({"report", results, "--to", "2000-01-01"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("films: 0\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(fs::path(results) / "report.html"));
}

}  // namespace
}  // namespace vn
