// Films per hour: runs complete films on the simulated board with a latency
// model of a full-speed HID link and compares what a run takes with the floor
// the link sets (transactions x answer latency + the run's fixed pauses).
//
//   vn4820-bench [--films N] [--latency-us L]
//
// Two exchanges side by side: "direct", the link as it is (the waiting thread
// writes and reads itself), and "hand-over", the former exchange in which
// every write went to a writer thread and every answer came back from a
// reader thread (modelled by the simulated board). Prints the machine's cost
// of waking a sleeping thread, one row per case (exchange x run kind x
// latency) and, last, "summary: ..." for the direct exchange at the given
// latency, normal and difference run.
#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/connected_tester.h"
#include "engine/node_judgement.h"
#include "engine/tester.h"
#include "sim/simulated_board.h"
#include "sim/sim_touch_controller.h"

namespace vn {
namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * double(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

struct CaseResult {
  double wallPerFilm = 0;        // median, seconds
  double wallSpread = 0;         // max - min, seconds
  double floorPerFilm = 0;       // seconds
  double transactionsPerFilm = 0;
  double pausesPerFilm = 0;      // seconds
  double simLatenessPerFilm = 0; // seconds the simulator delivered later than modelled
  double cpuOverWall = 0;
  double simSpinOverWall = 0;    // of cpuOverWall: the simulator's spin before modelled arrivals
  double pickupP50us = 0;
  double pickupP99us = 0;
};

enum class Exchange { Direct, HandOver };

const char* ExchangeName(Exchange e) { return e == Exchange::HandOver ? "hand-over" : "direct"; }

struct Case {
  Exchange exchange;
  bool difference;
  int latencyUs;
};

CaseResult RunCase(const Case& c, int films) {
  auto controller = std::make_unique<SimTouchController>(FilmProfile{});
  SimulatedBoard board(std::move(controller));
  FaultPlan plan;
  plan.answerLatency = std::chrono::microseconds(c.latencyUs);
  board.SetFaultPlan(plan);
  board.SetThreadHandOver(c.exchange == Exchange::HandOver);
  NullPresenter presenter;
  TesterOptions options;
  options.appDirectory = "/tmp";
  options.sampleWorkDirectory = "/tmp";
  Tester tester(board, presenter, options);
  ConnectAndConfirm(tester);
  tester.state().diffCriterionEnabled = c.difference;
  tester.RunTest();  // warm-up

  std::mutex pickupMutex;
  std::vector<double> pickups;
  board.SetPickupObserver([&](std::chrono::nanoseconds d) {
    std::lock_guard lock(pickupMutex);
    pickups.push_back(double(d.count()) / 1000.0);
  });

  std::vector<double> walls;
  double cpu = 0, wall = 0, transactions = 0, pauses = 0, lateness = 0, spun = 0;
  double pausedMicroseconds = 0;
  tester.controller().SetPauseProbe([&](double microseconds) { pausedMicroseconds += microseconds; });
  for (int film = 0; film < films; ++film) {
    const std::uint64_t t0 = board.transactions();
    const double p0 = pausedMicroseconds;
    const SimulatedBoard::Delivery d0 = board.delivery();
    const double cpu0 = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const RunOutcome outcome = tester.RunTest();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!outcome.judged || !outcome.passed) std::fprintf(stderr, "bench: a film did not pass\n");
    walls.push_back(seconds);
    wall += seconds;
    cpu += CpuSeconds() - cpu0;
    transactions += double(board.transactions() - t0);
    pauses += (pausedMicroseconds - p0) / 1e6;
    const SimulatedBoard::Delivery d1 = board.delivery();
    lateness += std::chrono::duration<double>(d1.lateness - d0.lateness).count();
    spun += std::chrono::duration<double>(d1.spun - d0.spun).count();
  }
  board.SetPickupObserver({});
  tester.controller().SetPauseProbe({});

  CaseResult r;
  r.wallPerFilm = Percentile(walls, 0.5);
  r.wallSpread = *std::max_element(walls.begin(), walls.end()) - *std::min_element(walls.begin(), walls.end());
  r.transactionsPerFilm = transactions / films;
  r.pausesPerFilm = pauses / films;
  r.simLatenessPerFilm = lateness / films;
  r.floorPerFilm = r.transactionsPerFilm * c.latencyUs / 1e6 + r.pausesPerFilm;
  r.cpuOverWall = cpu / wall;
  r.simSpinOverWall = spun / wall;
  r.pickupP50us = Percentile(pickups, 0.5);
  r.pickupP99us = Percentile(pickups, 0.99);
  return r;
}

// The judgement of one film, and of every failing node for reports.
double JudgementMicroseconds() {
  TestParameters parameters;
  SampleLimits limits;
  NodeMatrix values;
  for (std::size_t i = 0; i < kNodeCount; ++i) values.values[i] = static_cast<std::uint16_t>(21000 + i % 5000);
  const ValueBasis basis{parameters, Criterion::ValueRange, limits};
  constexpr int kRounds = 2000;
  int failing = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    failing += JudgeValues(basis, values) ? 1 : 0;
    failing += static_cast<int>(FailingValues(basis, values).size());
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  if (failing != 0) std::fprintf(stderr, "bench: unexpected failing nodes\n");
  return us / kRounds;
}

// What waking a sleeping thread costs on this machine: a thread that has
// slept for a while (as the link's threads do between answers) is woken
// through a condition variable, and the time from the notification to the
// thread running is taken. Back-to-back wake-ups would find the other
// processor still awake and cost far less.
struct WakeUpCost {
  double p50us = 0;
  double p99us = 0;
};

WakeUpCost MeasureWakeUp() {
  constexpr int kRounds = 400;
  constexpr auto kSleepBetween = std::chrono::microseconds(1000);
  std::mutex mutex;
  std::condition_variable changed;
  int round = 0;   // raised by the prober
  int echoed = 0;  // raised by the sleeper
  std::chrono::steady_clock::time_point notified, woke;
  std::vector<double> wakeUps;
  wakeUps.reserve(kRounds);
  std::thread sleeper([&] {
    std::unique_lock lock(mutex);
    for (int i = 1; i <= kRounds; ++i) {
      changed.wait(lock, [&] { return round == i; });
      woke = std::chrono::steady_clock::now();
      echoed = i;
      changed.notify_all();
    }
  });
  for (int i = 1; i <= kRounds; ++i) {
    std::this_thread::sleep_for(kSleepBetween);
    std::unique_lock lock(mutex);
    notified = std::chrono::steady_clock::now();
    round = i;
    changed.notify_all();
    changed.wait(lock, [&] { return echoed == i; });
    wakeUps.push_back(std::chrono::duration<double, std::micro>(woke - notified).count());
  }
  sleeper.join();
  return {Percentile(wakeUps, 0.5), Percentile(wakeUps, 0.99)};
}

}  // namespace
}  // namespace vn

int main(int argc, char** argv) {
  using namespace vn;
  int films = 10;
  int latencyUs = 1000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--films") films = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--latency-us") latencyUs = std::max(0, std::atoi(argv[i + 1]));
  }
  // A read of the simulated board sleeps until shortly before the modelled
  // arrival and spins the rest; the default 50 us timer slack of Linux would
  // lengthen every sleep's overshoot and with it the spin.
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);

  const WakeUpCost wake = MeasureWakeUp();
  std::printf("wake-up of a thread asleep for 1 ms (condition variable): p50 %.1f us, p99 %.1f us\n", wake.p50us,
              wake.p99us);
  std::printf("%-10s %-10s %8s %10s %10s %8s %9s %8s %9s %11s %11s\n", "exchange", "run", "latency", "wall_ms",
              "floor_ms", "ratio", "sim_late", "cpu/wall", "spread_ms", "pickup_p50", "pickup_p99");
  struct Summary {
    CaseResult atLatency;
    double addedAtZeroUs = 0;
  };
  Summary direct[2];  // normal, difference
  for (Exchange exchange : {Exchange::Direct, Exchange::HandOver}) {
    for (bool difference : {false, true}) {
      for (int latency : {latencyUs, 0}) {
        const CaseResult r = RunCase({exchange, difference, latency}, films);
        std::printf("%-10s %-10s %6dus %10.2f %10.2f %8.3f %7.1fus %8.3f %9.2f %9.1fus %9.1fus\n",
                    ExchangeName(exchange), difference ? "difference" : "normal", latency, r.wallPerFilm * 1e3,
                    r.floorPerFilm * 1e3, r.floorPerFilm > 0 ? r.wallPerFilm / r.floorPerFilm : 0.0,
                    r.simLatenessPerFilm * 1e6 / r.transactionsPerFilm, r.cpuOverWall, r.wallSpread * 1e3,
                    r.pickupP50us, r.pickupP99us);
        const double addedUs = (r.wallPerFilm - r.pausesPerFilm) * 1e6 / r.transactionsPerFilm;
        if (latency == 0)
          std::printf("%-10s %-10s added per transaction at zero latency: %.1f us (%.0f transactions)\n", "", "",
                      addedUs, r.transactionsPerFilm);
        if (exchange != Exchange::Direct) continue;
        Summary& summary = direct[difference ? 1 : 0];
        if (latency == latencyUs) summary.atLatency = r;
        if (latency == 0) summary.addedAtZeroUs = addedUs;
      }
    }
  }
  std::printf("judgement of 1664 nodes (first failure and the failing list): %.1f us\n", JudgementMicroseconds());
  // The simulated board makes each answer readable when the model says (it
  // spins the last stretch instead of sleeping through it), so the floor is
  // the modelled one and sim_late shows how well that held.
  for (int i = 0; i < 2; ++i) {
    const CaseResult& r = direct[i].atLatency;
    std::printf("summary %s: wall/floor=%.3f added_at_zero_us=%.1f cpu/wall=%.3f (simulator spin %.3f) "
                "pickup_p50_us=%.1f pickup_p99_us=%.1f sim_late_us=%.1f\n",
                i == 0 ? "normal" : "difference", r.wallPerFilm / r.floorPerFilm, direct[i].addedAtZeroUs,
                r.cpuOverWall, r.simSpinOverWall, r.pickupP50us, r.pickupP99us,
                r.simLatenessPerFilm * 1e6 / r.transactionsPerFilm);
  }
  return 0;
}
