/*
 * Queues records in memory and writes them from a thread of its own, oldest first, retrying after
 * a pause while the store is held. The station adds records, collects outcomes, and finishes. Loop
 * opens the store lazily and hands each record to WriteFront. A record leaves the queue only with
 * an outcome: either it was written or it was refused.
 */
#include "results/pending_records.h"

namespace vn {

PendingRecords::PendingRecords(std::string folder, ServerQueue queue, std::chrono::milliseconds storeWait,
                               std::chrono::milliseconds pause)
    : folder_(std::move(folder)), queue_(queue), storeWait_(storeWait), pause_(pause), thread_([this] { Loop(); }) {}

// A zero wait: any record still waiting is dropped without an outcome.
PendingRecords::~PendingRecords() { Finish(std::chrono::milliseconds(0)); }

void PendingRecords::Add(FilmRecord record, std::string id) {
  std::lock_guard lock(mutex_);
  waiting_.push_back({std::move(record), std::move(id)});
  changed_.notify_all();
}

bool PendingRecords::empty() {
  std::lock_guard lock(mutex_);
  return waiting_.empty();
}

std::vector<PendingOutcome> PendingRecords::TakeOutcomes() {
  std::lock_guard lock(mutex_);
  return std::exchange(outcomes_, {});
}

std::vector<std::string> PendingRecords::Finish(std::chrono::milliseconds within) {
  std::vector<std::string> left;
  {
    std::unique_lock lock(mutex_);
    // Waits at most within for the writer to drain the queue. Stop is set either way, and the
    // writer exits at its next check.
    changed_.wait_for(lock, within, [&] { return waiting_.empty(); });
    stop_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  for (const Waiting& record : waiting_) left.push_back(record.id);
  waiting_.clear();
  return left;
}

// Writes the oldest waiting record; a record the store refuses for another
// reason than being held is given up and told.
bool PendingRecords::WriteFront(RecordStore& store) {
  Waiting front;
  {
    std::lock_guard lock(mutex_);
    // Copied under the lock so that the write below runs unlocked, and Add is not blocked during a
    // long store wait.
    front = waiting_.front();
  }
  const StoreResult written = store.Add(front.record, front.id, queue_);
  // A held store leaves the record at the front, so order is kept and it is tried again.
  if (written.fault == StoreFault::Busy) return false;
  std::lock_guard lock(mutex_);
  waiting_.pop_front();
  outcomes_.push_back({front.id, written});
  changed_.notify_all();
  return true;
}

void PendingRecords::Loop() {
  std::unique_ptr<RecordStore> store;
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (waiting_.empty()) {
      // The loop keeps the lock while checking and sleeping, and releases it around the store work
      // below.
      changed_.wait(lock, [&] { return stop_ || !waiting_.empty(); });
      continue;
    }
    lock.unlock();
    StoreResult opened;
    if (!store) store = RecordStore::Open(folder_, true, opened, storeWait_);
    // progressed is false only when the store was held; any other failure to open counts as an
    // outcome.
    const bool progressed = store ? WriteFront(*store) : opened.fault != StoreFault::Busy;
    if (!store && progressed) {  // the store cannot be opened at all: the record is not recorded
      std::lock_guard failed(mutex_);
      outcomes_.push_back({waiting_.front().id, opened});
      waiting_.pop_front();
      changed_.notify_all();
    }
    lock.lock();
    // After a held store, the writer rests for pause_ before retrying; Finish's stop cuts the rest
    // short.
    if (!progressed) changed_.wait_for(lock, pause_, [&] { return stop_; });
  }
}

}  // namespace vn
