/*
 * Builds the tester on a simulated or hardware backend, sends the operator log and an optional
 * link trace to the terminal, and drives board discovery and the controller connection with
 * retries. The log listener, the trace observer and PrintLine all write under printMutex_, so
 * lines from other threads do not interleave. Connect is Discover followed by ConnectController;
 * Reconnect first closes the board handles when the link was lost.
 */
#include "cli/session.h"

#include <chrono>
#include <ostream>
#include <thread>

#include "config/station_start.h"
#include "controller/connection_sequence.h"
#include "engine/node_matrix.h"
#include "link/hardware_backend.h"
#include "platform/clock.h"

namespace vn::cli {

namespace {

// Discovery gets five tries with a 100 ms pause after each failure, so a missing board is reported
// after about half a second; the connection sequence gets three tries with the same pause.
constexpr int kDiscoveryAttempts = 5;
constexpr auto kTimerPeriod = std::chrono::milliseconds(100);
constexpr int kConnectionAttempts = 3;

// Drops every '\r' from a log piece, so "a\r\nb" is written as "a\nb".
std::string WithoutCarriageReturns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// Outgoing reports are prefixed "> ", every other direction "< ".
std::string TraceLine(ReportDirection direction, const BridgeReport& report) {
  std::string line = HexDump(report);
  line.pop_back();  // no blank after the last byte
  return (direction == ReportDirection::Out ? "> " : "< ") + line;
}

}  // namespace

MessageResult TerminalPresenter::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                                             MessageButtons buttons) {
  // An empty caption falls back to the application title; the answer still comes from
  // NullPresenter.
  err_ << "[" << (caption.empty() ? kApplicationTitle : caption) << "] " << text << "\n";
  return NullPresenter::ShowMessage(text, caption, icon, buttons);
}

Session::Session(const GlobalOptions& options, std::ostream& out, std::ostream& err)
    : options_(options), out_(out), err_(err), logStream_(&out), presenter_(err) {
  if (options.simulate) {
    // An unknown profile leaves its reason in error_ and tester_ null, which valid() reports; the
    // rest of the constructor is skipped.
    std::optional<FilmProfile> profile = ResolveProfile(options.simulateProfile, error_);
    if (!profile) return;
    auto controller = std::make_unique<SimTouchController>(*profile);
    // Raw pointers are taken before ownership moves on; backend_ ends up owning the board, and the
    // board owns the controller.
    simController_ = controller.get();
    auto board = std::make_unique<SimulatedBoard>(std::move(controller));
    board->SetFaultPlan(ProfileFaultPlan(*profile));
    simBoard_ = board.get();
    backend_ = std::move(board);
  } else {
    backend_ = MakeHardwareBackend();
  }
  TesterOptions testerOptions;
  testerOptions.appDirectory = options.workdir;
  testerOptions.sampleWorkDirectory = options.sampleDir;
  // The answer timeout is overridden only when timeoutMs is set; otherwise TesterOptions keeps its
  // own value.
  if (options.timeoutMs) testerOptions.linkTiming.answerTimeout = std::chrono::milliseconds(*options.timeoutMs);
  tester_ = std::make_unique<Tester>(*backend_, presenter_, testerOptions);
  tester_->log().SetListener([this](OperatorLog::Event event, std::string_view piece) {
    // Only Appended events are printed, and a null logStream_ silences the log entirely.
    if (event != OperatorLog::Event::Appended) return;
    std::lock_guard lock(printMutex_);
    if (logStream_ != nullptr) Write(*logStream_, WithoutCarriageReturns(piece));
  });
  if (options.trace) {
    tester_->link().SetTraceObserver([this](ReportDirection direction, const BridgeReport& report) {
      std::lock_guard lock(printMutex_);
      Write(err_, TraceLine(direction, report) + "\n");
    });
  }
  // Runs after the listener is installed, so log text from station start and first show already
  // reaches the stream.
  StartStation(*tester_);
  tester_->OnFirstShow();
  if (simBoard_ != nullptr)
    err_ << "vn4820-cli: using the simulated test board (profile " << options.simulateProfile << ")\n";
}

Session::~Session() {
  if (tester_) {
    // Both callbacks capture this, so they are cleared before any member of the Session is
    // destroyed.
    tester_->log().SetListener({});
    tester_->link().SetTraceObserver({});
  }
}

void Session::Write(std::ostream& stream, const std::string& text) {
  stream << text;
  // Flushing each piece makes log and trace lines appear at once even on a buffered stream.
  stream.flush();
}

void Session::SetLogStream(std::ostream* stream) {
  std::lock_guard lock(printMutex_);
  logStream_ = stream;
}

void Session::PrintLine(const std::string& line) {
  std::lock_guard lock(printMutex_);
  Write(out_, line + "\n");
}

int Session::RefuseInvalid() {
  err_ << "vn4820-cli: " << error_ << "\n";
  return kExitUsage;
}

int Session::Connect() {
  const int found = Discover();
  return found == kExitOk ? ConnectController() : found;
}

int Session::Reconnect() {
  BoardLink& link = tester_->link();
  if (link.linkLost()) link.CloseBoardHandles();
  return Connect();
}

int Session::Discover() {
  Tester& tester = *tester_;
  bool found = false;
  for (int attempt = 0; attempt < kDiscoveryAttempts && !found; ++attempt) {
    found = tester.TryDiscover();
    if (!found) std::this_thread::sleep_for(kTimerPeriod);
  }
  if (!found) {
    err_ << "vn4820-cli: no test board found\n";
    return kExitBoard;
  }
  return kExitOk;
}

int Session::ConnectController() {
  Tester& tester = *tester_;
  for (int attempt = 0; attempt < kConnectionAttempts; ++attempt) {
    tester.RunConnectionStep();
    if (tester.ControllerReady()) return kExitOk;
    if (!tester.link().deviceFound()) break;  // the controller was refused
    std::this_thread::sleep_for(kTimerPeriod);
  }
  err_ << "vn4820-cli: the test board does not answer as expected\n";
  const ObjectTable& table = tester.controller().table();
  // The matrix size is explained only when the controller reported a non-zero X size and a page
  // count other than kExpectedPageCount.
  if (table.matrixXSize() != 0 && table.pageCount() != kExpectedPageCount)
    err_ << "vn4820-cli: the controller reports a " << int(table.matrixXSize()) << " x " << int(table.matrixYSize())
         << " matrix; the tester needs " << kXChannelCount << " x " << kYChannelCount << "\n";
  return kExitBoard;
}

}  // namespace vn::cli
