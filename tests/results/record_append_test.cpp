// A record is written whole or not at all, and a folder that cannot be
// written is said in the operator log without stopping the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "platform/paths.h"
#include "results/record_append.h"
#include "results/results_recorder.h"
#include "results_folder.h"
#include "support/tester_rig.h"

namespace vn {
namespace {

using test::TesterRig;

enum class Failure { None, OpenRefused, HalfWritten, NothingWritten, FlushFails };

// A real file that fails as told: a write takes only half the bytes (as a
// disk that fills up mid-write), or none, or the flush fails.
class FaultyFile : public AppendFile {
 public:
  FaultyFile(std::unique_ptr<AppendFile> real, Failure failure) : real_(std::move(real)), failure_(failure) {}
  std::optional<std::uint64_t> Size() override { return real_->Size(); }
  std::optional<std::size_t> Write(std::string_view bytes) override {
    if (failure_ == Failure::HalfWritten) {
      error_ = ENOSPC;
      return real_->Write(bytes.substr(0, bytes.size() / 2));
    }
    if (failure_ == Failure::NothingWritten) {
      error_ = ENOSPC;
      return std::nullopt;
    }
    return real_->Write(bytes);
  }
  bool Flush() override {
    if (failure_ != Failure::FlushFails) return real_->Flush();
    error_ = EIO;
    return false;
  }
  bool Truncate(std::uint64_t size) override { return real_->Truncate(size); }
  int lastError() const override { return error_ != 0 ? error_ : real_->lastError(); }

 private:
  std::unique_ptr<AppendFile> real_;
  Failure failure_;
  int error_ = 0;
};

// Fails the files whose name ends in suffix while failure is set.
struct FaultyOpener {
  std::string suffix;
  Failure failure = Failure::None;

  std::unique_ptr<AppendFile> operator()(const std::string& path, int& error) const {
    const bool hit = failure != Failure::None && path.size() >= suffix.size() &&
                     path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (hit && failure == Failure::OpenRefused) {
      error = EACCES;
      return nullptr;
    }
    std::unique_ptr<AppendFile> real = OpenAppendFile(path, error);
    if (!real || !hit) return real;
    return std::make_unique<FaultyFile>(std::move(real), failure);
  }
};

// The day files of a build without the record store (and the verification
// records): each record goes to both files whole or not at all.
class RecordAppendTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::FreshFolder("append"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string CsvPath() const { return (dir / "results-20240501.csv").string(); }
  std::string JsonPath() const { return (dir / "results-20240501.jsonl").string(); }
  std::string Csv() const { return test::FileText(CsvPath()); }
  std::string Jsonl() const { return test::FileText(JsonPath()); }
  AppendOutcome Append(int film) const {
    const std::string n = std::to_string(film);
    return AppendRecordLines({{CsvPath(), "time,film\r\n", "2024-05-01 10:00:0" + n + "," + n + "\r\n"},
                              {JsonPath(), {}, "{\"film\":" + n + "}\n"}},
                             [this](const std::string& path, int& error) { return opener(path, error); });
  }

  std::filesystem::path dir;
  FaultyOpener opener;
};

TEST_F(RecordAppendTest, AFailedRecordLeavesBothFilesAsTheyWere) {
  const struct {
    const char* name;
    const char* file;
    Failure failure;
    int error;
  } cases[] = {
      {"csv half written", ".csv", Failure::HalfWritten, ENOSPC},
      {"jsonl half written after the csv row", ".jsonl", Failure::HalfWritten, ENOSPC},
      {"csv not written", ".csv", Failure::NothingWritten, ENOSPC},
      {"jsonl flush fails", ".jsonl", Failure::FlushFails, EIO},
      {"jsonl cannot be opened", ".jsonl", Failure::OpenRefused, EACCES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    opener = {};
    ASSERT_TRUE(Append(1));
    const std::string csvBefore = Csv(), jsonlBefore = Jsonl();

    opener = {c.file, c.failure};
    const AppendOutcome failed = Append(2);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, c.error);
    EXPECT_EQ(Csv(), csvBefore);
    EXPECT_EQ(Jsonl(), jsonlBefore);

    opener = {};
    ASSERT_TRUE(Append(2));
    EXPECT_EQ(test::CsvRecords(Csv()).size(), 2u) << "the next record follows on a clean line";
    EXPECT_EQ(test::TextLines(Jsonl()).size(), 2u);
  }
}

TEST_F(RecordAppendTest, AFailedFirstRecordLeavesNoHalfFile) {
  opener = {".jsonl", Failure::HalfWritten};
  EXPECT_FALSE(Append(1).ok);
  EXPECT_EQ(Csv(), "") << "the header and row of the new file are gone too";
  EXPECT_EQ(Jsonl(), "");
  opener = {};
  ASSERT_TRUE(Append(1));
  const auto rows = test::ParseCsv(Csv());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "time") << "the header comes with the first record that is written";
}

// A store that cannot grow (a full disk) refuses the film; the log says so
// for every film not recorded, and the test goes on.
TEST_F(RecordAppendTest, AFullDiskIsLoggedForEveryFilmAndNeverStopsTheTest) {
  if (!RecordStoreIsDatabase()) GTEST_SKIP() << "this build keeps the day files";
  TesterRig rig;
  ASSERT_TRUE(rig.ConnectAndConfirm());
  RecorderEnvironment full;
  full.storePageLimit = 1;
  ResultsRecorder recorder(dir.string(), "line-2", rig.tester.log(), full);
  const auto failureLines = [&] {
    int count = 0;
    for (const std::string& line : rig.LogLines()) count += line == "测试结果记录失败：" + dir.string() + "（磁盘已满）";
    return count;
  };
  for (int film = 0; film < 3; ++film) {
    const RunOutcome outcome = rig.tester.RunTest();
    EXPECT_TRUE(outcome.judged && outcome.passed) << "film " << film;
    EXPECT_FALSE(recorder.Record(rig.tester, outcome).written);
    EXPECT_EQ(failureLines(), 1) << "film " << film;
  }
  EXPECT_EQ(rig.tester.state().counters.okCount, 3);
  ResultsRecorder roomy(dir.string(), "line-2", rig.tester.log());
  ASSERT_TRUE(roomy.Record(rig.tester, rig.tester.RunTest()).written);
  EXPECT_EQ(failureLines(), 0);
}

// A folder that cannot be made, or a path the system refuses as too long, is
// said as such for every film.
TEST_F(RecordAppendTest, AFolderThatCannotBeMadeIsLoggedForEveryFilm) {
  TesterRig rig;
  ASSERT_TRUE(rig.ConnectAndConfirm());
  const std::string notAFolder = (dir / "plain-file").string();
  ASSERT_TRUE(WriteFileAtomically(notAFolder, "x"));
  std::string deep = dir.string();  // a folder that exists, but its store's path is too long
  while (deep.size() < 4080) deep += "/" + std::string(std::min<std::size_t>(200, 4080 - deep.size()), 'd');
  const struct {
    std::string folder;
    const char* cause;
  } cases[] = {
      {notAFolder, "（文件夹无法创建）"},
#if !defined(_WIN32)
      {(dir / std::string(300, 'n')).string(), "（路径过长）"},
      {deep, "（路径过长）"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    if (c.folder == deep) {
      ASSERT_TRUE(EnsureDirectory(deep));
    }
    ResultsRecorder recorder(c.folder, "line-2", rig.tester.log());
    int logged = 0;
    for (int film = 0; film < 3; ++film) {
      const RunOutcome outcome = rig.tester.RunTest();
      EXPECT_TRUE(outcome.passed);
      EXPECT_FALSE(recorder.Record(rig.tester, outcome).written);
      for (const std::string& line : rig.LogLines()) logged += line == "测试结果记录失败：" + c.folder + c.cause;
    }
    EXPECT_EQ(logged, 3);
  }
  EXPECT_EQ(test::FileText(notAFolder), "x");
}

TEST_F(RecordAppendTest, SystemFileAppendsAndCutsBack) {
  const std::string path = (dir / "plain.txt").string();
  int error = -1;
  std::unique_ptr<AppendFile> file = OpenAppendFile(path, error);
  ASSERT_TRUE(file);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(file->Size(), 0u);
  EXPECT_EQ(file->Write("hello\n"), 6u);
  EXPECT_EQ(file->Write("world\n"), 6u);
  EXPECT_TRUE(file->Flush());
  EXPECT_EQ(file->Size(), 12u);
  EXPECT_TRUE(file->Truncate(6));
  EXPECT_EQ(file->Write("again\n"), 6u) << "appending goes on at the cut";
  file.reset();
  EXPECT_EQ(test::FileText(path), "hello\nagain\n");
  EXPECT_FALSE(OpenAppendFile((dir / "no" / "such" / "x").string(), error));
  EXPECT_EQ(error, ENOENT);
}

}  // namespace
}  // namespace vn
