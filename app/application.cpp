/*
 * Runs the tester as a program. It parses the options and answers --help or a usage error before
 * any lock is taken. It then holds a single-instance lock for the rest of the run, builds the main
 * window on the chosen board, and runs the start-up script inside the Qt event loop. A non-zero
 * code from the script becomes the exit code; otherwise the event loop's code does.
 */
#include "app/application.h"

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "app/backend_factory.h"
#include "app/main_window/main_window.h"
#include "app/qt_translations.h"
#include "app/startup_script.h"
#include "platform/paths.h"
#include "platform/single_instance.h"
#include "platform/station_folder.h"
#include "results/results_target.h"

namespace vn::app {

namespace {

// Paths of the options are taken relative to the directory the program was started in.
std::string Absolute(const std::string& path) {
  // An empty path stays empty, so an unset option is not turned into the current directory.
  return path.empty() ? path : QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

// Must run before EnterWorkdir changes the current directory. Otherwise relative paths would
// resolve against the working directory instead of the directory the program was started in.
AppOptions WithAbsolutePaths(AppOptions options) {
  options.configFile = Absolute(options.configFile);
  options.screenshotFile = Absolute(options.screenshotFile);
  options.workdir = options.workdir.empty() ? DefaultStationFolder() : Absolute(options.workdir);
  options.sampleDir = Absolute(options.sampleDir);
  // A relative --results names a folder of the directory started in, as for the CLI.
  if (!IsServerUri(options.resultsFolder)) options.resultsFolder = Absolute(options.resultsFolder);
  options.outbox = Absolute(options.outbox);
  return options;
}

// With --screenshot nobody is there to answer: message boxes become lines on
// the error stream and take their default answer.
MessageResult AnswerUnattended(const MessageRequest& request) {
  std::fprintf(stderr, "vn4820-tester: [%s] %s\n", request.caption.c_str(), request.text.c_str());
  // YesNoDefaultNo defaults to No, the other Yes/No kinds to Yes, and anything else to Ok.
  switch (request.buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return MessageResult::Yes;
    case MessageButtons::YesNoDefaultNo: return MessageResult::No;
    default: return MessageResult::Ok;
  }
}

bool EnterWorkdir(const std::string& workdir) {
  // Creates the folder when needed and only then makes it current. Either failure makes RunWindow
  // end with kExitUsage.
  return EnsureDirectory(workdir) && QDir::setCurrent(QString::fromStdString(workdir));
}

}  // namespace

CMyUsbHidTestAppApp::CMyUsbHidTestAppApp(AppEnvironment environment) : environment_(std::move(environment)) {}

int CMyUsbHidTestAppApp::Run(const std::vector<std::string>& arguments) {
  const AppOptionsResult parsed = ParseAppOptions(arguments);
  if (!parsed.ok()) {
    std::fprintf(stderr, "vn4820-tester: %s\n%s", parsed.error.c_str(), AppUsage().c_str());
    return kExitUsage;
  }
  if (parsed.options.help) {
    std::fputs(AppUsage().c_str(), stdout);
    return kExitOk;
  }
  // The guard lives until Run returns, so the lock is held through the whole window session.
  const SingleInstanceGuard guard(kSingleInstanceName, environment_.lockDirectory);
  if (!guard.acquired()) {
    // A non-empty problem means the lock itself could not be made; an empty one means another copy
    // holds it.
    if (!guard.problem().empty()) {
      std::fprintf(stderr, "vn4820-tester: cannot make the single-instance lock %s\n", guard.problem().c_str());
      return kExitNoLock;
    }
    std::fprintf(stderr, "vn4820-tester: %s\n", kAlreadyRunningText);
    return kExitAlreadyRunning;
  }
  return RunWindow(WithAbsolutePaths(parsed.options));
}

int CMyUsbHidTestAppApp::RunWindow(const AppOptions& options) {
  if (QCoreApplication* application = QCoreApplication::instance()) InstallQtTranslations(*application);
  BoardChoice board = ChooseBoard(options.simulate, options.simulateProfile);
  if (!board.backend) {
    std::fprintf(stderr, "vn4820-tester: %s\n", board.error.c_str());
    return kExitUsage;
  }
  if (!EnterWorkdir(options.workdir)) {
    std::fprintf(stderr, "vn4820-tester: cannot use the working directory %s\n", options.workdir.c_str());
    return kExitUsage;
  }
  MainWindowOptions windowOptions;
  windowOptions.simulatedBoard = board.simulatedBoard != nullptr;
  windowOptions.tester.appDirectory = options.workdir;
  windowOptions.tester.sampleWorkDirectory = options.sampleDir;
  windowOptions.answerer = environment_.answerer;
  windowOptions.resultsFolder = options.resultsFolder;
  windowOptions.outbox = options.outbox;
  windowOptions.station = options.station;
  windowOptions.askSerial = options.askSerial;
  // An answerer given by the environment takes precedence. On a screenshot run with none given,
  // message boxes are answered unattended.
  if (!windowOptions.answerer && !options.screenshotFile.empty()) windowOptions.answerer = AnswerUnattended;
  // Declared after board, so the backend it uses outlives it; the script, declared after the
  // window, is destroyed first.
  CMyUsbHidTestAppDlg window(*board.backend, windowOptions);
  StartupScript script(window, ScriptOptionsFrom(options));
  int exitCode = kExitOk;
  // Captures locals by reference, which holds because exec below returns before they go out of
  // scope.
  QObject::connect(&script, &StartupScript::finished, &window, [&](int code) {
    exitCode = code;
    window.close();
  });
  window.show();
  script.Start();
  const int loopCode = QApplication::exec();
  return exitCode != kExitOk ? exitCode : loopCode;
}

}  // namespace vn::app
