#include "link/board_link.h"

#include <algorithm>

#include "link/board_identity.h"
#include "platform/format.h"

namespace vn {

namespace {

// How long the reader thread's read may block before it looks at its state again.
constexpr std::chrono::milliseconds kReadSlice{200};
// Input drained before a request at most: a board that floods reports must
// not hold the request for ever (the kernel keeps 64 reports per node).
constexpr int kMaxDrainedReports = 256;

// Time left until the deadline for a read, rounded up to whole milliseconds
// so that a read never returns early and spins just before the deadline.
std::chrono::milliseconds Remaining(MonotonicTimePoint deadline) {
  const auto left = deadline - MonotonicClock::now();
  if (left <= left.zero()) return std::chrono::milliseconds(0);
  return std::chrono::ceil<std::chrono::milliseconds>(left);
}

}  // namespace

BoardLink::BoardLink(HidBackend& backend, OperatorLog& log, LinkTiming timing)
    : backend_(backend), log_(log), timing_(timing) {
  reader_ = std::thread([this] { ReaderLoop(); });
}

BoardLink::~BoardLink() {
  CloseBoardHandles();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  reader_.join();
}

// --- discovery -------------------------------------------------------------

bool BoardLink::FindTestBoard() {
  if (connectionOpen()) CloseBoardHandles();
  deviceFound_.store(false);
  for (const HidDeviceInfo& info : backend_.Enumerate()) {
    // Only the board's own path is remembered: hot-plug of another device
    // (a keyboard) must never read as the board leaving or coming back.
    if (!IsBoardBridge(info)) continue;
    {
      std::lock_guard lock(mutex_);
      devicePath_ = info.path;
    }

    deviceFound_.store(true);
    std::shared_ptr<HidConnection> connection = backend_.Open(info.path);
    if (!connection) {
      log_.Append("读访问打开设备失败", Stamp::Yes);
      log_.Append("写访问打开设备失败", Stamp::Yes);
    }
    {
      std::lock_guard lock(mutex_);
      connection_ = std::move(connection);
      readerWake_ = true;
      writeBusy_.store(false);
      linkLost_.store(false);
      noAnswerLogged_.store(false);
    }
    changed_.notify_all();
    return true;
  }
  return false;
}

void BoardLink::CloseBoardHandles() {
  std::shared_ptr<HidConnection> connection;
  {
    std::unique_lock lock(mutex_);
    deviceFound_.store(false);
    readerWake_ = false;
    connection = std::move(connection_);
    if (connection) connection->Interrupt();
    // The reader lets go of the connection before it is closed. The requesting
    // thread is this one, so it holds nothing now.
    changed_.notify_all();
    changed_.wait(lock, [this] { return !readerInRead_; });
    writeBusy_.store(false);
  }
  changed_.notify_all();
  connection.reset();  // closes the device on this thread
}

bool BoardLink::connectionOpen() const {
  std::lock_guard lock(mutex_);
  return connection_ != nullptr;
}

std::string BoardLink::devicePath() const {
  std::lock_guard lock(mutex_);
  return devicePath_;
}

// --- the read, handed between the two threads ---------------------------------

bool BoardLink::ReaderMayRead(MonotonicTimePoint now) const {
  return readerWake_ && deviceFound_.load() && !requesterActive_ && now - requesterSeen_ >= kReaderTakeOver;
}

// Called with the lock held. The reader thread, when it is reading, is woken
// and waited for; what it read meanwhile arrived before the request.
std::shared_ptr<HidConnection> BoardLink::TakeReadForRequester(std::unique_lock<std::mutex>& lock) {
  requesterActive_ = true;
  requesterSeen_ = MonotonicClock::now();
  if (readerInRead_) {
    if (connection_) connection_->WakeRead();
    // Bounded: a read returns at the latest after its slice.
    changed_.wait(lock, [this] { return !readerInRead_; });
  }
  return connection_;
}

void BoardLink::ReleaseReadFromRequester() {
  std::lock_guard lock(mutex_);
  requesterActive_ = false;
  requesterSeen_ = MonotonicClock::now();
}

// False when the board is gone.
bool BoardLink::HandleReadResult(const IoResult& result, const BridgeReport& report) {
  if (result.status == IoStatus::Ok) {
    if (result.length == kReportSize && IsAcceptedInputReportId(report[0])) HandleInputReport(report);
    return true;
  }
  if (result.status == IoStatus::TimedOut) return true;
  if (deviceFound_.load()) MarkLinkLost();
  return false;
}

// --- sending -----------------------------------------------------------------

bool BoardLink::SendReport(std::uint8_t reportId, std::uint8_t command, std::uint8_t writeCount,
                           std::uint8_t readCount, std::uint16_t address, std::span<const std::uint8_t> data) {
  if (!deviceFound_.load()) {
    log_.Append("设备未找到", Stamp::Yes);
    return false;
  }
  if (linkLost_.load()) return false;  // nothing reaches a board that is gone
  const BridgeReport report = BuildOutputReport(reportId, command, writeCount, readCount, address, data);
  std::unique_lock lock(mutex_);
  if (!connection_) {
    lock.unlock();
    log_.Append("无效的写报告句柄，可能是打开设备时失败", Stamp::Yes);
    return false;
  }
  if (writeBusy_.load()) return false;
  const bool wokeReader = readerInRead_;
  const std::shared_ptr<HidConnection> connection = TakeReadForRequester(lock);
  lock.unlock();
  DrainQueuedInput(*connection, wokeReader);

  lock.lock();
  readReady_.store(false);
  writeAck_.store(false);
  writeBusy_.store(true);
  ++requestGeneration_;
  const TraceObserver trace = traceObserver_;
  lock.unlock();
  if (trace) trace(ReportDirection::Out, report);
  const IoResult result = connection->Write(report);

  lock.lock();
  writeBusy_.store(false);
  writesCompleted_.fetch_add(1);
  if (result.status != IoStatus::Ok && deviceFound_.load()) linkLost_.store(true);
  lock.unlock();
  ReleaseReadFromRequester();
  if (result.status == IoStatus::Failed) {
    log_.Append("发送失败，错误代码：" + FormatPadded(result.errorCode, 10), Stamp::Yes);
    if (result.errorCode == 1) log_.Append("该设备不支持WriteFile函数。");
  }
  return result.status == IoStatus::Ok;
}

// Everything already readable arrived before the request is written, so none
// of it is the request's answer: it is handled now (messages delivered,
// errors logged, answers paired with the request before or counted).
void BoardLink::DrainQueuedInput(HidConnection& connection, bool wokeReader) {
  int wakesLeft = wokeReader ? 1 : 0;  // a wake the reader's read did not use ends one read here
  for (int i = 0; i < kMaxDrainedReports; ++i) {
    BridgeReport report{};
    const IoResult result = connection.Read(report, std::chrono::milliseconds(0));
    if (result.status == IoStatus::TimedOut && wakesLeft-- <= 0) return;
    if (!HandleReadResult(result, report)) return;
  }
}

// --- reading -----------------------------------------------------------------

void BoardLink::ReaderLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    const MonotonicTimePoint now = MonotonicClock::now();
    if (!ReaderMayRead(now)) {
      // While a board is open, look again when the requesting thread may have gone quiet.
      if (readerWake_ && deviceFound_.load())
        changed_.wait_until(lock, std::max(now, requesterSeen_) + kReaderTakeOver);
      else
        changed_.wait(lock);
      continue;
    }
    std::shared_ptr<HidConnection> connection = connection_;
    if (!connection) {
      readerWake_ = false;  // wait for the next discovery
      lock.unlock();
      log_.Append("无效的读报告句柄，可能是打开设备时失败");
      lock.lock();
      continue;
    }
    readerInRead_ = true;
    lock.unlock();

    BridgeReport report{};
    const IoResult result = connection->Read(report, kReadSlice);
    connection.reset();
    const bool boardThere = HandleReadResult(result, report);

    lock.lock();
    readerInRead_ = false;
    if (!boardThere) readerWake_ = false;  // idle until discovery opens a board again
    changed_.notify_all();
  }
}

void BoardLink::HandleInputReport(const BridgeReport& report) {
  TraceObserver trace;
  MessageHandler handler;
  {
    std::lock_guard lock(mutex_);
    trace = traceObserver_;
    handler = messageHandler_;
  }
  if (trace) trace(ReportDirection::In, report);

  switch (report[1]) {
    case answer_code::kReadData:
    case answer_code::kAcknowledge:
      RaiseFlags(report);
      return;
    case answer_code::kIgnored:
      return;
    case answer_code::kForwardedMessage:
      if (report[2] == 0 && handler) handler(report);
      return;
    default:
      log_.Append("命令出错=");
      log_.Append(HexDump(report));
      return;
  }
}

void BoardLink::RaiseFlags(const BridgeReport& answer) {
  std::lock_guard lock(mutex_);
  // One answer per request. An answer beyond that is either the board
  // repeating the answer already given (harmless) or out of step: a late
  // answer whose place was taken, so a request may hold the wrong data.
  if (answeredGeneration_ == requestGeneration_) {
    if (answer == lastGiven_)
      repeatedAnswers_.fetch_add(1);
    else
      strayAnswers_.fetch_add(1);
    return;
  }
  answeredGeneration_ = requestGeneration_;
  lastGiven_ = answer;
  if (answer[1] == answer_code::kReadData) {
    answer_ = answer;
    readReady_.store(true);
  }
  writeAck_.store(true);
  noAnswerLogged_.store(false);
}

void BoardLink::MarkLinkLost() {
  {
    std::lock_guard lock(mutex_);
    linkLost_.store(true);
  }
  changed_.notify_all();
}

// --- waiting -----------------------------------------------------------------

bool BoardLink::FlagSet(Flag flag) const {
  switch (flag) {
    case Flag::WriteIdle:
      return !writeBusy_.load();
    case Flag::ReadReady:
      return readReady_.load();
    case Flag::WriteAck:
      return writeAck_.load();
  }
  return false;
}

// Reads on this thread until the flag is raised, the deadline passes or the
// board is lost.
bool BoardLink::ReadUntil(Flag flag, MonotonicTimePoint deadline) {
  std::unique_lock lock(mutex_);
  if (!connection_) return false;
  const std::shared_ptr<HidConnection> connection = TakeReadForRequester(lock);
  lock.unlock();
  while (!FlagSet(flag) && !linkLost_.load()) {
    const std::chrono::milliseconds timeout = Remaining(deadline);
    if (timeout.count() == 0) break;
    BridgeReport report{};
    if (!HandleReadResult(connection->Read(report, timeout), report)) break;
  }
  ReleaseReadFromRequester();
  return FlagSet(flag);
}

bool BoardLink::WaitFor(Flag flag) {
  if (FlagSet(flag)) return true;
  const MonotonicTimePoint deadline = MonotonicClock::now() + timing().answerTimeout;
  // The write completes inside SendReport on this thread, so only answers are read for.
  if (flag != Flag::WriteIdle && !linkLost_.load() && ReadUntil(flag, deadline)) return true;
  NoteNoAnswer();
  return false;
}

void BoardLink::NoteNoAnswer() {
  if (!noAnswerLogged_.exchange(true)) log_.Append("测试板无应答", Stamp::Yes);
}

bool BoardLink::WaitWriteIdle() { return WaitFor(Flag::WriteIdle); }
bool BoardLink::WaitReadReady() { return WaitFor(Flag::ReadReady); }
bool BoardLink::WaitWriteAck() { return WaitFor(Flag::WriteAck); }

BridgeReport BoardLink::TakeAnswer() {
  std::lock_guard lock(mutex_);
  readReady_.store(false);
  writeAck_.store(false);
  return answer_;
}

void BoardLink::ClearAnswerFlags() {
  readReady_.store(false);
  writeAck_.store(false);
}

// --- configuration -------------------------------------------------------------

void BoardLink::SetMessageHandler(MessageHandler handler) {
  std::lock_guard lock(mutex_);
  messageHandler_ = std::move(handler);
}

void BoardLink::SetTraceObserver(TraceObserver observer) {
  std::lock_guard lock(mutex_);
  traceObserver_ = std::move(observer);
}

void BoardLink::SetTiming(LinkTiming timing) {
  std::lock_guard lock(mutex_);
  timing_ = timing;
}

LinkTiming BoardLink::timing() const {
  std::lock_guard lock(mutex_);
  return timing_;
}

}  // namespace vn
