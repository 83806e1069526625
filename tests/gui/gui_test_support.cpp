/*
 * Builds a test rig around the main window: a simulated board of a named built-in film profile, a
 * window over it with no pauses between commands, and message boxes answered from a script instead
 * of shown. MakeController hands the board its controller and keeps a raw pointer to it. Because
 * controller_ is declared before board_, its default initializer runs before board_ is built, so
 * the pointer set during that construction survives. Every Show and Wait helper pumps events
 * through WaitForImpl until its condition holds or the time runs out.
 */
#include "gui_test_support.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

#include "app/dialogs/sample_dialog.h"
#include "app/widgets/node_grid_model.h"

namespace vn::gui_test {

namespace {

// Ownership goes to the caller as the base SimController type, while raw keeps the concrete
// controller for the rig's controller() accessor; it stays valid only while the returned owner
// keeps it.
std::unique_ptr<SimController> MakeController(const std::string& profile, SimTouchController*& raw) {
  auto controller = std::make_unique<SimTouchController>(Profile(profile));
  raw = controller.get();
  return controller;
}

// Column 0 of the model is not a node, so node x sits in column x+1 of row y: node (3, 5) reads
// index(5, 4).
QString Cell(const app::NodeGridModel& model, int x, int y) {
  return model.data(model.index(y, x + 1), Qt::DisplayRole).toString();
}

}  // namespace

TesterOptions FastTesterOptions(const std::string& workdir) {
  TesterOptions options;
  options.appDirectory = workdir;
  options.sampleWorkDirectory = workdir + "/samples";
  // No pauses, but the production deadlines: a healthy exchange never
  // depends on the machine not pausing.
  options.controllerTiming.resetPauseMs = 0;
  options.controllerTiming.backupPauseMs = 0;
  options.controllerTiming.reportAllPauseMs = 0;
  options.controllerTiming.settingsPauseMs = 0;
  options.controllerTiming.sequencePauseMs = 0;
  return options;
}

FilmProfile Profile(const std::string& name) {
  std::optional<FilmProfile> profile = BuiltInProfile(name);
  // An unknown name gives a default-constructed FilmProfile instead of failing.
  return profile ? *profile : FilmProfile{};
}

WindowRig::WindowRig(const std::string& profile, bool plugged,
                     const std::function<void(app::MainWindowOptions&)>& adjust)
    : board_(MakeController(profile, controller_)) {
  // Unplugging before the window exists means the window starts against an absent board.
  if (!plugged) board_.Unplug();
  app::MainWindowOptions options;
  options.simulatedBoard = true;
  options.tester = FastTesterOptions(workdir.path().toStdString());
  // Every request is recorded first. Scripted answers are used front to back; once they run out,
  // YesNoDefaultNo gets No, YesNo and YesNoCancel get Yes, and anything else gets Ok. The lambda
  // captures this, so the window must not outlive the rig.
  options.answerer = [this](const app::MessageRequest& request) {
    messages.push_back(request);
    if (!answers.empty()) {
      const MessageResult answer = answers.front();
      answers.pop_front();
      return answer;
    }
    if (request.buttons == MessageButtons::YesNoDefaultNo) return MessageResult::No;
    return request.buttons == MessageButtons::YesNo || request.buttons == MessageButtons::YesNoCancel
               ? MessageResult::Yes
               : MessageResult::Ok;
  };
  // adjust runs after every option above is set, so it can override any of them, including the
  // answerer.
  if (adjust) adjust(options);
  window_ = std::make_unique<app::CMyUsbHidTestAppDlg>(board_, std::move(options));
}

WindowRig::~WindowRig() {
  // The window is closed while board_ and the controller still exist, then reset explicitly before
  // any member is destroyed.
  if (window_ && window_->isVisible()) window_->close();
  window_.reset();
}

bool WindowRig::Show() {
  window_->show();
  // The layout wait starts only once the window is exposed, and it uses the default 5000 ms.
  return QTest::qWaitForWindowExposed(window_.get()) && WaitFor([this] { return window_->firstLayoutDone(); });
}

CArrangeSample& WindowRig::OpenSampleDialog() {
  // The criterion is set directly and the action force-enabled, so the dialog opens whatever the
  // configuration. sampleDialog() is dereferenced right after trigger().
  tester().state().criterion = Criterion::SampleDeviation;
  window_->arrangeSampleAction()->setEnabled(true);
  window_->arrangeSampleAction()->trigger();
  return *window_->sampleDialog();
}

bool WindowRig::WaitConnected(int timeoutMs) {
  return WaitFor([this] { return tester().connection().controllerReady && tester().connection().linkOk; },
                 timeoutMs);
}

bool WindowRig::ShowConnectAndConfirm() {
  // If either wait times out, this returns false without confirming. Otherwise the result is
  // whether the tester then allows a start.
  if (!Show() || !WaitConnected()) return false;
  window_->ConfirmConfigurationInForce();
  return tester().StartAllowed();
}

QString WindowRig::LogText() {
  // Queued log pieces are delivered through the event loop, so events are processed before the box
  // is read.
  QCoreApplication::processEvents();
  return window_->logBox()->toPlainText();
}

// Only a whole line matches; a line that merely contains the text does not.
bool WindowRig::LogHasLine(const QString& line) { return LogText().split(QLatin1Char('\n')).contains(line); }

QString WindowRig::ValueCellText(int x, int y) const { return Cell(*window_->valueModel(), x, y); }

QString WindowRig::DifferenceCellText(int x, int y) const { return Cell(*window_->differenceModel(), x, y); }

bool WaitForImpl(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    // The timeout is checked only after the condition fails, so a condition already true returns
    // true even with timeoutMs 0. Each round pumps events for up to 20 ms and then waits 10 ms, so
    // the real wait can overrun timeoutMs by one round.
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(10);
  }
  return true;
}

}  // namespace vn::gui_test
