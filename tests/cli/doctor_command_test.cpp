/*
 * Runs the doctor command in a fresh work folder and checks its listing of HID interfaces, its
 * round-trip timing and its final verdict. A ready board gives exit 0 and a board problem exit 3,
 * while an unreadable configuration is a usage error with exit 2. The last test uses no simulation
 * and skips itself when real hardware answers as the board.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli_run.h"
#include "support/sim_fixture.h"

namespace vn {
namespace {

namespace fs = std::filesystem;

class DoctorCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::TestFolderPath("doctor");
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Options go after "doctor", so they are read as options of that command.
  test::CliResult Doctor(const std::string& profile, const std::vector<std::string>& options = {}) const {
    std::vector<std::string> args = {"--simulate=" + profile, "--workdir", dir.string(), "doctor"};
    args.insert(args.end(), options.begin(), options.end());
    return test::RunCli(args);
  }

  fs::path dir;
};

TEST_F(DoctorCommandTest, ASimulatedBoardIsReady) {
  const test::CliResult r = Doctor("good");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The simulated machine exposes three HID interfaces, and only the bridge is taken as the board.
  EXPECT_NE(r.out.find("HID interfaces: 3\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/dev/hidraw-sim0  046D:C31C release 6400 interface 0  not the board: vendor id 0x046D"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("/dev/hidraw-sim2  03EB:212C release 1032 interface 1  the board's bridge"), std::string::npos);
  EXPECT_NE(r.out.find("round trips of 200 small reads: p50 "), std::string::npos);
  EXPECT_NE(r.out.find("matrix: 32 x 52"), std::string::npos);
  // Everything from the last "doctor: " to the end must be the verdict line alone.
  EXPECT_EQ(r.out.substr(r.out.rfind("doctor: ")), "doctor: board ready\n");
}

// Each thing that keeps a station from testing is named on the verdict line, exit 3.
TEST_F(DoctorCommandTest, WhatIsWrongIsTheVerdict) {
  const struct {
    const char* profile;
    std::vector<std::string> options;
    const char* verdict;
  } cases[] = {
      {"matrix-32x51", {}, "doctor: the controller reports a 32 x 51 matrix; the tester needs 32 x 52\n"},
      {"good", {"--config", (dir / "missing.txt").string()}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    const test::CliResult r = Doctor(c.profile, c.options);
    if (c.verdict == nullptr) {
      EXPECT_EQ(r.exitCode, 2) << "a configuration that cannot be read is a usage error";
      continue;
    }
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out.substr(r.out.rfind("doctor: ")), c.verdict);
  }
}

TEST_F(DoctorCommandTest, JsonHoldsTheSameFindings) {
  const test::CliResult r = Doctor("good", {"--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["verdict"], "board ready");
  EXPECT_TRUE(j["ready"].get<bool>());
  ASSERT_EQ(j["interfaces"].size(), 3u);
  // Index 2 is the bridge interface, the one shown as hidraw-sim2.
  EXPECT_TRUE(j["interfaces"][2]["board"].get<bool>());
  EXPECT_EQ(j["roundTrips"]["reads"], 200);
  EXPECT_EQ(j["roundTrips"]["failures"], 0);
  // floorMs is compared as a number, 1.0.
  EXPECT_EQ(j["roundTrips"]["floorMs"], 1.0);
}

// Without the simulated board on a machine with no test board attached: every
// interface is listed with its reason and the verdict says none is the board.
TEST_F(DoctorCommandTest, NoBoardAttached) {
  const test::CliResult r = test::RunCli({"--workdir", dir.string(), "doctor", "--json"});
  const nlohmann::json j = nlohmann::json::parse(r.out);
  for (const nlohmann::json& i : j["interfaces"])
    if (i["board"].get<bool>()) GTEST_SKIP() << "a real test board is attached to this machine";
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(j["verdict"], "no HID interface is the test board");
}

}  // namespace
}  // namespace vn
