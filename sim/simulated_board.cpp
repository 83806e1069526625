/*
 * Simulates the HID bridge board for tests. SimulatedBoard and each SimConnection share one Core
 * through a shared_ptr, and Core's fields are changed under Core::mutex. A connection's Write runs
 * Transact, which applies any planned fault, turns the request into a memory transfer on the
 * SimController and queues the answer with a modelled ready time. Read takes queued reports in
 * order once their time has come, sleeping on inputChanged and spinning just before an arrival.
 * Unplugging bumps plugGeneration, which ends every connection opened before it, and counters of
 * lateness, spinning and waiting readers let tests measure delivery and wait for input to drain.
 */
#include "sim/simulated_board.h"

#include <algorithm>
#include <condition_variable>
#include <optional>
#include <deque>
#include <random>

#include "platform/clock.h"
#include "sim/hand_over_connection.h"

namespace vn {

namespace {

using std::chrono::nanoseconds;

// How early before a modelled arrival a waiting read stops sleeping and spins:
// a timed sleep wakes tens of microseconds late, and the board must make its
// reports readable when the model says, not when a sleeping thread gets round
// to it. The window follows the sleeps' measured overshoot (mean plus four
// deviations, as a round-trip estimator does), within these bounds.
constexpr nanoseconds kMinSpin = std::chrono::microseconds(10);
constexpr nanoseconds kMaxSpin = std::chrono::microseconds(300);
constexpr nanoseconds kFirstOvershootGuess = std::chrono::microseconds(60);
// A pause of the machine says nothing about a sleep's usual overshoot.
constexpr nanoseconds kOvershootClip = std::chrono::microseconds(1000);

// Smoothed estimate of sleep overshoot. Before any sample, Get returns the 60 µs guess, since the
// deviation starts at zero.
class SpinWindow {
 public:
  nanoseconds Get() const { return std::clamp(mean_ + 4 * deviation_, kMinSpin, kMaxSpin); }
  // Example from the start: an overshoot of 100 µs gives error 40, deviation 0 + 40/4 = 10 and
  // mean 60 + 40/8 = 65, so Get returns 65 + 4·10 = 105 µs.
  void NoteOvershoot(nanoseconds overshoot) {
    const nanoseconds sample = std::clamp(overshoot, nanoseconds(0), kOvershootClip);
    // The error is measured against the old mean, so the deviation must be updated before the
    // mean.
    const nanoseconds error = sample > mean_ ? sample - mean_ : mean_ - sample;
    deviation_ += (error - deviation_) / 4;
    mean_ += (sample - mean_) / 8;
  }

 private:
  nanoseconds mean_ = kFirstOvershootGuess;
  nanoseconds deviation_{0};
};

}  // namespace

// One queued input report; reads may take it from readyAt on.
struct PendingInput {
  BridgeReport bytes{};
  std::size_t length = kReportSize;
  MonotonicTimePoint readyAt{};
};

// Held through a shared_ptr, so a connection that outlives the board still has valid state and
// sees itself unplugged.
struct SimulatedBoard::Core {
  std::mutex mutex;
  std::condition_variable inputChanged;
  std::condition_variable quietChanged;  // a reader started waiting, or the queue was emptied
  std::unique_ptr<SimController> controller;
  SimBoardIdentity identity;
  bool plugged = true;
  std::uint64_t plugGeneration = 0;  // bumped on every unplug
  std::deque<PendingInput> input;
  FaultPlan faults;
  // Seed 1 until SetFaultPlan reseeds it. Random faults and garbage bytes both draw from it.
  std::mt19937 random{1};
  std::uint64_t transactions = 0;
  bool recording = false;
  std::vector<RecordedReport> recorded;
  std::chrono::nanoseconds lateness{0};  // how much later than modelled the answers were read
  std::chrono::nanoseconds spun{0};      // spent spinning before modelled arrivals
  std::uint64_t delivered = 0;
  int openConnections = 0;
  int readersWaiting = 0;  // reads blocked with nothing ready to take
  SpinWindow spin;
  bool threadHandOver = false;
  std::function<void(std::chrono::nanoseconds)> pickupObserver;

  // Both callers hold the mutex, so the observer runs under the board's lock.
  void NotePickup(std::chrono::nanoseconds pickup) const {
    if (pickupObserver) pickupObserver(pickup);
  }

  // With no connection open nothing can be read, and the next one starts empty.
  bool Quiet() const { return openConnections == 0 || (input.empty() && readersWaiting > 0); }

  void Record(bool outgoing, const BridgeReport& bytes, std::size_t length,
              MonotonicTimePoint at = MonotonicClock::now()) {
    // While recording is off, reports are not kept at all.
    if (recording) recorded.push_back({outgoing, bytes, length, at});
  }

  void Deliver(const BridgeReport& bytes, std::size_t length, MonotonicTimePoint readyAt) {
    input.push_back({bytes, length, readyAt});
    inputChanged.notify_all();
  }

  // Bumping the generation ends connections opened before, even after Plug sets plugged again.
  // Both condition variables are notified so blocked reads and WaitUntilQuiet re-check.
  void UnplugLocked() {
    plugged = false;
    ++plugGeneration;
    input.clear();
    inputChanged.notify_all();
    quietChanged.notify_all();
  }

  // A fault planned for this exact transaction index wins over random faults. The generator is
  // drawn only when a rate and kinds are set, so the random sequence depends on that.
  std::optional<SimFault> FaultFor(std::uint64_t index) {
    const auto it = faults.at.find(index);
    if (it != faults.at.end()) return it->second;
    if (faults.randomRate > 0 && !faults.randomKinds.empty()) {
      std::uniform_real_distribution<double> chance(0.0, 1.0);
      if (chance(random) < faults.randomRate) {
        std::uniform_int_distribution<std::size_t> pick(0, faults.randomKinds.size() - 1);
        return faults.randomKinds[pick(random)];
      }
    }
    return std::nullopt;
  }

  // Byte 0 of every answer is 1. A request that is not a memory transfer, or has refused counts,
  // never reaches the controller.
  BridgeReport Answer(const BridgeReport& request) {
    BridgeReport answer{};
    answer[0] = 1;
    if (request[0] != kOutputReportId || request[1] != kMemoryTransferCommand) {
      answer[1] = 0x05;  // unknown command
      return answer;
    }
    const std::uint8_t writeCount = request[2];
    const std::uint8_t readCount = request[3];
    // The address is sent low byte first in bytes 4 and 5.
    const std::uint16_t address = static_cast<std::uint16_t>(request[4] | (request[5] << 8));
    // writeCount includes the two address bytes, so 2 means a pure read. Example: writeCount 4
    // writes request[6] and request[7].
    if (writeCount < 2 || writeCount > kMaxWriteCount || readCount > kMaxReadCount) {
      answer[1] = 0x06;  // the bridge refuses the counts
      return answer;
    }
    // The span is clamped to the bytes the report actually holds after offset 6.
    if (writeCount > 2) controller->Write(address, std::span(request).subspan(6, std::min<std::size_t>(writeCount - 2u, request.size() - 6)));
    if (readCount == 0) {
      answer[1] = answer_code::kAcknowledge;
      return answer;
    }
    // The write, if any, happens before the read, so a command written and read in one transfer
    // sees its handler's effect.
    const std::vector<std::uint8_t> data = controller->Read(address, readCount);
    answer[1] = answer_code::kReadData;
    std::copy(data.begin(), data.end(), answer.begin() + kAnswerDataOffset);
    return answer;
  }

  void DeliverPushedMessages(MonotonicTimePoint readyAt) {
    // Pushed messages share the answer's ready time but queue behind it. They are delivered even
    // when the answer is dropped.
    for (const std::vector<std::uint8_t>& message : controller->TakePushedMessages()) {
      BridgeReport report{};
      report[0] = 1;
      report[1] = answer_code::kForwardedMessage;
      report[2] = 0;
      // Controller messages longer than the report, less the three header bytes, are truncated.
      for (std::size_t i = 0; i < message.size() && 3 + i < report.size(); ++i) report[3 + i] = message[i];
      Record(false, report, kReportSize, readyAt);
      Deliver(report, kReportSize, readyAt);
    }
  }

  // Carries out one output report. Returns the write's own outcome.
  IoResult Transact(const BridgeReport& request) {
    // Every transaction gets an index, faulted or not, so FaultPlan indexes count all output
    // reports from 0.
    const std::uint64_t index = transactions++;
    Record(true, request, kReportSize);
    const std::optional<SimFault> fault = FaultFor(index);
    // Remove and WriteFailure act before Answer, so the controller never sees these requests.
    if (fault == SimFault::Remove) {
      UnplugLocked();
      return {IoStatus::Closed};
    }
    if (fault == SimFault::WriteFailure) return {IoStatus::Failed, 5};

    BridgeReport answer = Answer(request);
    std::size_t length = kReportSize;
    auto readyAt = MonotonicClock::now() + faults.answerLatency;
    int copies = 1;
    if (fault) switch (*fault) {
      case SimFault::DropAnswer: copies = 0; break;
      // Reads take only the front report, so a late answer also holds back everything queued after
      // it.
      case SimFault::LateAnswer: readyAt += faults.lateBy; break;
      case SimFault::ErrorAnswer: answer[1] = 0x05; break;
      case SimFault::GarbageReport:
        for (auto& b : answer) b = static_cast<std::uint8_t>(random());
        // Report ids 1 and 2 are avoided, so the garbage never looks like a valid report.
        if (answer[0] == 1 || answer[0] == 2) answer[0] = 0x7E;
        break;
      case SimFault::ShortReport: length = 10; break;
      case SimFault::WrongReportId: answer[0] = 3; break;
      case SimFault::DuplicateAnswer: copies = 2; break;
      default: break;
    }
    for (int i = 0; i < copies; ++i) {
      Record(false, answer, length, readyAt);
      Deliver(answer, length, readyAt);
    }
    DeliverPushedMessages(readyAt);
    // The write reports success whatever fault was applied to the answer.
    return {IoStatus::Ok, 0, kReportSize};
  }
};

namespace {

class SimConnection : public HidConnection {
 public:
  // reportsPickup: this connection's Read is the link's own (not wrapped).
  SimConnection(std::shared_ptr<SimulatedBoard::Core> core, std::uint64_t generation, bool reportsPickup)
      : core_(std::move(core)), generation_(generation), reportsPickup_(reportsPickup) {
    ++core_->openConnections;  // constructed under the core's lock by Open
  }
  // Notifying lets WaitUntilQuiet see the board become quiet when the last connection closes.
  ~SimConnection() override {
    std::lock_guard lock(core_->mutex);
    --core_->openConnections;
    core_->quietChanged.notify_all();
  }

  // Returns Closed once unplugged or interrupted. A WakeRead turns the next pass into one
  // TimedOut.
  IoResult Read(BridgeReport& report, std::chrono::milliseconds timeout) override {
    std::unique_lock lock(core_->mutex);
    const MonotonicTimePoint start = MonotonicClock::now();
    const auto deadline = start + timeout;
    for (;;) {
      if (Gone()) return {IoStatus::Closed};
      if (woken_) {
        woken_ = false;
        return {IoStatus::TimedOut};
      }
      const auto now = MonotonicClock::now();
      // Only the front report is examined, so reports are taken strictly in queue order.
      if (!core_->input.empty() && core_->input.front().readyAt <= now) return Take(report, start, now);
      if (now >= deadline) return {IoStatus::TimedOut};
      std::optional<MonotonicTimePoint> arrival;
      // An arrival after the deadline is ignored, and the read then sleeps to its deadline.
      if (!core_->input.empty() && core_->input.front().readyAt < deadline) arrival = core_->input.front().readyAt;
      const nanoseconds spin = core_->spin.Get();
      // Within the spin window the lock is released and the thread busy-waits, so writes and other
      // reads proceed meanwhile.
      if (arrival && *arrival - now <= spin) {
        lock.unlock();
        while (MonotonicClock::now() < *arrival) {
        }
        lock.lock();
        // Spinning time counts from this pass's now to the end of the spin.
        core_->spun += MonotonicClock::now() - now;
        continue;
      }
      // Sleeping stops one spin window before the arrival, leaving the rest for the spin on the
      // next pass.
      const MonotonicTimePoint wakeAt = arrival ? *arrival - spin : deadline;
      // Counting as waiting lets Quiet treat an empty queue as drained only while a reader has
      // come back for more.
      ++core_->readersWaiting;
      core_->quietChanged.notify_all();
      const bool slept = core_->inputChanged.wait_until(lock, wakeAt) == std::cv_status::timeout;
      --core_->readersWaiting;
      // Only timed-out sleeps aimed at an arrival feed the estimator. Wakes by notification or
      // deadline say nothing about overshoot.
      if (slept && arrival) core_->spin.NoteOvershoot(MonotonicClock::now() - wakeAt);
    }
  }

  // Runs under the lock, so transactions from all connections are serialised.
  IoResult Write(const BridgeReport& report) override {
    std::lock_guard lock(core_->mutex);
    if (Gone()) return {IoStatus::Closed};
    return core_->Transact(report);
  }

  // Unlike Interrupt, the flag is cleared by the Read it wakes, and the connection stays usable.
  void WakeRead() override {
    std::lock_guard lock(core_->mutex);
    woken_ = true;
    core_->inputChanged.notify_all();
  }

  // Permanent: every later Read and Write returns Closed.
  void Interrupt() override {
    std::lock_guard lock(core_->mutex);
    interrupted_ = true;
    core_->inputChanged.notify_all();
  }

  // When the report the last Read returned was there for that Read to take
  // (readable, and the Read called); read on the thread that called Read.
  MonotonicTimePoint lastReadyAt() const { return lastReadyAt_; }

 private:
  // A generation mismatch catches an unplug followed by a plug made while this connection was
  // open.
  bool Gone() const { return interrupted_ || !core_->plugged || core_->plugGeneration != generation_; }

  // A report that was readable before the Read began counts from the Read's
  // start: until then nobody asked for it.
  IoResult Take(BridgeReport& report, MonotonicTimePoint readStart, MonotonicTimePoint now) {
    const PendingInput item = core_->input.front();
    core_->input.pop_front();
    // Example: ready at 10 ms, read started at 12 ms, taken at 12.01 ms gives lateness 0.01 ms,
    // not 2.01 ms.
    const MonotonicTimePoint due = std::max(item.readyAt, readStart);
    core_->lateness += now - due;
    ++core_->delivered;
    lastReadyAt_ = due;
    // When wrapped, the hand-over connection reports pickup instead, through the callback set up
    // in Open.
    if (reportsPickup_) core_->NotePickup(now - due);
    report = item.bytes;
    return {IoStatus::Ok, 0, item.length};
  }

  std::shared_ptr<SimulatedBoard::Core> core_;
  std::uint64_t generation_;
  bool reportsPickup_;
  bool interrupted_ = false;  // guarded by the core's mutex
  bool woken_ = false;        // guarded by the core's mutex
  MonotonicTimePoint lastReadyAt_{};
};

}  // namespace

SimulatedBoard::SimulatedBoard(std::unique_ptr<SimController> controller, SimBoardIdentity identity)
    : core_(std::make_shared<Core>()) {
  // A null controller is replaced by a plain SimController.
  core_->controller = controller ? std::move(controller) : std::make_unique<SimController>();
  core_->identity = std::move(identity);
}

// Open connections keep Core alive and see themselves unplugged after the board is gone.
SimulatedBoard::~SimulatedBoard() {
  std::lock_guard lock(core_->mutex);
  core_->UnplugLocked();
}

std::vector<HidDeviceInfo> SimulatedBoard::Enumerate() {
  std::lock_guard lock(core_->mutex);
  std::vector<HidDeviceInfo> devices;
  // This entry is listed whether or not the board is plugged.
  devices.push_back({"/dev/hidraw-sim0", 0x046D, 0xC31C, 0x6400, 0});  // a keyboard
  if (core_->plugged) {
    const SimBoardIdentity& id = core_->identity;
    devices.push_back({id.bridgePath + "-if0", id.vendorId, id.productId, id.releaseNumber, 0});
    devices.push_back({id.bridgePath, id.vendorId, id.productId, id.releaseNumber, 1});
  }
  return devices;
}

std::unique_ptr<HidConnection> SimulatedBoard::Open(const std::string& path) {
  std::lock_guard lock(core_->mutex);
  // Only the interface-1 bridge path opens; the interface-0 path gets nullptr.
  if (!core_->plugged || path != core_->identity.bridgePath) return nullptr;
  // Clearing discards reports left from an earlier connection, including late answers still
  // queued.
  core_->input.clear();  // a new connection starts with an empty input buffer
  // Constructed while holding the lock, which the SimConnection constructor relies on to count
  // itself.
  if (!core_->threadHandOver) return std::make_unique<SimConnection>(core_, core_->plugGeneration, true);
  auto inner = std::make_unique<SimConnection>(core_, core_->plugGeneration, false);
  // The raw pointer stays valid as long as the wrapper that owns inner exists.
  SimConnection* raw = inner.get();
  std::weak_ptr<Core> core = core_;
  return std::make_unique<HandOverConnection>(
      std::move(inner), [raw] { return raw->lastReadyAt(); },
      [core](std::chrono::nanoseconds pickup) {
        // The weak_ptr skips reporting once every owner of Core is gone.
        if (const auto shared = core.lock()) {
          std::lock_guard lock(shared->mutex);
          shared->NotePickup(pickup);
        }
      });
}

void SimulatedBoard::SetThreadHandOver(bool on) {
  std::lock_guard lock(core_->mutex);
  core_->threadHandOver = on;
}

void SimulatedBoard::SetPickupObserver(std::function<void(std::chrono::nanoseconds)> observer) {
  std::lock_guard lock(core_->mutex);
  core_->pickupObserver = std::move(observer);
}

void SimulatedBoard::WithController(const std::function<void(SimController&)>& f) {
  std::lock_guard lock(core_->mutex);
  f(*core_->controller);
}

void SimulatedBoard::Unplug() {
  std::lock_guard lock(core_->mutex);
  core_->UnplugLocked();
}

// An empty path keeps the previous one. plugGeneration is untouched, so connections ended by
// Unplug stay ended.
void SimulatedBoard::Plug(const std::string& bridgePath) {
  std::lock_guard lock(core_->mutex);
  if (!bridgePath.empty()) core_->identity.bridgePath = bridgePath;
  core_->plugged = true;
}

bool SimulatedBoard::plugged() const {
  std::lock_guard lock(core_->mutex);
  return core_->plugged;
}

std::string SimulatedBoard::bridgePath() const {
  std::lock_guard lock(core_->mutex);
  return core_->identity.bridgePath;
}

void SimulatedBoard::SetFaultPlan(FaultPlan plan) {
  std::lock_guard lock(core_->mutex);
  // Reseeding on every call makes a plan's random faults repeat for the same seed.
  core_->random.seed(plan.randomSeed);
  core_->faults = std::move(plan);
}

FaultPlan SimulatedBoard::faultPlan() const {
  std::lock_guard lock(core_->mutex);
  return core_->faults;
}

void SimulatedBoard::SetRecording(bool on) {
  std::lock_guard lock(core_->mutex);
  core_->recording = on;
}

std::vector<RecordedReport> SimulatedBoard::Recorded() const {
  std::lock_guard lock(core_->mutex);
  return core_->recorded;
}

void SimulatedBoard::ClearRecording() {
  std::lock_guard lock(core_->mutex);
  core_->recorded.clear();
}

SimulatedBoard::Delivery SimulatedBoard::delivery() const {
  std::lock_guard lock(core_->mutex);
  return {core_->lateness, core_->spun, core_->delivered};
}

bool SimulatedBoard::WaitUntilQuiet(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(core_->mutex);
  // The predicate is re-checked on every quietChanged notification and once at the start.
  return core_->quietChanged.wait_for(lock, timeout, [this] { return core_->Quiet(); });
}

std::uint64_t SimulatedBoard::transactions() const {
  std::lock_guard lock(core_->mutex);
  return core_->transactions;
}

void SimulatedBoard::PushControllerMessage(const std::vector<std::uint8_t>& message) {
  std::lock_guard lock(core_->mutex);
  BridgeReport report{};
  report[0] = 1;
  report[1] = answer_code::kForwardedMessage;
  // Byte 2 stays 0 from value-initialisation, and the report is readable at once.
  for (std::size_t i = 0; i < message.size() && 3 + i < report.size(); ++i) report[3 + i] = message[i];
  core_->Record(false, report, kReportSize);
  core_->Deliver(report, kReportSize, MonotonicClock::now());
}

void SimulatedBoard::PushInputReport(const BridgeReport& report, std::size_t length) {
  std::lock_guard lock(core_->mutex);
  // The given length is recorded and delivered as is, so short reports can be injected.
  core_->Record(false, report, length);
  core_->Deliver(report, length, MonotonicClock::now());
}

}  // namespace vn
