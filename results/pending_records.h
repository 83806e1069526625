// Records that wait for their store: a store held by another process (a
// backup tool's long write transaction) longer than a film may wait is
// written from a thread of its own, in the order the films were tested, so
// the operator has the verdict at once and the record is not lost. Each
// record ends written or failed, and the station is told which.
//
// Thread rule: every member is called from the station's thread; the writer
// thread has its own connection to the store.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "results/film_record.h"
#include "results/record_store.h"

namespace vn {

// What became of a record that waited.
struct PendingOutcome {
  std::string id;
  StoreResult result;  // ok: written
};

class PendingRecords {
 public:
  // storeWait: how long one try waits for the store; pause: how long the
  // writer rests after finding the store held, before it tries again.
  PendingRecords(std::string folder, ServerQueue queue, std::chrono::milliseconds storeWait,
                 std::chrono::milliseconds pause);
  ~PendingRecords();
  PendingRecords(const PendingRecords&) = delete;
  PendingRecords& operator=(const PendingRecords&) = delete;

  void Add(FilmRecord record, std::string id);
  bool empty();
  // The records written or failed since the last call, in their order.
  std::vector<PendingOutcome> TakeOutcomes();
  // Waits at most within for every record to be written, then stops the
  // writer; the ids of the records still waiting (not recorded).
  std::vector<std::string> Finish(std::chrono::milliseconds within);

 private:
  struct Waiting {
    FilmRecord record;
    std::string id;
  };
  void Loop();
  bool WriteFront(RecordStore& store);  // false: the store is held, try again later

  const std::string folder_;
  const ServerQueue queue_;
  const std::chrono::milliseconds storeWait_;
  const std::chrono::milliseconds pause_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Waiting> waiting_;
  std::vector<PendingOutcome> outcomes_;
  bool stop_ = false;
  std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace vn
