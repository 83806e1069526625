/*
 * Tests reading and writing user files on POSIX. ReadRegularFile accepts only regular files,
 * through links, within a byte limit, and DescribeFileRefusal words each refusal.
 * ReadRegularFileLines hands lines one by one to a callback and stops at an overlong one.
 * WriteFileAtomically writes through links while keeping modes, refuses targets that are not
 * regular files at the Open step, and clears temporaries of dead processes. Put and Contents use
 * plain binary streams, so the checks don't rest on the code under test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "platform/write_target.h"
#include "support/sim_fixture.h"

namespace vn {
namespace {

namespace fs = std::filesystem;

class UserFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is emptied first, so leftovers of an aborted run don't change results.
    folder_ = test::TestFolderPath("user_file");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  std::string Contents(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path folder_;
};

// Each case makes something at "target" and names what reading it gives.
struct ReadCase {
  // Also the file's name inside the test folder.
  const char* what;
  std::function<void(const fs::path& target)> make;
  FileReadStatus expected;
  const char* describedAs;
};

// With a limit of 16, 17 bytes is refused; a FIFO with no writer would block a read, and /dev/zero
// never ends, so getting NotRegularFile shows both are sorted out before reading.
TEST_F(UserFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
  const std::vector<ReadCase> cases = {
      {"a regular file", [](const fs::path& p) { std::ofstream(p) << "abc"; }, FileReadStatus::Read, ": read"},
      {"a link to a regular file",
       [](const fs::path& p) {
         std::ofstream(p.string() + ".real") << "abc";
         // The link target is relative to the link's folder, hence only the file name.
         fs::create_symlink(p.filename().string() + ".real", p);
       },
       FileReadStatus::Read, ": read"},
      {"nothing", [](const fs::path&) {}, FileReadStatus::Missing, "no such file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, FileReadStatus::NotRegularFile,
       "not a regular file"},
      {"a FIFO without a writer", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       FileReadStatus::NotRegularFile, "not a regular file"},
      {"a link to the zero device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       FileReadStatus::NotRegularFile, "not a regular file"},
      {"one byte over the limit", [](const fs::path& p) { std::ofstream(p) << std::string(17, 'x'); },
       FileReadStatus::TooLarge, "too large (over 16 bytes)"},
  };
  for (const ReadCase& c : cases) {
    const fs::path target = folder_ / c.what;
    c.make(target);
    const FileReadResult read = ReadRegularFile(target.string(), 16);
    EXPECT_EQ(read.status, c.expected) << c.what;
    // The description need only contain the expected words.
    EXPECT_NE(DescribeFileRefusal(target.string(), read, 16).find(c.describedAs), std::string::npos) << c.what;
    // Every case that reads wrote "abc".
    if (read) EXPECT_EQ(read.bytes, "abc") << c.what;
  }
}

TEST_F(UserFileTest, DevicesAreRefusedWithoutReadingThem) {
  for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"})
    EXPECT_EQ(ReadRegularFile(device, kConfigFileLimit).status, FileReadStatus::NotRegularFile) << device;
}

// Both CRLF and LF end a line, an empty line is delivered, and a last line without an end still
// counts; the limit of 8 is per line.
TEST_F(UserFileTest, LinesComeOneByOneAndAnOverlongLineStopsTheReading) {
  Put("records", "one\r\ntwo\n\nthree");
  std::vector<std::string> lines;
  const auto collect = [&](std::string_view line) { lines.emplace_back(line); };
  EXPECT_TRUE(ReadRegularFileLines(PathOf("records"), 8, collect));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "three"}));

  lines.clear();
  // The nine x's exceed 8, so "ok" is already delivered and "later" never is.
  Put("long", "ok\n" + std::string(9, 'x') + "\nlater\n");
  EXPECT_EQ(ReadRegularFileLines(PathOf("long"), 8, collect).status, FileReadStatus::TooLarge);
  EXPECT_EQ(lines, (std::vector<std::string>{"ok"}));
}

// The link stays a link, the file it points at gets the bytes, and its 0640 mode survives the
// replacement.
TEST_F(UserFileTest, WritingThroughALinkKeepsTheLinkAndTheModes) {
  Put("real.txt", "old");
  ASSERT_EQ(::chmod(PathOf("real.txt").c_str(), 0640), 0);
  fs::create_symlink("real.txt", folder_ / "link.txt");

  ASSERT_TRUE(WriteFileAtomically(PathOf("link.txt"), "new"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.txt"));
  EXPECT_EQ(Contents("real.txt"), "new");
  struct stat info {};
  ASSERT_EQ(::stat(PathOf("real.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(UserFileTest, WhatIsNoRegularFileIsNotReplaced) {
  fs::create_directory(folder_ / "folder");
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  fs::create_symlink("fifo", folder_ / "link-to-fifo");
  // These two links point at each other, so resolving them never ends.
  fs::create_symlink("loop-b", folder_ / "loop-a");
  fs::create_symlink("loop-a", folder_ / "loop-b");
  for (const char* name : {"folder", "fifo", "link-to-fifo", "loop-a"}) {
    const AtomicWriteResult written = WriteFileAtomically(PathOf(name), "bytes");
    EXPECT_FALSE(written) << name;
    EXPECT_EQ(written.failedStep, WriteStep::Open) << name;
  }
  EXPECT_TRUE(fs::is_directory(folder_ / "folder"));
  EXPECT_TRUE(fs::is_fifo(folder_ / "fifo"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "link-to-fifo"));
}

TEST_F(UserFileTest, TemporariesOfDeadProcessesGoAtTheNextWrite) {
  // pid 1 runs for as long as the machine does; a pid above the system's limit never runs.
  const std::string prefix = TemporaryNamePrefix("data.ini");
  Put(prefix + "1-0", "a live writer's");
  Put(prefix + "99999999-3", "a killed writer's");
  Put(prefix + "notes", "not a temporary of ours");
  // A temporary of a different file is left even though its pid is dead.
  Put("other.ini.tmp99999999-0", "another file's");

  ASSERT_TRUE(WriteFileAtomically(PathOf("data.ini"), "new"));
  EXPECT_TRUE(fs::exists(folder_ / (prefix + "1-0")));
  EXPECT_FALSE(fs::exists(folder_ / (prefix + "99999999-3")));
  EXPECT_TRUE(fs::exists(folder_ / (prefix + "notes")));
  EXPECT_TRUE(fs::exists(folder_ / "other.ini.tmp99999999-0"));
  EXPECT_EQ(Contents("data.ini"), "new");
}

}  // namespace
}  // namespace vn
