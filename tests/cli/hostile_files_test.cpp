/*
 * Gives each command that reads a user-named file a FIFO, a device or a directory, and expects an
 * immediate refusal that names the path. It also checks that config default leaves such targets in
 * place and writes through a symlink while keeping the target's mode. The report test checks that
 * unreadable or invalid record files are counted and named. Each test gets a fresh folder holding
 * a FIFO made in SetUp, and mkfifo and chmod tie it to POSIX systems.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "results/stored_records.h"
#include "support/sim_fixture.h"

namespace vn {
namespace {

namespace fs = std::filesystem;

// Every command that reads a file the user names, given something that is no
// regular file: each must refuse at once (a FIFO without a writer would block
// a plain open for ever, a device would be read without end) and name it.
class HostileFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::TestFolderPath("hostile-files");
    fs::remove_all(dir);
    fs::create_directories(dir / "records");
    fifo = (dir / "fifo").string();
    // The ASSERT stops the test at once if the FIFO cannot be created.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  std::string fifo;
};

struct RefusalCase {
  std::vector<std::string> args;  // FIFO stands for the FIFO's path, DIR for the test folder
  int exitCode;
};

// Replaces every occurrence of each placeholder, even inside an option such as "--simulate=FIFO".
std::vector<std::string> Substituted(std::vector<std::string> args, const std::string& fifo, const fs::path& dir) {
  for (std::string& arg : args) {
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"FIFO", fifo}, {"DIR", dir.string()}})
      for (std::size_t at; (at = arg.find(name)) != std::string::npos;) arg.replace(at, name.size(), value);
  }
  return args;
}

TEST_F(HostileFilesTest, WhatIsNoRegularFileIsRefusedAndNamed) {
  const std::vector<RefusalCase> cases = {
      {{"config", "check", "FIFO"}, 1},
      {{"config", "check", "/dev/zero"}, 1},
      {{"config", "check", "/dev/urandom"}, 1},
      {{"config", "check", "DIR"}, 1},
      {{"--simulate", "--workdir", "DIR", "test", "--config", "FIFO"}, 2},
      {{"--simulate=FIFO", "--workdir", "DIR", "info"}, 2},
      {{"xcfg", "FIFO"}, 1},
      {{"xcfg", "/dev/zero"}, 1},
      {{"--simulate", "--workdir", "DIR", "burn", "FIFO"}, 1},
  };
  for (const RefusalCase& c : cases) {
    const std::vector<std::string> args = Substituted(c.args, fifo, dir);
    const test::CliResult result = test::RunCli(args);
    // For info the FIFO is the simulation profile rather than the last argument, so that is the
    // path to look for.
    const std::string named = args.back() == "info" ? fifo : args.back();
    EXPECT_EQ(result.exitCode, c.exitCode) << args.back() << "\n" << result.err;
    EXPECT_NE((result.out + result.err).find(named), std::string::npos) << result.out << result.err;
  }
}

TEST_F(HostileFilesTest, ConfigDefaultKeepsWhatIsNotARegularFile) {
  fs::create_directory(dir / "folder");
  // Both a FIFO and a directory must be refused and left as they were.
  for (const std::string& target : {fifo, (dir / "folder").string()}) {
    const test::CliResult result = test::RunCli({"config", "default", target});
    EXPECT_EQ(result.exitCode, 1) << target;
    EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

TEST_F(HostileFilesTest, ConfigDefaultWritesThroughALinkAndKeepsTheMode) {
  const fs::path real = dir / "real.txt";
  std::ofstream(real) << "old";
  // Mode 0600 is set explicitly so the test can see it survive the rewrite.
  ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
  fs::create_symlink(real, dir / "config.txt");
  ASSERT_EQ(test::RunCli({"config", "default", (dir / "config.txt").string()}).exitCode, 0);
  // The link stays a link; the default text goes into the real file, which then checks clean.
  EXPECT_TRUE(fs::is_symlink(dir / "config.txt"));
  EXPECT_EQ(test::RunCli({"config", "check", real.string()}).exitCode, 0);
  // Masked to the permission bits, so file-type bits do not affect the comparison.
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(HostileFilesTest, ReportNamesTheRecordFilesItCouldNotRead) {
  const fs::path records = dir / "records";
  // One good film stores exactly one JSON line.
  ASSERT_EQ(test::RunCli(test::StationArgs(dir, "good", {"--results", records.string()}, {"test"})).exitCode, 0);
  const std::vector<std::string> stored = test::StoredJsonLines(records);
  ASSERT_EQ(stored.size(), 1u);
  // A day file of an older station with a record of an impossible time, and a day file that cannot be read.
  const std::string line = stored.front();
  // The +8 skips the opening quote and key. Replacing the next 19 characters swaps in an
  // impossible time of the same length and leaves the rest of the record intact.
  const std::size_t time = line.find("\"time\":\"") + 8;
  std::ofstream(records / "results-20261201.jsonl") << line.substr(0, time) << "2026-13-45 99:00:00"
                                                     << line.substr(time + 19) << "\n";
  const fs::path unreadable = records / "results-20000101.jsonl";  // never the day of the test
  // A store whose records.sqlite is a FIFO must be named and refused, never waited on.
  const test::CliResult fromFifoStore = [&] {
    const fs::path fifoFolder = dir / "fifo-store";
    fs::create_directories(fifoFolder);
    ::mkfifo((fifoFolder / "records.sqlite").c_str(), 0600);
    return test::RunCli({"report", fifoFolder.string()});
  }();
  EXPECT_EQ(fromFifoStore.exitCode, 1) << "a store that is a FIFO is named, never waited on";
  EXPECT_NE(fromFifoStore.err.find("records.sqlite: not a regular file"), std::string::npos) << fromFifoStore.err;
  // The unreadable day file is created only now, so the FIFO-store run above cannot see it.
  ASSERT_EQ(::mkfifo(unreadable.c_str(), 0600), 0);

  // The valid record, the record with the invalid time and the unreadable file are each counted,
  // and any unreadable file makes the exit 1.
  const test::CliResult report = test::RunCli({"report", records.string()});
  EXPECT_EQ(report.exitCode, 1);
  EXPECT_NE(report.out.find("films: 1\n"), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("records with an invalid time: 1\n"), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("unreadable files: 1\n"), std::string::npos) << report.out;
  EXPECT_NE(report.err.find(unreadable.string() + ": not a regular file"), std::string::npos) << report.err;
  // The invalid time is counted but never printed.
  EXPECT_EQ(report.out.find("2026-13-45"), std::string::npos) << report.out;
}

}  // namespace
}  // namespace vn
