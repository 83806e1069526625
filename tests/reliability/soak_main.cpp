// Soak: many films on the simulated board with seeded random faults (about one
// report in 400). Prints resident memory, open descriptors and threads at the
// start, the middle and the end, and the counters; fails when memory grows
// after warm-up or descriptors and threads do not return to their baseline.
// Every report may be faulted, so the soak runs at short deadlines; what it
// checks holds whether or not the machine's pauses add aborted films.
//
//   vn4820-soak [FILMS] [SEED]     (SEED, else VN_FAULT_SEED, else 4820)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/sim_fixture.h"
#include "support/tester_rig.h"

namespace vn {
namespace {

struct Usage {
  long residentKiB = 0;
  long descriptors = 0;
  long threads = 0;
};

long CountEntries(const char* folder) {
  long n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

Usage Measure() {
  Usage u;
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  u.residentKiB = resident * 4;
  u.descriptors = CountEntries("/proc/self/fd");
  u.threads = CountEntries("/proc/self/task");
  return u;
}

void Print(const char* when, const Usage& u, const Counters& c) {
  std::printf("%-6s rss=%ldKiB fds=%ld threads=%ld ok=%d ng=%d yield=%.2f\n", when, u.residentKiB, u.descriptors,
              u.threads, c.okCount, c.ngCount, c.yieldPercent);
}

void Recover(test::TesterRig& rig) {
  if (!rig.board.WaitUntilQuiet(std::chrono::milliseconds(5000)))
    std::printf("soak: late answers were still undelivered after 5 s\n");
  if (!rig.board.plugged() || rig.tester.link().linkLost()) {
    rig.tester.HandleDeviceChange({DeviceChange::Kind::Removal, rig.tester.link().devicePath()});
    rig.board.Plug();
    rig.tester.HandleDeviceChange({DeviceChange::Kind::Arrival, rig.board.bridgePath()});
  }
  for (int attempt = 0; attempt < 5 && !rig.tester.connection().controllerReady; ++attempt) rig.Connect();
  rig.tester.ConfirmCriterion(Criterion::ValueRange);
}

}  // namespace
}  // namespace vn

int main(int argc, char** argv) {
  using namespace vn;
  const int films = argc > 1 ? std::max(10, std::atoi(argv[1])) : 10000;
  const char* seedText = argc > 2 ? argv[2] : std::getenv("VN_FAULT_SEED");
  const auto seed = static_cast<std::uint32_t>(seedText != nullptr ? std::strtoul(seedText, nullptr, 10) : 4820);
  TesterOptions options = test::FastTesterOptions();
  options.linkTiming.answerTimeout = std::chrono::milliseconds(30);
  options.controllerTiming.pollTimeout = std::chrono::milliseconds(120);
  test::TesterRig rig(FilmProfile{}, options);
  rig.board.SetRecording(false);
  if (!rig.ConnectAndConfirm()) {
    std::fprintf(stderr, "soak: the simulated board did not connect\n");
    return 1;
  }
  FaultPlan plan;
  plan.randomRate = 1.0 / 400;
  plan.randomSeed = seed;
  plan.lateBy = std::chrono::milliseconds(40);
  plan.randomKinds = AllSimFaults();
  rig.board.SetFaultPlan(plan);
  std::printf("soak: %d films, seed %u (replay with VN_FAULT_SEED=%u)\n", films, seed, seed);

  const Usage start = Measure();
  Print("start", start, rig.tester.state().counters);
  Usage middle;
  int judged = 0, aborted = 0;
  for (int film = 0; film < films; ++film) {
    const RunOutcome outcome = rig.tester.RunTest();
    if (outcome.judged) {
      ++judged;
    } else {
      ++aborted;
      Recover(rig);
    }
    if (!rig.tester.connection().controllerReady) Recover(rig);
    if (film == films / 2) {
      middle = Measure();
      Print("middle", middle, rig.tester.state().counters);
    }
  }
  const Usage end = Measure();
  Print("end", end, rig.tester.state().counters);
  std::printf("judged=%d aborted=%d\n", judged, aborted);

  bool ok = true;
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer keeps freed memory in quarantine, so resident memory grows by design;
  // leaks are its own leak checker's business in that build.
  constexpr bool kMemoryMeaningful = false;
  std::printf("soak: resident-memory check skipped under AddressSanitizer\n");
#else
  constexpr bool kMemoryMeaningful = true;
#endif
  if (kMemoryMeaningful && end.residentKiB > middle.residentKiB + 1024) {
    std::printf("soak: resident memory grew after warm-up\n");
    ok = false;
  }
  if (end.descriptors != start.descriptors || end.threads != start.threads) {
    std::printf("soak: descriptors or threads did not return to their baseline\n");
    ok = false;
  }
  const Counters& c = rig.tester.state().counters;
  // Below the counter limit every judged film is counted, and no aborted one.
  if (judged <= kCounterLimit && c.okCount + c.ngCount != judged) {
    std::printf("soak: the counters do not match the judged films\n");
    ok = false;
  }
  return ok ? 0 : 1;
}
