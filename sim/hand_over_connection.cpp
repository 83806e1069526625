/*
 * Wraps a HidConnection so that writes and reads cross threads. Write queues the report under the
 * mutex, and a writer thread sends it on the inner connection. A reader thread reads in 200 ms
 * slices and queues each report with its ready time for Read to take. The first failure from
 * either thread, or from Interrupt, is stored once. Every later Write returns it, and so does Read
 * once the queued reports are used up. The destructor sets stopping_, interrupts the inner read
 * and joins both threads.
 */
#include "sim/hand_over_connection.h"

#include <algorithm>

namespace vn {

namespace {

// Bounds each inner read, so the reader checks stopping_ at least this often even when no report
// arrives.
constexpr std::chrono::milliseconds kReadSlice{200};

}  // namespace

HandOverConnection::HandOverConnection(std::unique_ptr<HidConnection> inner,
                                       std::function<MonotonicTimePoint()> lastReadyAt,
                                       std::function<void(std::chrono::nanoseconds)> pickup)
    : inner_(std::move(inner)), lastReadyAt_(std::move(lastReadyAt)), pickup_(std::move(pickup)) {
  // The threads start last, after every member they use is initialised.
  writer_ = std::thread([this] { WriterLoop(); });
  reader_ = std::thread([this] { ReaderLoop(); });
}

HandOverConnection::~HandOverConnection() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  inner_->Interrupt();  // ends the reader's read
  writeQueued_.notify_all();
  writer_.join();
  reader_.join();
}

IoResult HandOverConnection::Read(BridgeReport& report, std::chrono::milliseconds timeout) {
  const MonotonicTimePoint start = MonotonicClock::now();
  std::unique_lock lock(mutex_);
  // Wakes for a queued report, a WakeRead or a stored failure, or else after the timeout.
  readHanded_.wait_for(lock, timeout,
                       [this] { return !reads_.empty() || woken_ || failure_.status != IoStatus::Ok; });
  // A pending WakeRead wins over queued reports and is used up by this one call.
  if (woken_) {
    woken_ = false;
    return {IoStatus::TimedOut};
  }
  if (!reads_.empty()) {  // a report handed over before a failure is read first
    const Handed handed = reads_.front();
    reads_.pop_front();
    lock.unlock();
    // Measured from the later of the report's readiness and this call's start, outside the lock.
    // Example: a report ready before Read began and returned 1 ms after it started gives 1 ms.
    if (pickup_) pickup_(MonotonicClock::now() - std::max(handed.readyAt, start));
    report = handed.report;
    return {IoStatus::Ok, 0, handed.length};
  }
  if (failure_.status != IoStatus::Ok) return failure_;
  return {IoStatus::TimedOut};
}

IoResult HandOverConnection::Write(const BridgeReport& report) {
  {
    std::lock_guard lock(mutex_);
    // A stored failure refuses new writes; an accepted write always reports its full size.
    if (failure_.status != IoStatus::Ok) return failure_;
    writes_.push_back(report);
  }
  writeQueued_.notify_one();
  return {IoStatus::Ok, 0, report.size()};
}

void HandOverConnection::WakeRead() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  readHanded_.notify_all();
}

void HandOverConnection::Interrupt() {
  inner_->Interrupt();
  {
    std::lock_guard lock(mutex_);
    // NoteFailure keeps only the first failure, so an earlier real error is not overwritten by
    // Closed.
    NoteFailure({IoStatus::Closed});
  }
  readHanded_.notify_all();
}

void HandOverConnection::NoteFailure(const IoResult& result) {
  if (failure_.status == IoStatus::Ok) failure_ = result;
}

void HandOverConnection::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    writeQueued_.wait(lock, [this] { return stopping_ || !writes_.empty(); });
    // Writes still queued when stopping are dropped.
    if (stopping_) return;
    const BridgeReport report = writes_.front();
    writes_.pop_front();
    // The inner write runs without the lock, so callers of Write and Read are not held up by it.
    lock.unlock();
    const IoResult result = inner_->Write(report);
    lock.lock();
    if (result.status != IoStatus::Ok) {
      NoteFailure(result);
      readHanded_.notify_all();
    }
  }
}

void HandOverConnection::ReaderLoop() {
  for (;;) {
    BridgeReport report{};
    const IoResult result = inner_->Read(report, kReadSlice);
    std::lock_guard lock(mutex_);
    // A report read after stopping began is discarded.
    if (stopping_) return;
    if (result.status == IoStatus::Ok) {
      reads_.push_back({report, result.length, lastReadyAt_()});
      readHanded_.notify_all();
    } else if (result.status != IoStatus::TimedOut) {
      NoteFailure(result);
      readHanded_.notify_all();
      // The reader ends at its first failure that is not a timeout, so no more reports arrive
      // after it.
      return;
    }
  }
}

}  // namespace vn
