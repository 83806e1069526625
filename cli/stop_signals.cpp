#include "cli/stop_signals.h"

#include <csignal>

namespace vn::cli {

namespace {

// A signal handler can only reach state through a static object of this type.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void AskToStop(int signal) {
  if (stopSignal != 0) {  // asked twice: end now
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  stopSignal = signal;
}

}  // namespace

StopSignals::StopSignals() {
  stopSignal = 0;
  previousInterrupt_ = std::signal(SIGINT, AskToStop);
  previousTerminate_ = std::signal(SIGTERM, AskToStop);
}

StopSignals::~StopSignals() {
  std::signal(SIGINT, previousInterrupt_ == SIG_ERR ? SIG_DFL : previousInterrupt_);
  std::signal(SIGTERM, previousTerminate_ == SIG_ERR ? SIG_DFL : previousTerminate_);
}

bool StopSignals::requested() const { return stopSignal != 0; }

int StopSignals::signal() const { return stopSignal; }

}  // namespace vn::cli
