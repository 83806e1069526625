// The link's former way of moving reports, kept as a model for measurements:
// every write is handed to a writer thread (the caller goes on at once, as
// with a write left pending), and a reader thread keeps a read outstanding and
// hands every report to the thread that reads. Each answer thus crosses two
// threads, as it did when the link had a writer and a reader thread of its
// own. The simulated board wraps its connections in it on request.
//
// Thread rules: those of HidConnection. The wrapped connection is used by the
// two threads of this object only.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "link/hid_device.h"
#include "platform/clock.h"

namespace vn {

class HandOverConnection : public HidConnection {
 public:
  // lastReadyAt: when the report that the wrapped connection's last Read
  //   returned was there to take (called on the reader thread after that Read).
  // pickup: told, for every report handed over, the time from it being there
  //   to take and this object's Read waiting for it, to that Read returning it.
  HandOverConnection(std::unique_ptr<HidConnection> inner, std::function<MonotonicTimePoint()> lastReadyAt,
                     std::function<void(std::chrono::nanoseconds)> pickup);
  ~HandOverConnection() override;
  HandOverConnection(const HandOverConnection&) = delete;
  HandOverConnection& operator=(const HandOverConnection&) = delete;

  IoResult Read(BridgeReport& report, std::chrono::milliseconds timeout) override;
  // Hands the report to the writer thread; a failure shows in a later call.
  IoResult Write(const BridgeReport& report) override;
  void WakeRead() override;
  void Interrupt() override;

 private:
  struct Handed {
    BridgeReport report{};
    std::size_t length = 0;
    MonotonicTimePoint readyAt{};
  };

  void WriterLoop();
  void ReaderLoop();
  void NoteFailure(const IoResult& result);  // with the lock held

  std::unique_ptr<HidConnection> inner_;
  std::function<MonotonicTimePoint()> lastReadyAt_;
  std::function<void(std::chrono::nanoseconds)> pickup_;

  std::mutex mutex_;
  std::condition_variable writeQueued_;
  std::condition_variable readHanded_;
  std::deque<BridgeReport> writes_;
  std::deque<Handed> reads_;
  IoResult failure_{IoStatus::Ok};  // the first failed write or read; every later call returns it
  bool woken_ = false;
  bool stopping_ = false;

  std::thread writer_;
  std::thread reader_;
};

}  // namespace vn
