// vn4820-tester: the production tester's window.
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>

#include "app/CMyUsbHidTestAppApp.h"
#include "app/app_options.h"

namespace {

// --help is answered before the toolkit starts, so it works without a display.
bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AsksForHelp(argc, argv)) {
    std::fputs(vn::app::AppUsage().c_str(), stdout);
    return 0;
  }
  QApplication application(argc, argv);  // takes the toolkit's own options out of argv
  std::vector<std::string> arguments(argv + 1, argv + argc);
  vn::app::CMyUsbHidTestAppApp app;
  return app.Run(arguments);
}
