// Every file the tester writes is written whole or not at all: a write that
// fails at any step leaves the file on disk as it was (the old version, or
// no file), never a mix, and leaves no temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "platform/regular_file.h"
#include "config/config_file.h"
#include "platform/atomic_file.h"
#include "samples/sample_file.h"
#include "samples/sample_limits_derivation.h"
#include "samples/sample_settings.h"

namespace vn {
namespace {

namespace fs = std::filesystem;

// Pairs a name for failure messages with a writer for one kind of file, so a single test loop can
// run every file kind through the same checks.
struct Writer {
  const char* name;
  // Writes version 1 or 2 of the file; returns whether it succeeded. The path written goes to `path`.
  std::function<bool(const std::string& dir, int version, const WriteFaultHook& fault, std::string& path)> write;
};

// The two versions differ only in x_channel_valid (20 for version 1, 30 for version 2), so the
// written text differs and the test can tell the old file from the new one.
TestParameters ParametersVersion(int version) {
  TestParameters p;
  p.x_channel_valid = static_cast<std::uint8_t>(version == 1 ? 20 : 30);
  return p;
}

// Each entry sets `path` to the file its check reads back, even when the write fails; the sample
// file takes its path from the write result, so a failed attempt can name a different file than
// the first write did.
const Writer kWriters[] = {
    {"configuration text file",
     [](const std::string& dir, int version, const WriteFaultHook& fault, std::string& path) {
       path = dir + "/test.txt";
       return WriteConfigFile(path, ParametersVersion(version), fault).ok();
     }},
    {"additional parameters",
     [](const std::string& dir, int version, const WriteFaultHook& fault, std::string& path) {
       path = SampleSettingsPath(dir);
       SampleSettings settings;
       settings.NumberOfSamplesListed = version;
       return WriteSampleSettings(dir, settings, "config-" + std::to_string(version) + ".txt", fault).ok;
     }},
    {"limit record files",
     [](const std::string& dir, int version, const WriteFaultHook& fault, std::string& path) {
       path = SampleLowLimitFilePath(dir);
       SampleLimits limits;
       limits.lower.fill(1000 * version);
       limits.upper.fill(2000 * version);
       return WriteSampleLimitFiles(dir, limits, fault).ok;
     }},
    {"sample file",
     [](const std::string& dir, int version, const WriteFaultHook& fault, std::string& path) {
       SampleValues values;
       values.values.fill(20000 + version);
       // The last time field is the version, so versions 1 and 2 get different times.
       const SampleTime time{2026, 12, 10, 9, 5, version};
       const SampleWriteResult r =
           WriteSampleFile({dir, dir + "/samples"}, TestParameters{}, values, 1, time, fault);
       path = r.record.path;
       return r.status == SampleWriteStatus::Written;
     }},
};

class SafeFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps concurrent runs of this test from sharing or
    // deleting each other's files.
    dir = (fs::temp_directory_path() / ("vn4820-safe-" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir + "/Config");
    fs::create_directories(dir + "/samples");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Counts as temporary any file or folder, at any depth under the test folder, whose name
  // contains ".tmp" anywhere.
  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.path().filename().string().find(".tmp") != std::string::npos) found.push_back(entry.path().string());
    return found;
  }

  std::string dir;
};

TEST_F(SafeFilesTest, AFailedWriteLeavesTheOldFileWhole) {
  const WriteStep steps[] = {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename};
  for (const Writer& writer : kWriters) {
    for (WriteStep step : steps) {
      SCOPED_TRACE(std::string(writer.name) + ", failing step " + std::to_string(static_cast<int>(step)));
      // The Config folder is emptied before each writer and step, so files left by the previous
      // round cannot stand in for this round's old version.
      fs::remove_all(dir + "/Config");
      fs::create_directories(dir + "/Config");
      std::string path;
      ASSERT_TRUE(writer.write(dir, 1, {}, path));
      std::string old;
      ASSERT_TRUE(ReadWholeFile(path, old));

      std::string failedPath;
      // The hook returns true only for the step under test, so exactly one step fails; for
      // example, with Flush chosen, Open and Write go through and the flush fails.
      EXPECT_FALSE(writer.write(dir, 2, [step](WriteStep s) { return s == step; }, failedPath));
      std::string now;
      ASSERT_TRUE(ReadWholeFile(path, now));
      EXPECT_EQ(now, old) << "the old version stays whole";
      // When the failed write names another file (a new file rather than a replacement), that file
      // must not exist at all.
      if (failedPath != path) {
        EXPECT_FALSE(fs::exists(failedPath)) << "a new file is not left half-written";
      }
      EXPECT_TRUE(TemporaryFiles().empty());

      std::string newPath;
      // A clean write of version 2 right after the failed one shows that the failed attempt left
      // nothing behind that blocks the next write.
      ASSERT_TRUE(writer.write(dir, 2, {}, newPath));
      std::string written;
      ASSERT_TRUE(ReadWholeFile(newPath, written));
      EXPECT_NE(written, old) << "without a fault the new version is written";
    }
  }
}

TEST_F(SafeFilesTest, AFileThatCannotBeReadIsNeverReplacedByDefaults) {
  // A folder where the file should be: it cannot be read, and must not be replaced.
  fs::create_directories(SampleSettingsPath(dir));
  EXPECT_FALSE(ReadSampleSettings(dir).ok());
  EXPECT_FALSE(WriteSampleSettings(dir, SampleSettings{}, "config.txt").ok);
  EXPECT_TRUE(fs::is_directory(SampleSettingsPath(dir)));

  // `live` starts as version 1 so any change made by a failed parse would show up as a difference
  // from ParametersVersion(1).
  TestParameters live = ParametersVersion(1);
  const std::string missing = dir + "/missing.txt";
  EXPECT_FALSE(ParseConfigFile(missing, live).ok());
  EXPECT_EQ(live, ParametersVersion(1)) << "a file that fails to open changes nothing";
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace vn
