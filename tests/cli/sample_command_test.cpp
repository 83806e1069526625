/*
 * Checks the sample commands of the CLI (capture, average and limits) and the test command's
 * sample criterion, all run in process against simulated boards. Each test works in an empty
 * folder of its own. Capture runs a capture on the good board and returns the written sample's
 * path, which later commands take as input, so captures come first. Limits writes low and high
 * record files under Config in the work folder, and later refused inputs must leave those files
 * unchanged. One test calls WriteSampleFile directly from several threads to check that samples of
 * the same second get distinct files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <thread>
#include <sstream>

#include "cli/cli.h"
#include "support/sim_fixture.h"
#include "config/config_file.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "platform/profile_document.h"
#include "samples/sample_file.h"

namespace vn {
namespace {

struct CliResult {
  int exitCode;
  std::string out;
  std::string err;
};

// A read failure is recorded as a failed expectation naming the path, and the string is returned
// however ReadWholeFile left it.
std::string Text(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
  return bytes;
}

// The commands print the written file's path as their last line, and this returns it. Text ending
// in '\n' yields the line before that, because getline gives no empty last line; empty text gives
// an empty string.
std::string LastLine(const std::string& text) {
  std::istringstream in(text);
  std::string last;
  for (std::string line; std::getline(in, line);) last = line;
  return last;
}

class SampleCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::TestFolderPath("sample-cli");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // make_preferred turns the '/' in names such as Config/SampleRawDataLow.ini into the platform's
  // preferred separator. String comparisons with printed paths and error text then do not depend
  // on how the test spelled the name.
  std::string Path(const std::string& name) const {
    return (dir / std::filesystem::path(name).make_preferred()).string();
  }

  // Runs with the simulated board of the given profile and the test's folders.
  CliResult Run(const std::string& profile, std::initializer_list<std::string> command) const {
    // The same global options Capture uses, with the profile chosen by the caller; the command's
    // words follow them.
    std::vector<std::string> args = {"--simulate=" + profile, "--workdir", dir.string(), "--sample-dir",
                                     Path("samples")};
    args.insert(args.end(), command);
    std::ostringstream out, err;
    const int code = cli::Run(args, out, err);
    return {code, out.str(), err.str()};
  }

  // Captures the good film and returns the sample's path.
  std::string Capture(std::initializer_list<std::string> options = {}) const {
    // The options follow capture. The run must exit 0, or the test fails showing the error text,
    // and the last printed line is taken as the sample's path.
    std::vector<std::string> command = {"sample", "capture"};
    command.insert(command.end(), options);
    std::vector<std::string> args = {"--simulate=good", "--workdir", dir.string(), "--sample-dir", Path("samples")};
    args.insert(args.end(), command.begin(), command.end());
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run(args, out, err), 0) << err.str();
    return LastLine(out.str());
  }

  // Reads one key from the loaded document, as a string, for comparison with the expected text.
  static std::string Key(const std::string& path, const std::string& section, const std::string& key) {
    return ProfileDocument::Load(path).document.ReadString(section, key);
  }

  std::filesystem::path dir;
};

TEST_F(SampleCommandTest, CaptureWritesTheFilmIntoTheSampleWorkDirectory) {
  const std::string sample = Capture();
  EXPECT_EQ(std::filesystem::path(sample).parent_path(), dir / "samples");
  // The file name must be exactly fourteen digits followed by .ini.
  EXPECT_TRUE(std::regex_match(std::filesystem::path(sample).filename().string(), std::regex(R"(\d{14}\.ini)")))
      << sample;
  // Source is 1 for a single capture; an average of three samples writes 3.
  EXPECT_EQ(Key(sample, "Sample_Configuration", "Source"), "1");
  EXPECT_EQ(Key(sample, "Sample_Configuration", "x_channel_valid"), "32");
  // A row holds x_channel_valid tokens of 6 characters each, so 32 columns give 192 characters.
  // The good board's last row, Y51, must be full as well.
  EXPECT_EQ(Key(sample, "Sample_Context", "Y51").size(), 32u * 6) << "a full row of 32 tokens";
}

TEST_F(SampleCommandTest, CaptureFollowsTheConfiguration) {
  TestParameters small;
  small.x_channel_valid = 4;
  small.y_channel_valid = 3;
  ASSERT_TRUE(WriteConfigFile(Path("small.txt"), small).ok());
  const std::string sample = Capture({"--config", Path("small.txt")});
  EXPECT_EQ(Key(sample, "Sample_Configuration", "x_channel_valid"), "4");
  // With 4 columns and 3 rows, Y2 is the last row at 4 × 6 = 24 characters, and no Y3 key is
  // written.
  EXPECT_EQ(Key(sample, "Sample_Context", "Y2").size(), 4u * 6);
  EXPECT_FALSE(ProfileDocument::Load(sample).document.HasKey("Sample_Context", "Y3"));
}

TEST_F(SampleCommandTest, AverageOfThreeSamplesAndNoFewer) {
  // Three captures in quick succession can fall in the same second, and each must still get a
  // distinct file.
  const std::vector<std::string> samples = {Capture(), Capture(), Capture()};
  EXPECT_NE(samples[0], samples[1]);
  EXPECT_NE(samples[1], samples[2]) << "samples of the same second keep their own files";

  const CliResult average = Run("good", {"sample", "average", samples[0], samples[1], samples[2]});
  ASSERT_EQ(average.exitCode, 0) << average.err;
  const std::string written = LastLine(average.out);
  EXPECT_EQ(std::filesystem::path(written).parent_path(), dir / "samples");
  EXPECT_EQ(Key(written, "Sample_Configuration", "Source"), "3");

  // Two samples are too few: exit 1 with the operator's message, and no average is written.
  const CliResult two = Run("good", {"sample", "average", samples[0], samples[1]});
  EXPECT_EQ(two.exitCode, 1);
  EXPECT_NE(two.err.find("请先在“□”打钩选中至少3个样本，再点击“生成平均样本”"), std::string::npos) << two.err;
}

TEST_F(SampleCommandTest, LimitsAreWrittenUnderTheWorkDirectory) {
  const std::string sample = Capture();
  // abs:500:800 puts the low limit 500 below each node of the sample and the high limit 800 above
  // it. A node of 3000 would give 2500 and 3800.
  const CliResult r = Run("good", {"sample", "limits", sample, "--deviation", "abs:500:800"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string low = Path("Config/SampleRawDataLow.ini");
  const std::string high = Path("Config/SampleRawDataHigh.ini");
  // limits prints the high file's path last.
  EXPECT_EQ(LastLine(r.out), high);
  // The first five characters of row Y0 hold the first node's value; stoi reads it and skips any
  // leading spaces.
  const int value = std::stoi(Key(sample, "Sample_Context", "Y0").substr(0, 5));
  EXPECT_EQ(std::stoi(Key(low, "Sample_Context", "Y0").substr(0, 5)), value - 500);
  EXPECT_EQ(std::stoi(Key(high, "Sample_Context", "Y0").substr(0, 5)), value + 800);
  EXPECT_EQ(Key(low, "Sample_Context", "Y51").size(), 32u * 6);
}

TEST_F(SampleCommandTest, TestJudgesAgainstTheSample) {
  const std::string sample = Capture();
  struct Case {
    const char* profile;
    int exitCode;
    const char* verdict;
  };
  // Judged against the sample: the good board gives PASS and exit 0, open-node gives NG and exit
  // 1, and in both cases the verdict is the last line printed.
  const Case cases[] = {{"good", 0, "verdict: PASS"}, {"open-node", 1, "verdict: NG"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    const CliResult r =
        Run(c.profile, {"test", "--criterion", "sample", "--sample", sample, "--deviation", "abs:500:800"});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(LastLine(r.out), c.verdict);
  }
}

TEST_F(SampleCommandTest, RefusedFilesAndUsageErrors) {
  const std::string missing = Path("missing.ini");
  struct Case {
    const char* name;
    std::initializer_list<std::string> command;
    int exitCode;
  };
  // Exit 2 marks arguments refused before any file is read: a missing or unknown subcommand or
  // option, capture given a file, limits without a file or a deviation, abs with 20001 below, pct
  // with 101 above, or a method other than abs or pct. Exit 1 marks well-formed arguments that
  // name a missing file.
  const Case cases[] = {
      {"no subcommand", {"sample"}, 2},
      {"unknown subcommand", {"sample", "frob"}, 2},
      {"unknown option", {"sample", "capture", "--frob"}, 2},
      {"capture with a file", {"sample", "capture", missing}, 2},
      {"limits without deviation", {"sample", "limits", missing}, 2},
      {"limits without file", {"sample", "limits", "--deviation", "abs:1:2"}, 2},
      {"absolute below out of range", {"sample", "limits", missing, "--deviation", "abs:20001:0"}, 2},
      {"percentage out of range", {"sample", "limits", missing, "--deviation", "pct:10:101"}, 2},
      {"unknown method", {"sample", "limits", missing, "--deviation", "rel:1:1"}, 2},
      {"test without the sample", {"test", "--criterion", "sample", "--deviation", "pct:1:1"}, 2},
      {"test without the deviation", {"test", "--criterion", "sample", "--sample", missing}, 2},
      {"limits of a missing sample", {"sample", "limits", missing, "--deviation", "pct:10:10"}, 1},
      {"average with a missing sample", {"sample", "average", missing, missing, missing}, 1},
      {"test against a missing sample",
       {"test", "--criterion", "sample", "--sample", missing, "--deviation", "abs:1:1"}, 1},
      {"capture with a missing configuration", {"sample", "capture", "--config", missing}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run("good", c.command).exitCode, c.exitCode);
  }
  // No refused run wrote limits, so the limit files are still absent.
  EXPECT_FALSE(std::filesystem::exists(Path("Config/SampleRawDataLow.ini")));
}

// A file that is no sample of this configuration derives nothing and leaves
// the limit record files of the sample in use as they were.
TEST_F(SampleCommandTest, AFileThatIsNoSampleChangesNothing) {
  const std::string good = Capture();
  // Limits from a good sample are written first, so the test can show that a bad file leaves them
  // as they were.
  ASSERT_EQ(Run("good", {"sample", "limits", good, "--deviation", "abs:500:800"}).exitCode, 0);
  const std::string lowBefore = Text(Path("Config/SampleRawDataLow.ini"));
  const std::string highBefore = Text(Path("Config/SampleRawDataHigh.ini"));
  std::string truncated = Text(good);
  // The text is cut just before the Y3= key, so rows Y3 and later are missing.
  truncated.resize(truncated.find("Y3="));
  std::string otherMatrix = Text(good);
  // The 18 characters of x_channel_valid=32 become x_channel_valid=20, a sample of another matrix
  // than the configuration.
  otherMatrix.replace(otherMatrix.find("x_channel_valid=32"), 18, "x_channel_valid=20");
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "不是样本文件"},
      {"truncated", truncated, "缺少 Y3 行"},
      {"binary", std::string("\0\1\2\3\xff\xfe", 6), "不是样本文件"},
      {"another matrix", otherMatrix, "x_channel_valid=20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFileAtomically(Path("bad.ini"), c.text));
    // Each bad file is fed to all three commands that read a sample. average gets two good
    // samples, so only the third file is bad. Each run must exit 1 and name both the file and the
    // reason.
    for (const std::initializer_list<std::string> command :
         {std::initializer_list<std::string>{"sample", "limits", Path("bad.ini"), "--deviation", "abs:500:800"},
          {"sample", "average", good, good, Path("bad.ini")},
          {"test", "--criterion", "sample", "--sample", Path("bad.ini"), "--deviation", "abs:500:800"}}) {
      const CliResult r = Run("good", command);
      // The failure message shows the word after the first one, i.e. limits, average or
      // --criterion.
      EXPECT_EQ(r.exitCode, 1) << *(command.begin() + 1);
      EXPECT_NE(r.err.find(Path("bad.ini")), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(Text(Path("Config/SampleRawDataLow.ini")), lowBefore);
  EXPECT_EQ(Text(Path("Config/SampleRawDataHigh.ini")), highBefore);
  // Only the one good capture is left in samples.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "samples"), {}), 1)
      << "no average sample was written";
}

// A film that would be NG is no golden sample unless the engineer says so.
TEST_F(SampleCommandTest, AnNgFilmIsCapturedOnlyWhenAllowed) {
  // The open-node film is refused with exit 1. The verdict is still printed, the error names
  // --allow-ng, and samples is absent or empty.
  const CliResult refused = Run("open-node", {"sample", "capture"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.out.find("verdict: NG"), std::string::npos) << refused.out;
  EXPECT_NE(refused.err.find("--allow-ng"), std::string::npos) << refused.err;
  EXPECT_TRUE(!std::filesystem::exists(dir / "samples") || std::filesystem::is_empty(dir / "samples"));

  const CliResult allowed = Run("open-node", {"sample", "capture", "--allow-ng"});
  EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
  EXPECT_TRUE(std::filesystem::exists(LastLine(allowed.out)));
  // --allow-ng on limits is a usage error and exits 2.
  EXPECT_EQ(Run("good", {"sample", "limits", "--allow-ng"}).exitCode, 2) << "--allow-ng is for capture only";
}

// Several captures at once into one folder, in the same second: every one
// keeps its own file.
TEST_F(SampleCommandTest, ConcurrentCapturesNeverShareAFile) {
  // Four threads write at once with the same SampleTime, so a name built from the time alone would
  // collide. Each writer puts 1000 + i at node (0,0), so a file's content shows which writer owns
  // its path.
  constexpr int kWriters = 4;
  std::vector<std::thread> writers;
  std::vector<SampleWriteResult> results(kWriters);
  const SampleTime second{2026, 12, 12, 10, 0, 0};
  TestParameters p;
  SampleValues values;
  std::filesystem::create_directories(dir / "samples");
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      // Each thread changes only its own copy; the shared values object is only read.
      SampleValues own = values;
      own.At(0, 0) = 1000 + i;
      results[i] = WriteSampleFile({dir.string(), Path("samples")}, p, own, kSampleSourceCaptured, second);
    });
  }
  // Every thread is joined before results is read, because each thread writes its own slot.
  for (std::thread& writer : writers) writer.join();
  std::set<std::string> paths;
  for (int i = 0; i < kWriters; ++i) {
    ASSERT_TRUE(results[i].ok()) << results[i].message.text;
    paths.insert(results[i].record.path);
    // Row Y0 starts with node (0,0), so the file at each path must hold that writer's value.
    EXPECT_EQ(std::stoi(Key(results[i].record.path, "Sample_Context", "Y0")), 1000 + i);
  }
  // Four distinct paths: no two writers shared a file.
  EXPECT_EQ(paths.size(), std::size_t(kWriters));
}

TEST_F(SampleCommandTest, CaptureOnARefusedControllerIsABoardError) {
  // The controller of the matrix-32x51 profile refuses the capture, which is a board error with
  // exit 3, and no sample is written.
  const CliResult r = Run("matrix-32x51", {"sample", "capture"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "samples"));
}

}  // namespace
}  // namespace vn
