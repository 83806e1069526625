// vn4820-tester: the production tester's window.
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QStringList>

#include "app/app_options.h"
#include "app/application.h"
#include "platform/fatal_failure.h"

namespace {

// --help is answered before the toolkit starts, so it works without a display.
bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

// The arguments after the program's name, as UTF-8, without the toolkit's own
// options. On Windows argv is in the process code page, where a Chinese folder
// name becomes "???"; the toolkit's list comes from the wide command line.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
#if defined(_WIN32)
  (void)argc;
  (void)argv;
  std::vector<std::string> arguments;
  const QStringList list = QCoreApplication::arguments();
  for (qsizetype i = 1; i < list.size(); ++i) arguments.push_back(list[i].toStdString());
  return arguments;
#else
  return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  vn::EndUncaughtFailuresWithALine("vn4820-tester");
  if (AsksForHelp(argc, argv)) {
    std::fputs(vn::app::AppUsage().c_str(), stdout);
    return 0;
  }
  QApplication application(argc, argv);  // takes the toolkit's own options out of argv
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  vn::app::CMyUsbHidTestAppApp app;
  return app.Run(arguments);
}
