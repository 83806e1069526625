// A program that runs out of memory or threads ends with one line in the
// operator's words and exit 6, never "terminate called ..." and an abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/fatal_failure.h"
#include "results/results_folder.h"
#include "support/run_program.h"

namespace vn {
namespace {

namespace fs = std::filesystem;

TEST(FatalFailureTest, EachFailureHasItsLine) {
  const struct {
    std::exception_ptr failure;
    const char* line;
  } cases[] = {
      {std::make_exception_ptr(std::bad_alloc()), "vn4820-cli: 内存不足，程序结束（out of memory）\n"},
      {std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                                 "thread")),
       "vn4820-cli: 系统资源不足，程序结束（thread: Resource temporarily unavailable）\n"},
      {std::make_exception_ptr(std::logic_error("broken")), "vn4820-cli: 内部错误，程序结束（broken）\n"},
      {std::make_exception_ptr(42), "vn4820-cli: 内部错误，程序结束\n"},
      {nullptr, "vn4820-cli: 内部错误，程序结束\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(FatalFailureLine("vn4820-cli", c.failure), c.line);
}

// A failure on a thread of its own, where no caller can catch it.
TEST(FatalFailureTest, AFailureOnAnyThreadEndsWithTheLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        EndUncaughtFailuresWithALine("probe");
        std::thread([] { throw std::bad_alloc(); }).join();
      },
      ::testing::ExitedWithCode(kExitCannotGoOn), "probe: 内存不足，程序结束");
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // a sanitizer's shadow memory does not fit under the limit
#else
constexpr bool kSanitized = false;
#endif

// The address space of a small embedded PC, as `ulimit -v 30000` sets it:
// the reader thread cannot be started.
TEST(ResourceLimitsTest, TestUnderASmallAddressSpaceEndsWithOneLine) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer needs more address space than the limit allows";
  const fs::path dir = test::FreshFolder("resource-limits");
  const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
  const std::string command = "ulimit -v 30000 && exec \"$0\" --simulate --workdir \"$1\" test";
  const int code =
      test::ExitCodeOf(test::SpawnProgram({"sh", "-c", command, VN_CLI_EXECUTABLE, (dir / "work").string()}, out, err));
  const std::string errors = test::FileText(err);
  EXPECT_EQ(code, kExitCannotGoOn) << errors;
  EXPECT_EQ(errors.find("terminate called"), std::string::npos) << errors;
  EXPECT_NE(errors.find("vn4820-cli: "), std::string::npos) << errors;
  EXPECT_NE(errors.find("不足，程序结束"), std::string::npos) << errors;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vn
