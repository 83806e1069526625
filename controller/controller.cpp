/*
 * Carries out controller operations over the board link. Each memory transfer is built in request_
 * and sent as one report. A read is answered with data kept in answer_, and a write is answered
 * with an acknowledgement. Object reads and writes look up the first object of a type in the
 * object table and become one or more such transfers. The named commands are byte writes into the
 * command processor, some followed by a polling loop that reads an object until a byte clears or
 * the poll deadline passes. Every failing path records its reason in lastFailure_. ReadObjectTable
 * needs the information block already given to the table.
 */
#include "controller/controller.h"

#include <algorithm>
#include <string>

#include "platform/clock.h"

namespace vn {

namespace {

constexpr std::size_t kPiece = 60;  // the controller takes at most 60 bytes per piece
// The write count sent is the data count plus two, so this cap matches the room in Request::data;
// MemoryWrite refuses longer data before copying into it.
constexpr std::size_t kMaxWriteData = kMaxWriteCount - 2;

}  // namespace

Controller::Controller(BoardLink& link, OperatorLog& log, ControllerTiming timing)
    : link_(link), log_(log), timing_(timing) {}

// Emptying the set lets Present log each missing type once more on the new connection.
void Controller::BeginConnection() { missingReported_.clear(); }

void Controller::ClearPendingRequest() { request_ = {}; }

// --- memory transfers ---------------------------------------------------------

TransferResult Controller::Fail(TransferResult result) {
  // Any result other than Refused is recorded as NoAnswer; callers pass only the two failing
  // results.
  lastFailure_ = result == TransferResult::Refused ? ControllerFailure::Refused : ControllerFailure::NoAnswer;
  return result;
}

TransferResult Controller::Send() {
  if (!link_.WaitWriteIdle()) return Fail(TransferResult::NoAnswer);
  // A read sends no data, so its write count is 2.
  const auto writeCount = static_cast<std::uint8_t>(2 + request_.dataCount);
  if (!link_.SendReport(kOutputReportId, kMemoryTransferCommand, writeCount, request_.readCount, request_.address,
                        std::span(request_.data).first(request_.dataCount)))
    return Fail(TransferResult::Refused);
  // SendReport returns once the write has completed; the wait that follows
  // reads the answer on this thread.
  return TransferResult::Done;
}

TransferResult Controller::MemoryRead(std::uint16_t address, std::uint8_t count) {
  if (count == 0 || count > kMaxReadCount) return Fail(TransferResult::Refused);
  request_ = {.readCount = count, .address = address};
  const TransferResult sent = Send();
  if (sent != TransferResult::Done) return sent;
  // answer_ is replaced only after a read completes, so a failed read leaves the previous answer
  // in place.
  if (!link_.WaitReadReady()) return Fail(TransferResult::NoAnswer);
  answer_ = link_.TakeAnswer();
  return TransferResult::Done;
}

TransferResult Controller::MemoryWrite(std::uint16_t address, std::span<const std::uint8_t> bytes, double pauseMs,
                                       double delayUs) {
  if (bytes.size() > kMaxWriteData) return Fail(TransferResult::Refused);
  request_ = {.readCount = 0, .address = address, .data = {}, .dataCount = bytes.size()};
  std::copy(bytes.begin(), bytes.end(), request_.data.begin());
  const TransferResult sent = Send();
  if (sent != TransferResult::Done) return sent;
  if (!link_.WaitWriteAck()) return Fail(TransferResult::NoAnswer);
  // The acknowledgement is cleared once seen, so the next write waits for its own.
  link_.ClearWriteAck();
  Pause(pauseMs, delayUs);
  return TransferResult::Done;
}

void Controller::Pause(double pauseMs, double delayUs) {
  if (delayUs > 0) BusyDelay(delayUs);
  if (pauseMs > 0) PauseMs(pauseMs);
  // Both waits run when both values are positive. The probe gets their sum in microseconds, with
  // negative values counted as zero: pauseMs 10 with delayUs 0 reports 10000.
  if (pauseProbe_) pauseProbe_(std::max(0.0, delayUs) + 1000.0 * std::max(0.0, pauseMs));
}

// --- objects --------------------------------------------------------------------

bool Controller::Present(std::uint8_t type) {
  if (table_.Slot(type).present()) return true;
  // set::insert tells whether the type was new, so each missing type is logged once until
  // BeginConnection.
  if (missingReported_.insert(type).second) log_.Append("控制器缺少对象T" + std::to_string(type));
  return false;
}

bool Controller::ReadInPieces(std::uint16_t address, std::size_t count, std::size_t piece,
                              void (Controller::*store)(std::uint16_t, std::size_t)) {
  while (count > 0) {
    // A long read is split into pieces at consecutive addresses: 384 bytes in 60-byte pieces are
    // six of 60 and one of 24.
    const auto n = static_cast<std::uint8_t>(std::min(count, piece));
    TransferResult result = TransferResult::Refused;
    // Only a refused read is retried, up to pieceAttempts times. NoAnswer ends the loop at once,
    // and with pieceAttempts of 0 the piece stays refused.
    for (int attempt = 0; attempt < timing_.pieceAttempts && result == TransferResult::Refused; ++attempt)
      result = MemoryRead(address, n);
    if (result != TransferResult::Done) return false;
    (this->*store)(address, n);
    address = static_cast<std::uint16_t>(address + n);
    count -= n;
  }
  return true;
}

bool Controller::ReadWholeObject(std::uint8_t type, Mirror& mirror) {
  if (!Present(type)) return false;
  const ObjectSlot slot = table_.Slot(type);
  std::size_t offset = 0;
  while (offset < slot.size) {
    const auto n = static_cast<std::uint8_t>(std::min<std::size_t>(slot.size - offset, kPiece));
    if (MemoryRead(static_cast<std::uint16_t>(slot.address + offset), n) != TransferResult::Done) return false;
    // The copy stops at the mirror's 255 bytes; slot sizes are kept in 8 bits, so they are at most
    // 255.
    std::copy_n(answerData().begin(), std::min<std::size_t>(n, kMirrorSize - offset), mirror.begin() + offset);
    offset += n;
  }
  return true;
}

bool Controller::ReadMessage() { return ReadWholeObject(object_type::kMessage, messageMirror_); }
bool Controller::ReadCommandObject() { return ReadWholeObject(object_type::kCommandProcessor, commandMirror_); }
bool Controller::ReadSelfTestObject() { return ReadWholeObject(object_type::kSelfTest, selfTestMirror_); }
bool Controller::ReadType15Object() { return ReadWholeObject(object_type::kType15, type15Mirror_); }

bool Controller::ReadType9Object() {
  if (!Present(object_type::kType9)) return false;
  const ObjectSlot slot = table_.Slot(object_type::kType9);
  // The bytes are read but not kept, since DiscardPiece stores nothing.
  return ReadInPieces(slot.address, slot.size, kPiece, &Controller::DiscardPiece);
}

void Controller::StoreTablePiece(std::uint16_t address, std::size_t count) {
  // The memory address is passed on so StoreTableBytes can place the piece at the same offset in
  // its image.
  table_.StoreTableBytes(address, answerData().first(count));
}

bool Controller::ReadObjectTable() {
  if (table_.objectCount() > ObjectTable::kMaxObjects) return false;
  // objectCount comes from the information block, so SetInformationBlock must have run first; 20
  // objects give 120 bytes read from address 7.
  const std::size_t bytes = std::size_t(table_.objectCount()) * ObjectTable::kEntrySize;
  return ReadInPieces(ObjectTable::kTableAddress, bytes, kPiece, &Controller::StoreTablePiece);
}

TransferResult Controller::WriteObject(std::uint8_t type, std::size_t offset,
                                      std::initializer_list<std::uint8_t> bytes, double pauseMs, double delayUs,
                                      std::uint8_t instance) {
  if (!Present(type)) return Fail(TransferResult::Refused);
  const ObjectSlot slot = table_.Slot(type);
  // Instances lie one after another: at offset 0, instance 1 of an object at 0x200 with size 8 is
  // written at 0x208. The sum is cut to 16 bits.
  const std::size_t address = slot.address + std::size_t(instance) * slot.size + offset;
  return MemoryWrite(static_cast<std::uint16_t>(address), std::span(bytes.begin(), bytes.size()), pauseMs, delayUs);
}

bool Controller::WriteObjectBytes(std::uint8_t type, std::size_t offset, std::initializer_list<std::uint8_t> bytes,
                                  double pauseMs, double delayUs, std::uint8_t instance) {
  return WriteObject(type, offset, bytes, pauseMs, delayUs, instance) == TransferResult::Done;
}

// --- commands -------------------------------------------------------------------

bool Controller::PollExpired(MonotonicTimePoint deadline, const char* what) {
  // The deadline is checked only after a poll read, so every polling loop reads at least once,
  // even with a zero timeout.
  if (MonotonicClock::now() < deadline) return false;
  lastFailure_ = ControllerFailure::Timeout;
  log_.Append(what, Stamp::Yes);
  return true;
}

bool Controller::ResetController() {
  return WriteObjectBytes(object_type::kCommandProcessor, 0, {1}, timing_.resetPauseMs);
}

bool Controller::BackupSettings() {
  return WriteObjectBytes(object_type::kCommandProcessor, 1, {0x55}, timing_.backupPauseMs);
}

bool Controller::RequestReportAll() {
  return WriteObjectBytes(object_type::kCommandProcessor, 3, {1}, timing_.reportAllPauseMs);
}

bool Controller::Calibrate() {
  if (!WriteObjectBytes(object_type::kCommandProcessor, 2, {1}, 0, timing_.commandDelayUs)) return false;
  const auto deadline = PollDeadline();
  for (;;) {
    if (!ReadMessage()) return false;
    // After the calibrate byte is written, the message object is polled until its byte 1 reads
    // zero, with commandDelayUs between reads.
    if (messageMirror_[1] == 0) return true;
    if (PollExpired(deadline, "控制器校准超时")) return false;
    Pause(0, timing_.commandDelayUs);
  }
}

bool Controller::DiagnosticCommand(std::uint8_t mode) {
  if (!WriteObjectBytes(object_type::kCommandProcessor, 5, {mode}, 0, timing_.commandDelayUs)) return false;
  const auto deadline = PollDeadline();
  for (;;) {
    if (!ReadCommandObject()) return false;
    // Success is the controller clearing byte 5, the byte the mode was written to; unlike
    // Calibrate there is no pause between reads.
    if (commandMirror_[5] == 0) return true;
    if (PollExpired(deadline, "控制器诊断命令超时")) return false;
  }
}

bool Controller::SelfTestCommand(std::uint8_t code) {
  return WriteObjectBytes(object_type::kSelfTest, 0, {3, code}, 0, timing_.commandDelayUs);
}

bool Controller::ApplyAcquisitionSettings(SheetType sheetType) {
  const bool ogs = sheetType == SheetType::Ogs;
  struct SettingWrite {
    std::uint8_t type;
    std::uint8_t instance;
    std::initializer_list<std::uint8_t> bytes;
  };
  const SettingWrite writes[] = {
      {9, 0, {static_cast<std::uint8_t>(ogs ? 0x40 : 0x60), 0xFF}},  // bytes 6 and 7
      {40, 0, {0x00}},
      {42, 0, {0x00}},
      {46, 0, {0x04, 0x00, 0x0A, 0x10, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x0F}},
      {56, 0, {static_cast<std::uint8_t>(ogs ? 0x01 : 0x00)}},
      {57, 0, {0x00}},
      {57, 1, {0x00}},
      {61, 0, {0x00}},
      {62, 0, {0x00}},
      {63, 0, {0x00}},
  };
  for (const SettingWrite& w : writes) {
    // Type 9 settings go to bytes 6 and 7 of the object; the others start at byte 0 of the given
    // instance.
    const std::size_t offset = w.type == 9 ? 6 : 0;
    // A refused write (or a missing object) is skipped; a board that stops answering ends it.
    if (WriteObject(w.type, offset, w.bytes, timing_.settingsPauseMs, 0, w.instance) == TransferResult::NoAnswer)
      return false;
  }
  // The backup comes after all settings are written, and its result is the result of the whole
  // call.
  return BackupSettings();
}

}  // namespace vn
