// Files with Chinese names and failed Windows calls, on Windows itself
// (whatever the code page): a path in UTF-8 reaches the file system as the
// same characters, and a refused rename reports what Windows said.
#include <gtest/gtest.h>
#include <windows.h>
// windows.h names the system's WriteProfileString as a macro; ours is a function.
#undef WriteProfileString

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/native_path.h"
#include "platform/paths.h"
#include "platform/profile_file.h"
#include "platform/regular_file.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_error.h"

namespace vn {
namespace {

namespace fs = std::filesystem;

class WindowsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = JoinPath(TemporaryDirectory(), "vn_windows_files_" + std::to_string(random()));
    ASSERT_TRUE(EnsureDirectory(folder_));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(NativePath(folder_), ignored);
  }

  // The names in the folder as Windows lists them, in UTF-16.
  std::vector<std::wstring> ListedNames(const std::string& folder) const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((WideFromUtf8(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

  std::string folder_;
};

TEST_F(WindowsFilesTest, ChineseFolderAndFileNamesReachTheFileSystemAsTheyAre) {
  std::cout << "code page " << GetACP() << "\n";
  const std::string station = JoinPath(folder_, "测试站");
  ASSERT_TRUE(EnsureDirectory(JoinPath(station, "配置")));
  const std::string file = JoinPath(JoinPath(station, "配置"), "参数.ini");
  ASSERT_TRUE(WriteProfileString(file, "样本", "路径", "中文值"));

  EXPECT_EQ(ListedNames(folder_), std::vector<std::wstring>{L"测试站"});
  EXPECT_EQ(ListedNames(JoinPath(station, "配置")), std::vector<std::wstring>{L"参数.ini"});
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(IsRegularFileAt(file));
  EXPECT_EQ(ReadProfileString(file, "样本", "路径"), "中文值");
  EXPECT_EQ(ReadRegularFile(file, kProfileFileLimit).bytes, "[样本]\r\n路径=中文值\r\n");
  EXPECT_EQ(Utf8Path(NativePath(file)), file);
}

TEST_F(WindowsFilesTest, ARefusedRenameReportsWhatWindowsSaid) {
  const std::string target = JoinPath(folder_, "被占用.ini");
  ASSERT_TRUE(WriteFileAtomically(target, "old"));
  // Another program holds the file open without letting it be replaced.
  HANDLE held = CreateFileW(WideFromUtf8(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  errno = EILSEQ;  // whatever errno held before must not be the reason given

  const AtomicWriteResult result = WriteFileAtomically(target, "new");
  CloseHandle(held);

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failedStep, WriteStep::Rename);
  EXPECT_NE(result.systemMessage, std::strerror(EILSEQ));
  EXPECT_NE(result.systemMessage, "injected failure");
  EXPECT_TRUE(result.systemMessage == WindowsErrorText(ERROR_SHARING_VIOLATION) ||
              result.systemMessage == WindowsErrorText(ERROR_ACCESS_DENIED))
      << result.systemMessage;
  EXPECT_EQ(ReadRegularFile(target, 100).bytes, "old");
  EXPECT_EQ(ListedNames(folder_), std::vector<std::wstring>{L"被占用.ini"}) << "the temporary file is gone";
}

TEST(WindowsErrorTextTest, GivesTheSystemsTextOrTheCode) {
  EXPECT_FALSE(WindowsErrorText(ERROR_FILE_NOT_FOUND).empty());
  EXPECT_NE(WindowsErrorText(ERROR_FILE_NOT_FOUND), WindowsErrorText(ERROR_ACCESS_DENIED));
  EXPECT_NE(WindowsErrorText(ERROR_FILE_NOT_FOUND).back(), '\n');
  EXPECT_EQ(WindowsErrorText(0x2BADBEEF), "error " + std::to_string(0x2BADBEEFul));
}

}  // namespace
}  // namespace vn
