#include "app/startup_script.h"

#include <cstdio>

#include <QCoreApplication>
#include <QPixmap>

#include "app/main_window/main_window.h"

namespace vn::app {

namespace {

constexpr int kTickMs = 100;
constexpr int kExitNotReady = 2;  // --run without a configuration confirmed

}  // namespace

StartupScriptOptions ScriptOptionsFrom(const AppOptions& options) {
  StartupScriptOptions script;
  script.configFile = options.configFile;
  script.runCount = options.runCount.value_or(0);
  script.screenshotFile = options.screenshotFile;
  return script;
}

StartupScript::StartupScript(CMyUsbHidTestAppDlg& window, StartupScriptOptions options, QObject* parent)
    : QObject(parent), window_(window), options_(std::move(options)) {
  connect(&ticker_, &QTimer::timeout, this, [this] { Tick(); });
}

void StartupScript::Start() {
  if (!options_.configFile.empty()) configFailed_ = !window_.ImportConfigurationFile(options_.configFile);
  if (configFailed_ && options_.runCount > 0) {
    std::fprintf(stderr, "vn4820-tester: the configuration was not imported; no test is run\n");
    if (options_.screenshotFile.empty()) {  // nothing left to do: end with the failure
      QMetaObject::invokeMethod(this, [this] { emit finished(1); }, Qt::QueuedConnection);
      return;
    }
  }
  // Start stays disabled until a configuration is confirmed: --run tests no
  // film then either, rather than confirm the defaults in the operator's place.
  notReady_ = !configFailed_ && options_.runCount > 0 && !window_.tester().state().criterionReady;
  if (notReady_) {
    std::fprintf(stderr, "vn4820-tester: Start is disabled (no test configuration is confirmed): give --config FILE "
                         "or confirm one in 测试配置; no film is tested\n");
    if (options_.screenshotFile.empty()) {
      QMetaObject::invokeMethod(this, [this] { emit finished(kExitNotReady); }, Qt::QueuedConnection);
      return;
    }
  }
  if (options_.runCount <= 0 && options_.screenshotFile.empty()) return;
  phase_ = Phase::Waiting;
  ticker_.start(kTickMs);
}

bool StartupScript::BoardReady() const {
  const Tester& tester = window_.tester();
  return tester.connection().controllerReady && tester.connection().linkOk;
}

void StartupScript::Tick() {
  const bool runsLeft = !configFailed_ && !notReady_ && runsDone_ < options_.runCount;
  if (!BoardReady()) {
    ticker_.setInterval(kTickMs);
    waitedMs_ += kTickMs;
    if (!options_.screenshotFile.empty() && waitedMs_ >= options_.connectDeadlineMs) TakeScreenshot(false);
    return;
  }
  if (runsLeft) {
    const bool ran = RunOne();
    // The next film follows once this one's display is painted, not a
    // polling period later. A busy window (a message box open), the board's
    // absence and the screenshot after the last film keep the period.
    ticker_.setInterval(ran && runsDone_ < options_.runCount ? 0 : kTickMs);
    return;
  }
  if (options_.screenshotFile.empty()) {
    ticker_.stop();
    phase_ = Phase::Done;
    return;
  }
  TakeScreenshot(true);
}

bool StartupScript::RunOne() {
  if (window_.busy()) return false;
  window_.RunTest();
  ++runsDone_;
  return true;
}

void StartupScript::TakeScreenshot(bool connected) {
  ticker_.stop();
  phase_ = Phase::Done;
  QCoreApplication::processEvents();  // the log and the repaints of the last run
  const bool saved = window_.grab().save(QString::fromStdString(options_.screenshotFile), "PNG");
  if (!connected) std::fprintf(stderr, "vn4820-tester: no test board connected; screenshot taken anyway\n");
  if (!saved) std::fprintf(stderr, "vn4820-tester: cannot write %s\n", options_.screenshotFile.c_str());
  emit finished(!saved || (configFailed_ && options_.runCount > 0) ? 1 : notReady_ ? kExitNotReady : connected ? 0 : 3);
}

}  // namespace vn::app
