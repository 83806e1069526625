/*
 * Builds the test rig around a simulated touch controller and a presenter that records every
 * message box it is asked to show. The rig constructor gives the controller to the board while
 * keeping a raw pointer to it. It then fixes the log clock, turns on board recording, starts the
 * station and runs the first-show step, so every test begins from a shown window. Connect
 * discovers the controller and drives at most three connection steps. ConnectAndConfirm also
 * confirms the value-range criterion and reports whether starting is allowed. The presenter
 * answers from its queue of scripted answers before falling back to defaults.
 */
#include "support/tester_rig.h"

#include "support/sim_fixture.h"

#include "config/station_start.h"
#include "platform/paths.h"

namespace vn::test {

MessageResult RecordingPresenter::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                                              MessageButtons buttons) {
  // Every message is recorded, including one answered from the queue.
  messages.push_back({text, caption, icon, buttons});
  if (!answers.empty()) {
    const MessageResult answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // With no scripted answer left, YesNoDefaultNo gives No, YesNo and YesNoCancel give Yes, and any
  // other buttons give Ok.
  if (buttons == MessageButtons::YesNoDefaultNo) return MessageResult::No;
  return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageResult::Yes
                                                                                     : MessageResult::Ok;
}

bool RecordingPresenter::Enabled(Control control) const {
  const auto it = enabled_.find(control);
  // A control that was never set counts as disabled.
  return it != enabled_.end() && it->second;
}

namespace {

// raw points into the controller owned by the returned pointer, so it stays usable only while that
// owner keeps the controller alive.
std::unique_ptr<SimController> MakeController(FilmProfile profile, SimTouchController*& raw) {
  auto controller = std::make_unique<SimTouchController>(std::move(profile));
  raw = controller.get();
  return controller;
}

}  // namespace

TesterOptions FastTesterOptions(std::string workdir) {
  TesterOptions options;
  options.appDirectory = std::move(workdir);
  // An empty workdir leaves the sample directory empty instead of joining "samples" onto nothing.
  options.sampleWorkDirectory = options.appDirectory.empty() ? std::string() : JoinPath(options.appDirectory, "samples");
  options.linkTiming = FastLinkTiming();
  options.controllerTiming = FastControllerTiming();
  return options;
}

TesterRig::TesterRig(FilmProfile profile, std::string workdir)
    : TesterRig(std::move(profile), FastTesterOptions(std::move(workdir))) {}

TesterRig::TesterRig(FilmProfile profile, TesterOptions options)
    : simController(nullptr),
      board(MakeController(std::move(profile), simController)),
      tester(board, presenter, std::move(options)) {
  // A fixed time of day makes every log line come out the same on every run.
  tester.log().SetTimeSource([] { return LocalTimeOfDay{9, 5, 30}; });
  board.SetRecording(true);
  StartStation(tester);
  tester.OnFirstShow();
}

bool TesterRig::Connect() {
  if (!tester.TryDiscover()) return false;
  // Stops as soon as the controller is ready, and after three steps even if it is not.
  for (int step = 0; step < 3 && !tester.ControllerReady(); ++step) tester.RunConnectionStep();
  return tester.connection().controllerReady;
}

bool TesterRig::ConnectAndConfirm() {
  if (!Connect()) return false;
  tester.ConfirmCriterion(Criterion::ValueRange);
  return tester.StartAllowed();
}

}  // namespace vn::test
