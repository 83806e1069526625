/*
 * Runs the command-line front end through cli::Run with string streams, mostly against the
 * simulated board, and checks exit codes, stdout and stderr. Across these tests exit 0 is success,
 * and 1 is an NG verdict or a refused or unopenable file. Exit 2 is a usage error or a
 * configuration refused before any film, and 3 is a board or controller problem. CliTest gives
 * each test a fresh folder plus global options that point the station's work and sample folders
 * into it. Helpers split output into lines, count traced reports and collect verdicts.
 */
#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/regular_file.h"
#include "cli/cli.h"
#include "platform/atomic_file.h"
#include "support/sim_fixture.h"

namespace vn {
namespace {

struct CliResult {
  int exitCode;
  std::string out;
  std::string err;
};

// Fresh streams per call keep the output of separate runs apart.
CliResult RunCli(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = cli::Run(args, out, err);
  return {code, out.str(), err.str()};
}

// getline drops each newline; a trailing newline adds no empty line, and a last line without one
// is still kept.
std::vector<std::string> OutputLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::TestFolderPath("cli");
    // Removing before creating clears leftovers from a run that stopped before TearDown.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const std::string& name) const {
    // make_preferred turns forward slashes in names into the platform's separator.
    return (dir / std::filesystem::path(name).make_preferred()).string();
  }
  std::vector<std::string> Global() const {
    // Five arguments that keep the simulated station's files inside the test folder.
    return {"--simulate", "--workdir", dir.string(), "--sample-dir", Path("samples")};
  }
  // Appends tail to a copy of head. For example, With(Global(), {"info"}) gives six arguments, the
  // last being "info".
  std::vector<std::string> With(std::vector<std::string> head, std::initializer_list<std::string> tail) const {
    head.insert(head.end(), tail);
    return head;
  }

  std::filesystem::path dir;
};

#if !defined(_WIN32)
// Started without --workdir (as from a desktop entry, in the home folder), a
// station keeps its files in the user's data folder, not the current directory.
TEST_F(CliTest, WithoutWorkdirTheStationFilesGoToTheDataFolder) {
  const std::string dataHome = Path("data-home");
  // The variable's old value is saved so it can be restored after the run.
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::string saved = before == nullptr ? "" : before;
  ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  const CliResult r = RunCli({"--simulate", "--sample-dir", Path("samples"), "info"});
  // Restored before any expectation, so a failing check cannot leave the override for later tests.
  if (before == nullptr) ::unsetenv("XDG_DATA_HOME"); else ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Both the default configuration file and the Sample folder must be created under the program's
  // folder in XDG_DATA_HOME on this first run.
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "data-home" / "vn4820-tester" / "Config" / "AdditionalPara1.ini"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data-home" / "vn4820-tester" / "Sample"));
}
#endif

TEST_F(CliTest, InfoPrintsTheControllerAndItsObjectTable) {
  const CliResult r = RunCli(With(Global(), {"info"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto lines = OutputLines(r.out);
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0], "board: /dev/hidraw-sim2 vendor 0x03EB product 0x212C release 0x1032");
  // rfind with position 0 only matches at the start, so this is a prefix test.
  EXPECT_EQ(lines[1].rfind("USB连接正常 (", 0), 0u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "version: 2.1"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "matrix: 32 x 52"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "pages: 26"), lines.end());
  // Matched as one substring, so the column spacing of the object table row is part of what is
  // checked.
  EXPECT_NE(r.out.find("   37  0x0100  130"), std::string::npos);
  // The simulated board announces itself on stderr even when stdout is clean.
  EXPECT_NE(r.err.find("simulated test board"), std::string::npos) << "the simulated board is never used silently";
}

TEST_F(CliTest, InfoRefusesAControllerWithTheWrongMatrix) {
  // This profile's controller reports 32 x 51, while the tester needs 32 x 52. info therefore
  // reports the USB message on stdout, explains the mismatch on stderr and exits 3.
  const CliResult r = RunCli({"--simulate=matrix-32x51", "info"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.out.find("USB异常，请重新连接USB电缆"), std::string::npos);
  EXPECT_NE(r.err.find("the controller reports a 32 x 51 matrix; the tester needs 32 x 52"), std::string::npos)
      << r.err;
}

TEST_F(CliTest, UsageErrors) {
  // Each list must give usage exit 2. It covers no command, an unknown command, an unknown
  // profile, a count of 0, a three-field diff and a non-numeric timeout, among others.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"--simulate=no-such-profile", "info"},
      {"--simulate", "test", "--count", "0"},
      {"--simulate", "test", "--diff", "1:2:3"},
      {"--simulate", "test", "--sheet", "2"},
      {"--timeout-ms", "x", "info"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_EQ(RunCli(args).exitCode, 2);
  }
}

// Options that contradict each other, would be ignored or lack their value
// are refused with a message that says what is wrong.
TEST_F(CliTest, MisleadingOptionsAreRefusedAndExplained) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--simulate", "test", "--sample", "s.ini", "--deviation", "abs:1:1"},
       "--sample and --deviation judge only with --criterion sample"},
      {{"--simulate", "test", "--deviation", "abs:1:1"}, "--sample and --deviation judge only with --criterion sample"},
      {{"--simulate", "test", "--diff", "500:100:0:10"}, "--diff: VALO 500 is above VAHI 100"},
      {{"--simulate", "test", "--diff", "0:10:9:8"}, "--diff: KEYLO 9 is above KEYHI 8"},
      {{"--simulate", "test", "--diff", "0:40000:0:1"}, "each from -32768 to 32767"},
      {{"--simulate", "test", "--count"}, "--count needs a value"},
      {{"--simulate", "test", "--count", "0"}, "--count needs a number from 1 to 1000000"},
      {{"--simulate", "repeat", "--count"}, "--count needs a value"},
      {{"--simulate", "verify", "--reference"}, "--reference needs a value"},
      {{"--simulate", "sample", "capture", "--config"}, "--config needs a value"},
      {{"--simulate", "test", "--bogus"}, "unknown option '--bogus'"},
      {{"--simulate", "--outbox", "box", "test"}, "--outbox goes with --results postgresql://..."},
      {{"--simulate", "--results", "records", "--outbox", "box", "test"}, "--outbox goes with --results postgresql://"},
      {{"--outbox"}, "--outbox needs a directory"},
      {{"send"}, "send: needs --results postgresql://... (the line server)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, 2);
    // Matched as substrings, so a case may give only the part of the message that matters.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(CliTest, TestVerdictsAndExitCodes) {
  struct Case {
    const char* profile;
    int exitCode;
    const char* verdict;
  } cases[] = {{"good", 0, "verdict: PASS"}, {"open-node", 1, "verdict: NG"}, {"short-gnd-x3", 1, "verdict: NG"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    const CliResult r = RunCli({std::string("--simulate=") + c.profile, "test"});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const auto lines = OutputLines(r.out);
    ASSERT_FALSE(lines.empty());
    // The verdict is always the last line on stdout.
    EXPECT_EQ(lines.back(), c.verdict);
    // The "P25backup" line is printed whether the film passes or not.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "P25backup"), lines.end());
  }
}

TEST_F(CliTest, JsonRecordPerFilm) {
  const CliResult r = RunCli({"--simulate=open-node", "test", "--count", "2", "--json"});
  EXPECT_EQ(r.exitCode, 1);
  const auto lines = OutputLines(r.out);
  // With --json, stdout carries one JSON record per film and nothing else.
  ASSERT_EQ(lines.size(), 2u) << "only the records, no log lines";
  const nlohmann::json second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["verdict"], "NG");
  EXPECT_EQ(second["filmNg"], 1);
  EXPECT_EQ(second["selfTestPassed"], 1);
  // ngCount is 2 in the second record, so it counts NG films over the whole run so far.
  EXPECT_EQ(second["ngCount"], 2);
  EXPECT_EQ(second["measured"].size(), 1664u);
  // measured is laid out with 52 Y values per X, so X5 Y7 is index 52 × 5 + 7 = 267. The open node
  // there reads 1200.
  EXPECT_EQ(second["measured"][52 * 5 + 7], 1200);
  EXPECT_EQ(second["failingNodes"], nlohmann::json::parse("[[5,7]]"));
  // These keys must be present even though their values are not checked here.
  for (const char* key : {"differenceNg", "selfTestText", "selfTestFaultX", "selfTestFaultY", "okCount",
                          "yieldPercent", "elapsedSeconds"})
    EXPECT_TRUE(second.contains(key)) << key;
}

// The output reports a good batch of count films sends, connection included.
std::size_t ReportsSent(int count) {
  // --trace writes each sent report to stderr as a line starting with "> ". Counting those lines
  // gives the reports sent for the connection plus count films.
  const CliResult r = RunCli({"--simulate", "--trace", "test", "--count", std::to_string(count)});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::size_t sent = 0;
  for (const std::string& line : OutputLines(r.err)) sent += line.rfind("> ", 0) == 0;
  return sent;
}

std::vector<std::string> Verdicts(const std::string& out) {
  std::vector<std::string> verdicts;
  for (const std::string& line : OutputLines(out))
    if (line.rfind("verdict: ", 0) == 0) verdicts.push_back(line.substr(9));
  return verdicts;
}

// A film the board did not finish ends with exit 3, but a batch goes on as
// soon as the board answers again.
TEST_F(CliTest, BatchGoesOnOnceTheBoardAnswersAgain) {
  // Assumes each film sends the same number of reports as the first, so counts for later films can
  // be derived from this one.
  const std::size_t connectionAndOneFilm = ReportsSent(1);
  // Ten reports past the end of the first film, so the scripted board event lands inside film 2.
  const std::size_t secondFilmTenth = connectionAndOneFilm + 10;
  struct Case {
    const char* name;
    std::string profile;
    int count;
    std::vector<std::string> verdicts;
    const char* lastLine;  // what the CLI says last on stderr
  } cases[] = {
      {"an answer lost in film 2", "board_fault = " + std::to_string(secondFilmTenth) + " drop-answer", 3,
       {"PASS", "ABORTED", "PASS"}, "vn4820-cli: film 2 of 3 aborted; reconnecting the test board"},
      {"the board pulled in film 2", "board_fault = " + std::to_string(secondFilmTenth) + " remove", 3,
       {"PASS", "ABORTED"}, "vn4820-cli: batch stopped after film 2 of 3"},
      {"a controller that never ends its self test", "self_test_never_ends = 1", 4, {"ABORTED", "ABORTED", "ABORTED"},
       "vn4820-cli: 3 films in a row aborted; batch stopped after film 3 of 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string profile = Path("board.profile");
    // The profile is written to a file whose path follows --simulate=.
    ASSERT_TRUE(WriteFileAtomically(profile, c.profile + "\n"));
    const CliResult r = RunCli({"--simulate=" + profile, "test", "--count", std::to_string(c.count)});
    // Any aborted film makes the exit code 3, even when a later film passed.
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_EQ(Verdicts(r.out), c.verdicts) << r.err;
    const auto errLines = OutputLines(r.err);
    ASSERT_FALSE(errLines.empty());
    EXPECT_EQ(errLines.back(), c.lastLine);
  }
}

TEST_F(CliTest, DifferenceCriterionFromTheCommandLine) {
  // --diff takes VALO:VAHI:KEYLO:KEYHI. With it, each record holds one difference per node, 1664 =
  // 32 × 52.
  const CliResult pass = RunCli({"--simulate=good", "test", "--diff", "3000:10000:3000:10000", "--json"});
  EXPECT_EQ(pass.exitCode, 0) << pass.err;
  const nlohmann::json record = nlohmann::json::parse(OutputLines(pass.out).at(0));
  EXPECT_EQ(record["differences"].size(), 1664u);
  // The diff-fail profile fails this difference criterion and so ends NG with exit 1.
  const CliResult fail = RunCli({"--simulate=diff-fail", "test", "--diff", "3000:10000:3000:10000"});
  EXPECT_EQ(fail.exitCode, 1);
}

TEST_F(CliTest, ConfigDefaultThenCheck) {
  const std::string file = Path("default.txt");
  const CliResult written = RunCli({"config", "default", file});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  const CliResult checked = RunCli({"config", "check", file});
  EXPECT_EQ(checked.exitCode, 0);
  // The default file selects every channel: 1664 VA nodes, no KEY nodes, and the same limits for
  // both.
  EXPECT_EQ(checked.out,
            "channels: X 0-31, Y 0-51\n"
            "display: X 0-31, Y 0-51\n"
            "VA: X 0-31, Y 0-51 (1664 nodes), limits 19000..28000\n"
            "KEY: X none, Y none (0 nodes), limits 19000..28000\n"
            "OK\n");

  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(file, bytes));
  const std::size_t line6 = [&] {
    std::size_t at = 0;
    for (int i = 0; i < 5; ++i) at = bytes.find('\n', at) + 1;
    return at;
  }();
  bytes.replace(line6, bytes.find('=', line6) - line6, "rawdata_key_maxx");
  ASSERT_TRUE(WriteFileAtomically(Path("broken.txt"), bytes));
  const CliResult broken = RunCli({"config", "check", Path("broken.txt")});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.out.find(" 6"), std::string::npos) << broken.out;
  const CliResult missing = RunCli({"config", "check", Path("missing.txt")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("失败！"), std::string::npos);
  const CliResult refused = RunCli({"--simulate", "test", "--config", Path("broken.txt")});
  // The file that check refused is also refused by test, as a usage error before any film.
  EXPECT_EQ(refused.exitCode, 2);
}

// "x_channel_valid=3 2" once read as 3, so the open node at X5 was never
// judged and the film passed. The file is refused now, before any test.
TEST_F(CliTest, ConfigWithTwoNumbersInALineIsRefused) {
  const std::string file = std::string(VN_TEST_DATA_DIR) + "/config/x_count_two_numbers.txt";
  const CliResult checked = RunCli({"config", "check", file});
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_EQ(checked.out,
            "配置文件错误>_<,位置在第 1行。\n"
            "配置文件错误，位置在第 1行：x_channel_valid 的值 \"3 2\" 不对，应为 1~32 的整数\n");
  // The test command refuses the same file before testing, so the open node at X5 cannot pass
  // unseen.
  const CliResult tested = RunCli({"--simulate=open-node", "test", "--config", file});
  EXPECT_EQ(tested.exitCode, 2);
  EXPECT_EQ(tested.out.find("verdict: PASS"), std::string::npos) << tested.out;
}

// Hand-edited configurations are read as written or refused before any
// film is tested; none lets a film with an open node pass.
TEST_F(CliTest, HandEditedConfigurationIsReadAsWrittenOrRefused) {
  const std::string file = Path("default.txt");
  ASSERT_EQ(RunCli({"config", "default", file}).exitCode, 0);
  std::string original;
  ASSERT_TRUE(ReadWholeFile(file, original));
  // Each case edits its own copy of the default file's bytes.
  const auto edited = [&](const std::function<void(std::string&)>& edit) {
    std::string bytes = original;
    edit(bytes);
    return bytes;
  };
  // Replaces a whole line from "key=" up to its CRLF, which the default file uses as line end. The
  // key must be present.
  const auto replaceLine = [](std::string& bytes, const std::string& key, const std::string& line) {
    const std::size_t at = bytes.find(key + "=");
    bytes.replace(at, bytes.find("\r\n", at) - at, line);
  };
  const std::string zeros = "{" + std::string(51 * 2, '0') + "0}";
  const struct {
    const char* name;
    std::string bytes;
    int checkExit;
    const char* checkSays;
    int testExit;  // with an open node: 1 NG, 2 refused
  } cases[] = {
      {"comments removed", edited([](std::string& b) {
         // Erases from each tab up to the next carriage return, which removes the trailing
         // comments and keeps each line's CRLF.
         for (std::size_t tab; (tab = b.find('\t')) != std::string::npos;) b.erase(tab, b.find('\r', tab) - tab);
       }), 0, "VA: X 0-31, Y 0-51 (1664 nodes)", 1},
      {"VA X list all 0", edited([&](std::string& b) {
         std::string cells = "{";
         // 52 zeros give the list its declared length but select no node, so check refuses it and
         // test exits 2.
         for (int i = 0; i < 52; ++i) cells += i > 0 ? ",0" : "0";
         replaceLine(b, "test_va_area_x[52]", "test_va_area_x[52]=" + cells + "}\t%c");
       }), 1, "没有要测试的节点", 2},
      {"VA X list of 60 cells", edited([&](std::string& b) {
         std::string cells = "{1";
         for (int i = 1; i < 60; ++i) cells += ",1";
         replaceLine(b, "test_va_area_x[52]", "test_va_area_x[52]=" + cells + "}\t%c");
       }), 1, "位置在第 9行：test_va_area_x[52] 的值", 2},
      {"VA minimum replaced by a second VA maximum", edited([&](std::string& b) {
         replaceLine(b, "rawdata_va_min", "rawdata_va_max=28000\t%c");
       }), 1, "键 rawdata_va_max 重复（第 3 行已有）", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFileAtomically(Path("edited.txt"), c.bytes));
    const CliResult checked = RunCli({"config", "check", Path("edited.txt")});
    EXPECT_EQ(checked.exitCode, c.checkExit);
    EXPECT_NE(checked.out.find(c.checkSays), std::string::npos) << checked.out;
    const CliResult tested = RunCli({"--simulate=open-node", "test", "--config", Path("edited.txt")});
    EXPECT_EQ(tested.exitCode, c.testExit) << tested.out << tested.err;
    // No case, whether refused or read, may let the open-node film print PASS.
    EXPECT_EQ(tested.out.find("verdict: PASS"), std::string::npos) << tested.out;
  }
}

TEST_F(CliTest, XcfgListsTheBlocksOfAnAcceptedFile) {
  const std::string example = std::string(VN_TEST_DATA_DIR) + "/xcfg/example.xcfg";
  const CliResult json = RunCli({"xcfg", example, "--json"});
  EXPECT_EQ(json.exitCode, 0);
  const nlohmann::json record = nlohmann::json::parse(json.out);
  EXPECT_EQ(record["outcome"], "accepted");
  EXPECT_EQ(record["sections"], 2);
  // Blocks are listed in file order, with address, byte count and the bytes to be written.
  EXPECT_EQ(record["blocks"], nlohmann::json::parse(R"([{"address":300,"size":4,"data":[1,2,3,4]},
                                                        {"address":304,"size":3,"data":[32,232,3]}])"));
  // A file with only a comment section and no header is reported as header-missing, not as
  // rejected.
  ASSERT_TRUE(WriteFileAtomically(Path("headerless.xcfg"), "[COMMENTS]\r\n"));
  const struct {
    std::string file;
    const char* outcome;
    const char* message;
  } refused[] = {{Path("headerless.xcfg"), "header-missing", "烧录文件头错误！"},
                 {Path("missing.xcfg"), "unopenable", "打开烧录文件失败！"},
                 {std::string(VN_TEST_DATA_DIR) + "/xcfg/short_object.xcfg", "rejected", "烧录文件不正确！"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.file);
    const CliResult r = RunCli({"xcfg", c.file, "--json"});
    EXPECT_EQ(r.exitCode, 1);
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["outcome"], c.outcome);
    EXPECT_EQ(j["message"], c.message);
    // A refused file lists no blocks.
    EXPECT_TRUE(j["blocks"].empty());
  }
}

TEST_F(CliTest, BurnWritesTheExampleIntoTheSimulatedBoard) {
  const CliResult r = RunCli({"--simulate", "burn", std::string(VN_TEST_DATA_DIR) + "/xcfg/example.xcfg"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("progress: 100%"), std::string::npos);
  EXPECT_NE(r.out.find("更新烧录文件成功"), std::string::npos);
  EXPECT_EQ(RunCli({"--simulate", "burn", Path("missing.xcfg")}).exitCode, 1);
}

// Files that would burn other bytes than they say: xcfg and burn refuse them
// with exit 1 and the line, and the board is never written.
TEST_F(CliTest, XcfgAndBurnRefuseFilesThatWouldBurnWrongBytes) {
  const struct {
    const char* file;
    std::size_t line;
    const char* detail;
  } cases[] = {
      {"data_not_decimal.xcfg", 17, "烧录文件不正确！第 17 行：DATA 应为十进制数，宽度 1 为 0~255，宽度 2 为 0~65535"},
      {"address_out_of_range.xcfg", 20, "烧录文件不正确！第 20 行：OBJECT_ADDRESS 应为 0~65535 的十进制数"},
      {"overlapping_objects.xcfg", 19, "烧录文件不正确！第 19 行：对象的地址范围与前面的对象重叠（第 12 行）"},
      {"no_objects.xcfg", 0, "烧录文件不正确！没有可烧录的对象"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = std::string(VN_TEST_DATA_DIR) + "/xcfg/" + c.file;
    const CliResult text = RunCli({"xcfg", file});
    EXPECT_EQ(text.exitCode, 1);
    // Text mode puts the detail on the first line. JSON splits the generic message from the detail
    // and line, and line is 0 when no single line is at fault.
    EXPECT_EQ(OutputLines(text.out).at(0), std::string("rejected: ") + c.detail);

    const CliResult json = RunCli({"xcfg", file, "--json"});
    EXPECT_EQ(json.exitCode, 1);
    const nlohmann::json record = nlohmann::json::parse(json.out);
    EXPECT_EQ(record["outcome"], "rejected");
    EXPECT_EQ(record["message"], "烧录文件不正确！");
    EXPECT_EQ(record["detail"], c.detail);
    EXPECT_EQ(record["line"], c.line);
    // A rejected file reports zero sections even when part of it parsed.
    EXPECT_EQ(record["sections"], 0);

    const CliResult burned = RunCli({"--simulate", "burn", file});
    EXPECT_EQ(burned.exitCode, 1);
    EXPECT_NE(burned.out.find(c.detail), std::string::npos) << burned.out;
    EXPECT_EQ(burned.out.find("更新烧录文件成功"), std::string::npos) << burned.out;
    // No progress line means the burn never started writing.
    EXPECT_EQ(burned.out.find("progress:"), std::string::npos) << burned.out;
  }
}

TEST_F(CliTest, TraceShowsEveryReport) {
  const CliResult r = RunCli({"--simulate", "--trace", "info"});
  ASSERT_EQ(r.exitCode, 0);
  const auto lines = OutputLines(r.err);
  // The first line starting with '>' is the first report sent.
  const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l[0] == '>'; });
  ASSERT_NE(first, lines.end());
  EXPECT_EQ(first->substr(0, 20), "> 01 51 02 07 00 00 ");
  // Each of 64 bytes is shown as two hex digits with a space between them. After "> " that makes 2
  // + 64 × 3 − 1 = 193 characters.
  EXPECT_EQ(first->size(), 2u + 64 * 3 - 1);
  // The reply line follows immediately after each report.
  EXPECT_EQ((first + 1)->substr(0, 2), "< ");
}

}  // namespace
}  // namespace vn
