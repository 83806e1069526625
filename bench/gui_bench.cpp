// The window's own cost: films through the tester's window on the simulated
// board (offscreen, a 1920 x 1080 screen unless QT_QPA_PLATFORM says
// otherwise), from Start to the verdict and the value list painted, beside
// the same films through the core alone (as the command-line tester runs
// them); and the refresh of the 1664-cell node grid on its own.
//
//   vn4820-gui-bench [--films N]
//
// Rows: "core" (Tester::RunTest without a window), "window" (Start pressed:
// its handler, then the event loop until the verdict box and the value list
// have painted) with the handler's share, the window's overhead per film,
// "--run N" (films run by the start-up script, mean per film) and "grid" (the
// model given 1664 new cells and the list repainted at once, with texts
// drawn before, also as the thread's processor time, and with every text
// new). Medians after one warm-up film.
// Exit code 3: the board was not connected; 4: a film or a repaint did not
// happen within 30 s; no figures then.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/backend_factory.h"
#include "app/main_window/main_window.h"
#include "app/startup_script.h"
#include "app/widgets/node_grid_model.h"
#include "app/widgets/node_list_view.h"
#include "app/widgets/static_text.h"
#include "bench/connected_tester.h"
#include "engine/tester.h"

namespace vn::app {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints() const { return paints_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_;
    return QObject::eventFilter(watched, event);
  }

 private:
  int paints_ = 0;
};

// Runs the event loop until the condition holds; false after 30 s.
bool ProcessEventsUntil(const std::function<bool()>& condition) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

MessageResult AnswerUnattended(const MessageRequest& request) {
  std::fprintf(stderr, "gui bench: [%s] %s\n", request.caption.c_str(), request.text.c_str());
  return request.buttons == MessageButtons::YesNoDefaultNo ? MessageResult::No : MessageResult::Yes;
}

// The tester's window on its own simulated board, shown, connected and with
// the configuration confirmed, as after the operator's first minutes.
class StationWindow {
 public:
  explicit StationWindow(const std::string& directory) : board_(ChooseBoard(/*simulate=*/true, "good")) {
    MainWindowOptions options;
    options.simulatedBoard = true;
    options.tester.appDirectory = directory;
    options.tester.sampleWorkDirectory = directory;
    options.answerer = AnswerUnattended;
    window_ = std::make_unique<CMyUsbHidTestAppDlg>(*board_.backend, options);
    window_->show();
    const Tester& tester = window_->tester();
    if (!ProcessEventsUntil(
            [&] { return tester.ControllerReady() && tester.connection().linkOk; }))
      std::exit(3);
    window_->ConfirmConfigurationInForce();
    if (!ProcessEventsUntil([&] { return window_->startButton()->isEnabled() && window_->firstLayoutDone(); }))
      std::exit(3);
  }
  CMyUsbHidTestAppDlg& window() { return *window_; }

 private:
  BoardChoice board_;
  std::unique_ptr<CMyUsbHidTestAppDlg> window_;
};

struct WindowFigures {
  double perFilmMs = 0;  // Start pressed to the verdict and the value list painted
  double handlerMs = 0;  // of which Start's handler (the film and the result display's models)
};

WindowFigures MeasureStartButton(const std::string& directory, int films) {
  StationWindow station(directory);
  CMyUsbHidTestAppDlg& window = station.window();
  const PaintCounter verdictPaints(window.verdictBox());
  const PaintCounter listPaints(window.valueList()->viewport());
  std::vector<double> walls, handlers;
  for (int film = 0; film <= films; ++film) {
    const int verdictBefore = verdictPaints.paints();
    const int listBefore = listPaints.paints();
    const Clock::time_point start = Clock::now();
    window.startButton()->click();
    const double handler = MillisecondsSince(start);
    if (!ProcessEventsUntil([&] { return verdictPaints.paints() > verdictBefore && listPaints.paints() > listBefore; }))
      std::exit(4);
    if (film == 0) continue;  // warm-up
    walls.push_back(MillisecondsSince(start));
    handlers.push_back(handler);
  }
  return {Median(walls), Median(handlers)};
}

// Films run by the start-up script (`vn4820-tester --run N`): the mean time
// per film from the end of the first to the end of the last.
double MeasureScriptedRuns(const std::string& directory, int films) {
  StationWindow station(directory);
  StartupScriptOptions options;
  options.runCount = films + 1;
  StartupScript script(station.window(), options);
  const PaintCounter listPaints(station.window().valueList()->viewport());
  script.Start();
  if (!ProcessEventsUntil([&] { return script.runsDone() >= 1; })) std::exit(4);
  const Clock::time_point start = Clock::now();
  const int paintsBefore = listPaints.paints();
  if (!ProcessEventsUntil([&] { return script.runsDone() == films + 1; })) std::exit(4);
  const double perFilm = MillisecondsSince(start) / films;
  const int paints = listPaints.paints() - paintsBefore;
  if (paints < films - 1)  // the figure would leave painting out
    std::fprintf(stderr, "gui bench: --run N painted the list %d times for %d films\n", paints, films);
  return perFilm;
}

// The same films through the core alone, as the command-line tester runs them.
double MeasureCore(const std::string& directory, int films) {
  BoardChoice board = ChooseBoard(/*simulate=*/true, "good");
  NullPresenter presenter;
  TesterOptions options;
  options.appDirectory = directory;
  options.sampleWorkDirectory = directory;
  Tester tester(*board.backend, presenter, options);
  ConnectAndConfirm(tester);
  std::vector<double> walls;
  for (int film = 0; film <= films; ++film) {
    const Clock::time_point start = Clock::now();
    tester.RunTest();
    if (film > 0) walls.push_back(MillisecondsSince(start));
  }
  return Median(walls);
}

// A grid of 32 x 52 nodes, every cell written with a text no other round
// has, so nothing drawn before can be reused.
NodeGrid FullGrid(int round) {
  NodeGrid grid(32, 52);
  for (int y = 0; y < grid.yChannels(); ++y)
    for (int x = 0; x < grid.xChannels(); ++x) {
      const std::int64_t value = 10000 + (round * 1664 + x * 52 + y) % 50000;
      grid.Cell(x, y) = {std::to_string(value), value, true};
    }
  return grid;
}

struct GridFigures {
  double newTextsMs = 0;      // every cell's text never drawn before
  double seenTextsMs = 0;     // the same texts once more (a film's values repeat from film to film)
  double seenTextsCpuMs = 0;  // of the latter, the thread's processor time, which other processes
                              // on the machine lengthen less than the wall time
};

// The model given 1664 new cells and the list repainted at once, every cell
// on screen; the colour rule marks every seventh node red.
GridFigures MeasureGridRefresh(int rounds) {
  NodeGridModel model;
  model.SetColourRule(
      [](int x, int y, std::int64_t) { return (x + y) % 7 == 0 ? CellColour::Red : CellColour::Black; });
  NodeListView view(&model);
  model.SetGrid(FullGrid(0));
  view.ApplyColumnWidths({30, 48});
  view.resize(view.horizontalHeader()->length() + 4,
              view.verticalHeader()->length() + view.horizontalHeader()->height() + 4);
  view.show();
  const PaintCounter paints(view.viewport());
  if (!ProcessEventsUntil([&] { return paints.paints() > 0; })) std::exit(3);
  std::vector<double> cpu;
  const auto refresh = [&](NodeGrid grid) {
    const int before = paints.paints();
    const double cpuBefore = ThreadCpuMilliseconds();
    const Clock::time_point start = Clock::now();
    model.SetGrid(std::move(grid));
    view.viewport()->repaint();
    if (paints.paints() == before) std::exit(4);  // nothing was painted: no figure
    cpu.push_back(ThreadCpuMilliseconds() - cpuBefore);
    return MillisecondsSince(start);
  };
  std::vector<double> newTexts, seenTexts, seenTextsCpu;
  for (int round = 1; round <= rounds; ++round) {
    newTexts.push_back(refresh(FullGrid(round)));
    seenTexts.push_back(refresh(FullGrid(round)));
    seenTextsCpu.push_back(cpu.back());
  }
  return {Median(newTexts), Median(seenTexts), Median(seenTextsCpu)};
}

// The offscreen platform with a station's screen, 1920 x 1080.
bool UseOffscreenScreen(const std::string& configPath) {
  QFile config(QString::fromStdString(configPath));
  if (!config.open(QIODevice::WriteOnly)) return false;
  config.write(R"({ "synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [ { "name": )"
               R"("OffscreenScreen", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, )"
               R"("logicalBaseDpi": 96, "dpr": 1 } ] })");
  config.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QByteArray::fromStdString(configPath));
  return true;
}

}  // namespace
}  // namespace vn::app

int main(int argc, char** argv) {
  using namespace vn::app;
  int films = 20;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--films") films = std::max(1, std::atoi(argv[i + 1]));
  QTemporaryDir directory;
  if (!directory.isValid() || !QDir::setCurrent(directory.path())) return 2;
  const std::string path = directory.path().toStdString();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !UseOffscreenScreen(path + "/screen.json")) return 2;
  QApplication application(argc, argv);

  const double core = MeasureCore(path + "/core", films);
  const WindowFigures window = MeasureStartButton(path + "/window", films);
  const double scripted = MeasureScriptedRuns(path + "/scripted", films);
  const GridFigures grid = MeasureGridRefresh(films);
  std::printf("gui (offscreen 1920x1080, simulated board, median of %d films after one warm-up):\n", films);
  std::printf("  core film (as the command-line tester):        %8.2f ms\n", core);
  std::printf("  window film, Start to verdict and list painted: %8.2f ms\n", window.perFilmMs);
  std::printf("    of which Start's handler:                    %8.2f ms\n", window.handlerMs);
  std::printf("  window overhead per film:                      %8.2f ms\n", window.perFilmMs - core);
  std::printf("  window film, --run N (start-up script):        %8.2f ms\n", scripted);
  std::printf(
      "  grid refresh, 1664 cells set and repainted:    %8.2f ms "
      "(processor %.2f ms; every text new: %.2f ms)\n",
      grid.seenTextsMs, grid.seenTextsCpuMs, grid.newTextsMs);
  std::printf(
      "summary gui: core_ms=%.2f window_ms=%.2f overhead_ms=%.2f run_n_ms=%.2f grid_refresh_ms=%.2f "
      "grid_refresh_cpu_ms=%.2f grid_refresh_new_texts_ms=%.2f\n",
      core, window.perFilmMs, window.perFilmMs - core, scripted, grid.seenTextsMs, grid.seenTextsCpuMs,
      grid.newTextsMs);
  return 0;
}
