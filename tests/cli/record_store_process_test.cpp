// The record store with real station processes: several writing into one
// folder at once, a station killed in the middle of a batch, and a station
// whose disk is full beside one that records.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "results/record_store.h"
#include "results/results_recorder.h"
#include "results/results_folder.h"
#include "results/store_file.h"
#include "results/stored_records.h"
#include "support/run_program.h"
#include "support/sim_fixture.h"
#include "support/tester_rig.h"

namespace vn {
namespace {

namespace fs = std::filesystem;

// A station: vn4820-cli on the simulated board recording into the folder;
// its error output goes to err, its standard output nowhere.
pid_t StartStation(const fs::path& folder, const fs::path& workdir, const std::string& station, int films,
                   const std::string& err = "/dev/null") {
  return test::SpawnProgram({VN_CLI_EXECUTABLE, "--simulate", "--workdir", workdir.string(), "--results",
                             folder.string(), "--station", station, "test", "--count", std::to_string(films)},
                            "/dev/null", err);
}

using test::ExitCodeOf;

class RecordStoreProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RecordStoreIsDatabase()) GTEST_SKIP() << "this build keeps the day files, not the record store";
    dir = test::TestFolderPath("store");
    fs::remove_all(dir);
    fs::create_directories(dir / "work");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::unique_ptr<RecordStore> OpenStore() const { return OpenStore(dir / "records"); }
  static std::unique_ptr<RecordStore> OpenStore(const fs::path& folder) {
    StoreResult opened;
    auto store = RecordStore::Open(folder.string(), false, opened);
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

// A real full disk: a small tmpfs that two stations record into until it is
// full. A station whose film does not fit says so and exits 5; every record
// a station did not report as lost is in the store, whatever the other
// station's failures, and the store stays whole.
TEST_F(RecordStoreProcessTest, ARealFullDiskNeverTakesAnotherStationsRecords) {
  constexpr int kFilms = 150;  // about 12 kB a record: far more than the disk holds
  const fs::path disk = dir / "disk";
  fs::create_directories(disk);
  if (::geteuid() != 0 || test::RunProgram({"mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", disk.string()},
                                           (dir / "mount.log").string()) != 0)
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root and the right to mount)";
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  const fs::path folder = disk / "records";
  const std::vector<std::string> stations = {"line-a", "line-b"};
  std::vector<pid_t> pids;
  for (const std::string& station : stations)
    pids.push_back(StartStation(folder, dir / "work", station, kFilms, (dir / (station + ".err")).string()));
  int lostInAll = 0;
  std::map<std::string, int> kept;
  for (std::size_t s = 0; s < stations.size(); ++s) {
    const int exitCode = ExitCodeOf(pids[s]);
    const std::string err = test::FileText(dir / (stations[s] + ".err"));
    int lost = 0;
    for (std::size_t at = 0; (at = err.find(" not recorded in ", at)) != std::string::npos; ++at) ++lost;
    EXPECT_EQ(exitCode, lost > 0 ? 5 : 0) << stations[s];
    kept[stations[s]] = kFilms - lost;
    lostInAll += lost;
  }
  ASSERT_GT(lostInAll, 0) << "the disk never filled";
  const auto store = OpenStore(folder);
  ASSERT_TRUE(store);
  std::string problem;
  EXPECT_TRUE(store->Consistent(problem)) << problem;
  std::map<std::string, int> stored;
  for (const std::string& line : test::StoredJsonLines(folder))
    for (const std::string& station : stations)
      if (line.find("\"station\":\"" + station + "\"") != std::string::npos) ++stored[station];
  EXPECT_EQ(stored, kept) << "every film a station did not report lost is in the store, once";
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

#if defined(VN_HAVE_SQLITE)
// The command line of a program run as a user who may not write where root
// may: as root, the program runs as "nobody"; otherwise as this user, whom
// the file modes bind. Empty when that cannot be arranged.
std::vector<std::string> AsReader(std::vector<std::string> args) {
  if (::geteuid() != 0) return args;
  for (const char* folder : {"/usr/bin", "/bin"})
    if (fs::exists(fs::path(folder) / "setpriv")) {
      args.insert(args.begin(), {std::string(folder) + "/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
      return args;
    }
  return {};
}

// A store as the first schema left it: no outbox table.
void MakeFirstVersion(const fs::path& folder) {
  test::QueryStore(folder, "DROP TABLE unsent");
  test::QueryStore(folder, "DROP INDEX failing_nodes_by_film");
  test::QueryStore(folder, "PRAGMA user_version = 1");
}

// Reporting never writes to what it reads: a read-only archive, and a store
// of an older program, are reported as they stand, and left as they were.
TEST_F(RecordStoreProcessTest, AReportReadsWhatItMayOnlyRead) {
  const struct {
    const char* name;
    bool firstVersion;
    bool readOnly;
  } cases[] = {
      {"read-only folder", false, true},
      {"store of an older program", true, false},
      {"read-only store of an older program", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path records = dir / "records";
    const fs::path work = dir / "reader";
    fs::remove_all(records);
    fs::remove_all(work);
    fs::create_directories(work);
    fs::remove(records / "report.html");
    fs::permissions(work, fs::perms::all);  // the reader's own
    ASSERT_EQ(ExitCodeOf(StartStation(records, dir / "work", "line-1", 3)), 0);
    if (c.firstVersion) MakeFirstVersion(records);
    const std::string version = test::QueryStore(records, "PRAGMA user_version");
    const fs::path store = records / kRecordStoreName;
    const std::string before = test::FileText(store);
    if (c.readOnly) {
      fs::permissions(store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      fs::permissions(records, fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
    }
    const std::vector<std::string> report =
        AsReader({VN_CLI_EXECUTABLE, "--workdir", work.string(), "report", records.string()});
    if (report.empty()) GTEST_SKIP() << "running as root without setpriv: no user the file modes bind";
    const std::string out = (work / "out.txt").string();
    const int exitCode = ExitCodeOf(test::SpawnProgram(report, out, out, /*append=*/true));
    fs::permissions(records, fs::perms::all);
    const std::string printed = test::FileText(out);
    EXPECT_EQ(exitCode, 0) << printed;
    EXPECT_NE(printed.find("films: 3\n"), std::string::npos) << printed;
    EXPECT_EQ(test::FileText(store), before) << "the store is left as it was";
    EXPECT_EQ(test::QueryStore(records, "PRAGMA user_version"), version) << "and not migrated";
    EXPECT_TRUE(fs::exists(records / "report.html") || fs::exists(work / "report.html"));
  }
}
#endif

}  // namespace
}  // namespace vn
