// Ctrl-C or SIGTERM during a burn: the burn stops between two writes, the
// controller is reset without a backup, and the command says "烧录已中止"
// and exits with 128 + the signal. The signal is raised from the output
// stream when a chosen progress line is printed, so it lands at a known point.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>

#include "cli/cli.h"

namespace vn {
namespace {

// A stream buffer that raises a signal once the text it waits for has been written.
class SignalOnText : public std::stringbuf {
 public:
  SignalOnText(std::string text, int signal) : text_(std::move(text)), signal_(signal) {}

 protected:
  int sync() override {
    if (!raised_ && str().find(text_) != std::string::npos) {
      raised_ = true;
      std::raise(signal_);
    }
    return 0;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::streamsize written = std::stringbuf::xsputn(s, n);
    sync();
    return written;
  }

 private:
  std::string text_;
  int signal_;
  bool raised_ = false;
};

TEST(BurnSignalTest, ASignalStopsTheBurnCleanly) {
  struct Case {
    const char* progressLine;  // the signal comes right after this line
    int signal;
  };
  const std::string file = std::string(VN_TEST_DATA_DIR) + "/xcfg/example.xcfg";
  for (const Case c : {Case{"progress: 6%\n", SIGINT}, Case{"progress: 6%\n", SIGTERM},
                       Case{"progress: 100%\n", SIGINT}}) {
    SCOPED_TRACE(std::string(c.progressLine) + " signal " + std::to_string(c.signal));
    SignalOnText outBuffer(c.progressLine, c.signal);
    std::ostream out(&outBuffer);
    std::ostringstream err;
    const int code = cli::Run({"--simulate", "burn", file}, out, err);
    EXPECT_EQ(code, 128 + c.signal) << err.str();
    EXPECT_NE(err.str().find("烧录已中止"), std::string::npos) << err.str();
    EXPECT_EQ(outBuffer.str().find("更新烧录文件成功"), std::string::npos) << outBuffer.str();
    EXPECT_EQ(outBuffer.str().find("burned:"), std::string::npos) << outBuffer.str();
  }
  // Afterwards the signals are the process's own again.
  const auto previous = std::signal(SIGTERM, SIG_DFL);
  EXPECT_EQ(previous, SIG_DFL);
}

}  // namespace
}  // namespace vn
