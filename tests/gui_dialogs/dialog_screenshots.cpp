// Renders each dialog on the offscreen platform into a PNG file of the given
// folder (default: the working directory): dialog-configurate.png,
// dialog-define-multi-keys.png, dialog-main-interface-control.png,
// dialog-arrange-sample.png, dialog-flash-memory.png and
// dialog-verification-result.png.
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "app/dialogs/burn_dialog.h"
#include "app/dialogs/configuration_dialog.h"
#include "app/dialogs/main_interface_dialog.h"
#include "app/dialogs/multi_key_dialog.h"
#include "app/dialogs/sample_dialog.h"
#include "app/dialogs/verification_result_dialog.h"
#include "app/widgets/channel_check_list.h"
#include "dialog_test_support.h"
#include "results/reference_verification.h"
#include "samples/sample_file.h"
#include "sim/film_profile.h"

namespace vn {
namespace {

using dialog_test::DialogRig;

// Shows the dialog, waits until it is exposed and then 50 ms more so that pending painting can
// finish, grabs it into the named PNG and hides it again; it prints "wrote" or "FAILED" with the
// path and returns false if the dialog is never exposed or the save fails.
bool Save(QWidget& dialog, const QDir& folder, const char* name) {
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return false;
  QTest::qWait(50);
  const QString path = folder.filePath(QString::fromLatin1(name));
  const bool saved = dialog.grab().save(path);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
  dialog.hide();
  return saved;
}

bool Configurate(const QDir& folder) {
  DialogRig rig;
  CConfigurate dialog(rig.tester(), rig.files);
  // Ticks three X and two Y key-area items, so the picture shows key channels.
  for (int i : {28, 29, 30}) dialog.list(ChannelAxis::X, ChannelList::KeyArea)->item(i)->setCheckState(Qt::Checked);
  for (int i : {50, 51}) dialog.list(ChannelAxis::Y, ChannelList::KeyArea)->item(i)->setCheckState(Qt::Checked);
  return Save(dialog, folder, "dialog-configurate.png");
}

bool MultiKeys(const QDir& folder) {
  test::RecordingPresenter presenter;
  KeyChannels x;
  KeyChannels y;
  // Each count must match the flags that are set: three X channels and two Y channels.
  for (std::size_t c : {28, 29, 30}) x.flags[c] = 1;
  for (std::size_t c : {50, 51}) y.flags[c] = 1;
  x.count = 3;
  y.count = 2;
  KeyMatrix matrix{};
  // Sets cells (0,0), (1,1) and (0,2) so the grid shows some keys as defined.
  matrix[0][0] = matrix[1][1] = matrix[0][2] = 1;
  bool edited = false;
  CDefineMultiKeys dialog(presenter, x, y, {matrix, edited});
  return Save(dialog, folder, "dialog-define-multi-keys.png");
}

bool MainInterface(const QDir& folder) {
  DialogRig rig;
  // Both flags are set before the dialog is built, so they are already in force when it first
  // shows.
  rig.state().autoRefreshEnabled = true;
  rig.state().diffCriterionEnabled = true;
  CMainInterfaceControl dialog(rig.tester());
  return Save(dialog, folder, "dialog-main-interface-control.png");
}

bool ArrangeSample(const QDir& folder) {
  DialogRig rig;
  // Writes the sample settings the dialog reads, before connecting and building the dialog.
  if (!DialogRig::Put(SampleSettingsPath(rig.AppDirectory()),
                      "[TestStandards]\r\nDeviationMethod=1\r\nRelativeDeviationNegative=10\r\n"
                      "RelativeDeviationPositive=10\r\n[SampleInformation]\r\nNumberOfSamplesListMAX=10\r\n"))
    return false;
  if (!rig.rig().Connect()) return false;
  CArrangeSample dialog(rig.tester(), rig.files);
  // Answers each capture-timer request on the next turn of the event loop: it runs a
  // sample-capture test, stores the outcome in the dialog and clears captureRequested so that the
  // next capture can start.
  QObject::connect(&dialog, &CArrangeSample::captureTimerRequested, [&] {
    QTimer::singleShot(0, [&] {
      const RunOutcome outcome = rig.tester().RunTest(RunPurpose::SampleCapture);
      dialog.StoreCapturedSample(outcome);
      rig.state().captureRequested = false;
    });
  });
  // Three captures, each waiting until the button is enabled and until the list has grown to i + 1
  // rows; any timeout abandons the picture.
  for (int i = 0; i < 3; ++i) {
    auto* capture = dialog.controlAs<QPushButton>(ArrangeSampleControlId::CaptureButton);
    if (!dialog_test::WaitFor([&] { return capture->isEnabled(); })) return false;
    capture->click();
    if (!dialog_test::WaitFor([&] { return dialog.sampleList()->rowCount() == i + 1; })) return false;
  }
  // Ticks the second sample row, so the picture shows a checked row.
  dialog.sampleList()->item(1, 0)->setCheckState(Qt::Checked);
  return Save(dialog, folder, "dialog-arrange-sample.png");
}

bool FlashMemory(const QDir& folder) {
  DialogRig rig;
  if (!rig.rig().Connect()) return false;
  CFlashMemory dialog(rig.tester(), rig.files);
  rig.files.answers = {std::string(VN_TEST_DATA_DIR) + "/xcfg/example.xcfg"};
  // Imports the example file and burns it once, so the picture shows the dialog after a burn.
  dialog.controlAs<QPushButton>(FlashMemoryControlId::ImportButton)->click();
  dialog.controlAs<QPushButton>(FlashMemoryControlId::BurnOnceButton)->click();
  return Save(dialog, folder, "dialog-flash-memory.png");
}

// A reference captured on the good board, verified on the drifted one.
bool VerificationResultDialog(const QDir& folder) {
  DialogRig rig;
  // The capture on the good board must be judged before its sample can serve as the reference.
  if (!rig.rig().Connect() || !rig.tester().RunTest(RunPurpose::SampleCapture).judged) return false;
  const SampleWriteResult reference = WriteCapturedSample(rig.state());
  if (!reference.ok()) return false;
  rig.rig().board.WithController(
      [](SimController& c) { static_cast<SimTouchController&>(c).profile() = *BuiltInProfile("drifted"); });
  StationSettingsLoad station;
  station.settings.referenceSample = reference.record.path;
  station.settings.referenceTolerance = "abs:300";
  // The reference path and tolerance come from the station settings alone, and both the setup and
  // the node load must succeed before verifying.
  const VerificationSetup setup = ResolveVerificationSetup(station, {}, {});
  const ReferenceLoad nodes = LoadReferenceNodes(setup.reference, rig.state().testParameters);
  if (!setup.ok() || !nodes.ok) return false;
  const ReferenceVerification verification = VerifyReferenceFilm(rig.tester(), setup, nodes.nodes, "line-3");
  VerificationRecord shown = verification.record;
  shown.referenceFile = "/srv/line3/reference.ini";  // the picture names a station's path, not the test's
  app::CVerificationResultDlg dialog;
  dialog.ShowRecord(shown);
  return Save(dialog, folder, "dialog-verification-result.png");
}

}  // namespace
}  // namespace vn

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The folder comes from the first argument or the working directory and is created if it is
  // missing; exit code 1 if it cannot be made.
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  if (!folder.exists() && !QDir().mkpath(folder.path())) return 1;
  bool ok = vn::Configurate(folder);
  // Each renderer is called before "&& ok", so every picture is attempted even after an earlier
  // failure; the exit code is 0 only if all succeed.
  ok = vn::MultiKeys(folder) && ok;
  ok = vn::MainInterface(folder) && ok;
  ok = vn::ArrangeSample(folder) && ok;
  ok = vn::FlashMemory(folder) && ok;
  ok = vn::VerificationResultDialog(folder) && ok;
  return ok ? 0 : 1;
}
