// The link to the test board: discovery, the board's connection, and the
// exchange of 64-byte reports.
//
// The thread that waits for an answer does the I/O itself: SendReport writes
// the report on the requesting thread, and the waits read the answer there,
// so no answer is handed from one thread to another. The reader thread
// (ReadReportThread) reads only while the requesting thread leaves the board
// alone (pushed messages, late and repeated answers, removal); the one read
// is handed between the two, never two at once.
//
// Thread rules:
// - FindTestBoard, CloseBoardHandles, SendReport, the waits and TakeAnswer
//   are called on the user-interface thread only (the requesting thread).
// - The flags are atomics, readable from any thread. The message handler and
//   the trace observer run on whichever thread holds the read (the reader
//   thread or the requesting thread) and must not block.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "link/bridge_report.h"
#include "link/hid_device.h"
#include "platform/clock.h"
#include "platform/operator_log.h"

namespace vn {

struct LinkTiming {
  std::chrono::milliseconds answerTimeout{1000};
};

enum class ReportDirection { Out, In };

class BoardLink {
 public:
  using MessageHandler = std::function<void(const BridgeReport& report)>;
  using TraceObserver = std::function<void(ReportDirection direction, const BridgeReport& report)>;

  BoardLink(HidBackend& backend, OperatorLog& log, LinkTiming timing = {});
  ~BoardLink();
  BoardLink(const BoardLink&) = delete;
  BoardLink& operator=(const BoardLink&) = delete;

  // --- discovery ---------------------------------------------------------
  // One discovery pass: opens the first interface that is the board's bridge.
  bool FindTestBoard();
  // Stops the outstanding read, closes the board and clears deviceFound.
  void CloseBoardHandles();
  bool deviceFound() const { return deviceFound_.load(); }
  bool connectionOpen() const;
  std::string devicePath() const;
  HidBackend& backend() { return backend_; }

  // --- exchange ----------------------------------------------------------
  // Builds and writes one output report. False when there is no board, no
  // open connection, a write is still in progress, or the write failed
  // (logged with its error number). Input that arrived before the request
  // (a repeated or late answer, a pushed message) is handled first and is
  // never taken as its answer; sending also discards any answer left from an
  // earlier request.
  bool SendReport(std::uint8_t reportId, std::uint8_t command, std::uint8_t writeCount,
                  std::uint8_t readCount, std::uint16_t address, std::span<const std::uint8_t> data = {});

  // Bounded waits. Each returns false when the answer deadline passes or the
  // board is lost; an expired wait logs "测试板无应答" once until the board
  // answers again. Waiting for an answer reads the board on this thread.
  bool WaitWriteIdle();
  bool WaitReadReady();
  bool WaitWriteAck();

  // A copy of the last answer with read data; clears readReady and writeAck.
  BridgeReport TakeAnswer();
  void ClearWriteAck() { writeAck_.store(false); }
  // The run reset: clears readReady and writeAck.
  void ClearAnswerFlags();

  bool writeBusy() const { return writeBusy_.load(); }
  bool readReady() const { return readReady_.load(); }
  bool writeAck() const { return writeAck_.load(); }
  // Set when a read or write found the board gone; cleared by discovery.
  bool linkLost() const { return linkLost_.load(); }

  void SetMessageHandler(MessageHandler handler);
  void SetTraceObserver(TraceObserver observer);
  void SetTiming(LinkTiming timing);
  LinkTiming timing() const;

  // Answers that came when the current request already had one and differ
  // from the answer it was given. When this count moves during an operation,
  // an answer may have been taken for the wrong request, so the operation's
  // data cannot be trusted.
  std::uint64_t strayAnswers() const { return strayAnswers_.load(); }
  // Extra answers byte for byte equal to the last answer given (the board
  // repeating itself): whichever of the two a request took, it took these
  // bytes, so they are discarded without doubt about the data.
  std::uint64_t repeatedAnswers() const { return repeatedAnswers_.load(); }

  // Counts for tests and benchmarks.
  std::uint64_t writesCompleted() const { return writesCompleted_.load(); }

  // How long the requesting thread must have left the board alone before the
  // reader thread takes the read: longer than the pauses inside a film, so a
  // running film never hands the read back and forth.
  static constexpr std::chrono::milliseconds kReaderTakeOver{50};

 private:
  enum class Flag { WriteIdle, ReadReady, WriteAck };

  void ReaderLoop();
  bool ReaderMayRead(MonotonicTimePoint now) const;
  std::shared_ptr<HidConnection> TakeReadForRequester(std::unique_lock<std::mutex>& lock);
  void ReleaseReadFromRequester();
  void DrainQueuedInput(HidConnection& connection, bool wokeReader);
  bool ReadUntil(Flag flag, MonotonicTimePoint deadline);
  bool HandleReadResult(const IoResult& result, const BridgeReport& report);
  void HandleInputReport(const BridgeReport& report);
  void RaiseFlags(const BridgeReport& answer);
  bool WaitFor(Flag flag);
  bool FlagSet(Flag flag) const;
  void NoteNoAnswer();
  void MarkLinkLost();

  HidBackend& backend_;
  OperatorLog& log_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  LinkTiming timing_;
  std::shared_ptr<HidConnection> connection_;
  std::string devicePath_;
  bool stopping_ = false;
  bool readerWake_ = false;     // discovery opened a board: the reader may read
  bool readerInRead_ = false;   // the reader thread holds the read
  bool requesterActive_ = false;  // the requesting thread holds the read (sending or waiting)
  MonotonicTimePoint requesterSeen_{};  // when the requesting thread last took or gave back the read
  std::uint64_t requestGeneration_ = 0;   // requests written so far
  std::uint64_t answeredGeneration_ = 0;  // the last request that got its answer
  BridgeReport answer_{};     // the last answer with read data
  BridgeReport lastGiven_{};  // the last answer paired with a request, whatever its code
  MessageHandler messageHandler_;
  TraceObserver traceObserver_;

  std::atomic<bool> deviceFound_{false};
  std::atomic<bool> writeBusy_{false};
  std::atomic<bool> readReady_{false};
  std::atomic<bool> writeAck_{false};
  std::atomic<bool> linkLost_{false};
  std::atomic<bool> noAnswerLogged_{false};
  std::atomic<std::uint64_t> writesCompleted_{0};
  std::atomic<std::uint64_t> strayAnswers_{0};
  std::atomic<std::uint64_t> repeatedAnswers_{0};

  std::thread reader_;  // ReadReportThread
};

}  // namespace vn
