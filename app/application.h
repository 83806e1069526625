// The application: one copy at a time ("serverassistant"), the main window
// on the board the options choose, the start-up script, the event loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/main_window/message_answerer.h"

namespace vn::app {

class CMyUsbHidTestAppDlg;

struct AppEnvironment {
  std::string lockDirectory;  // where the single-instance lock lives; empty: the user's runtime directory
  MessageAnswerer answerer;   // empty: real message boxes
};

class CMyUsbHidTestAppApp {
 public:
  static constexpr int kExitOk = 0;
  static constexpr int kExitUsage = 2;
  static constexpr int kExitNoLock = 1;           // the single-instance lock cannot be made
  static constexpr int kExitAlreadyRunning = 4;  // another copy holds the station
  static constexpr const char* kAlreadyRunningText = "程序已在运行";

  explicit CMyUsbHidTestAppApp(AppEnvironment environment = {});

  // Arguments without the program name and without the toolkit's own
  // options. Returns the exit code. A second copy says "程序已在运行" on the
  // error stream and ends at once with kExitAlreadyRunning. Needs a QApplication.
  int Run(const std::vector<std::string>& arguments);

 private:
  int RunWindow(const AppOptions& options);

  AppEnvironment environment_;
};

// The single-instance name.
inline constexpr char kSingleInstanceName[] = "serverassistant";

}  // namespace vn::app
