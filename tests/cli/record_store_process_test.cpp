// The record store with real station processes: several writing into one
// folder at once, a station killed in the middle of a batch, and a station
// whose disk is full beside one that records.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "results/record_store.h"
#include "results/results_recorder.h"
#include "results/stored_records.h"
#include "support/sim_fixture.h"
#include "support/tester_rig.h"

extern char** environ;

namespace vn {
namespace {

namespace fs = std::filesystem;

// A station: vn4820-cli on the simulated board recording into the folder; its output goes nowhere.
pid_t StartStation(const fs::path& folder, const fs::path& workdir, const std::string& station, int films) {
  std::vector<std::string> args = {VN_CLI_EXECUTABLE, "--simulate",  "--workdir", workdir.string(),
                                   "--results",       folder.string(), "--station", station,
                                   "test",            "--count",     std::to_string(films)};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

int ExitCodeOf(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class RecordStoreProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RecordStoreIsDatabase()) GTEST_SKIP() << "this build keeps the day files, not the record store";
    dir = test::TestFolderPath("store");
    fs::remove_all(dir);
    fs::create_directories(dir / "work");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::unique_ptr<RecordStore> OpenStore() const {
    StoreResult opened;
    auto store = RecordStore::Open((dir / "records").string(), false, opened);
    EXPECT_TRUE(store) << opened.message;
    return store;
  }

  fs::path dir;
};

// Every record of every station is there exactly once, and the export has one header.
TEST_F(RecordStoreProcessTest, StationsRecordingAtOnceLoseAndRepeatNothing) {
  constexpr int kFilms = 20;
  for (const int stations : {2, 8}) {
    SCOPED_TRACE(std::to_string(stations) + " stations");
    fs::remove_all(dir / "records");
    std::vector<pid_t> pids;
    for (int s = 0; s < stations; ++s)
      pids.push_back(StartStation(dir / "records", dir / "work", "line-" + std::to_string(s), kFilms));
    for (const pid_t pid : pids) EXPECT_EQ(ExitCodeOf(pid), 0);
    const auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->recordCount(), stations * kFilms);
    EXPECT_EQ(store->distinctIdCount(), stations * kFilms);
    const std::string csv = test::StoredCsv(dir / "records");
    std::size_t headers = 0;
    for (std::size_t at = 0; (at = csv.find("time,station,", at)) != std::string::npos; ++at) ++headers;
    EXPECT_EQ(headers, 1u);
  }
}

// A station killed anywhere in a batch leaves a store that opens cleanly and
// holds only whole records; the next station records on.
TEST_F(RecordStoreProcessTest, AKilledStationLeavesOnlyWholeRecords) {
  const unsigned seed = 4820;
  std::printf("seed %u\n", seed);
  std::mt19937 random(seed);
  int before = 0;
  for (int round = 0; round < 5; ++round) {
    const pid_t pid = StartStation(dir / "records", dir / "work", "line-1", 200);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 600)(random)));
    ::kill(pid, SIGKILL);
    ExitCodeOf(pid);
    const auto store = OpenStore();
    if (!store) continue;  // killed before the store was made
    std::string problem;
    EXPECT_TRUE(store->Consistent(problem)) << "round " << round << ": " << problem;
    const int count = store->recordCount();
    EXPECT_GE(count, before) << "nothing committed is ever lost";
    before = count;
  }
  ASSERT_EQ(ExitCodeOf(StartStation(dir / "records", dir / "work", "line-2", 3)), 0);
  EXPECT_EQ(OpenStore()->recordCount(), before + 3);
}

// The fault of the old day files: one station's failed write took back the
// record another station had just written. A full store refuses only the
// film of the station that could not write.
TEST_F(RecordStoreProcessTest, AFullDiskAtOneStationNeverRemovesAnothersRecords) {
  test::TesterRig rig;
  ASSERT_TRUE(rig.ConnectAndConfirm());
  const std::string folder = (dir / "records").string();
  ResultsRecorder stationA(folder, "line-a", rig.tester.log());
  RecorderEnvironment full;
  full.storePageLimit = 1;
  ResultsRecorder stationB(folder, "line-b", rig.tester.log(), full);
  for (int film = 0; film < 3; ++film) {
    ASSERT_TRUE(stationA.Record(rig.tester, rig.tester.RunTest()).written);
    const RecordResult failed = stationB.Record(rig.tester, rig.tester.RunTest());
    EXPECT_FALSE(failed.written);
    EXPECT_EQ(failed.error, ENOSPC);
  }
  const auto store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->recordCount(), 3);
  for (const std::string& line : test::StoredJsonLines(folder))
    EXPECT_NE(line.find("\"station\":\"line-a\""), std::string::npos) << line;
}

}  // namespace
}  // namespace vn
