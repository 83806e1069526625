/*
 * Brings a controller from an unchecked link to ready. CheckLink reads the information block until
 * the page count matches. ConnectionSequence then reads and parses the object table, applies
 * acquisition settings and works through the start-up messages. It rejects the attempt if a stray
 * answer arrived meanwhile. Failures at the link or table stage log a USB error and close the
 * board handles; later failures only mark the link down.
 */
#include "controller/connection_sequence.h"

#include "platform/clock.h"
#include "platform/format.h"

namespace vn {

namespace {

constexpr std::uint8_t kStatusReset = 0x80;
constexpr std::uint8_t kStatusConfigError = 0x10;
// A controller that keeps producing messages must not hold the sequence for ever.
constexpr int kMaxDrainedMessages = 256;

const char kLinkFailedLine[] = "USB异常，请重新连接USB电缆";

// The message mirror holds the last message read, with byte 0 as the report id and byte 1 as its
// status.
std::uint8_t LastReportId(const Controller& c) { return c.messageMirror()[0]; }
std::uint8_t LastStatus(const Controller& c) { return c.messageMirror()[1]; }

bool LastFrom(const Controller& c, std::uint8_t type) { return c.table().MessageFromType(LastReportId(c), type); }

// Reads messages until one comes from the command processor or none is pending.
bool Drain(Controller& c) {
  // After 256 messages the loop stops and returns true as if the queue were drained, leaving the
  // last message in the mirror.
  for (int i = 0; i < kMaxDrainedMessages; ++i) {
    if (!c.ReadMessage()) return false;
    // Stops on the no-message report id or on a command-processor message, leaving that message's
    // status for the caller to test.
    if (LastReportId(c) == kNoMessageReportId || LastFrom(c, object_type::kCommandProcessor)) return true;
  }
  return true;
}

bool NextMessageIs(Controller& c, std::uint8_t type, bool& ok) {
  if (!c.ReadMessage()) {
    ok = false;
    return false;
  }
  // A read failure clears ok. A message from another type, or with a nonzero status, returns false
  // but keeps ok, so the caller can tell a dead link from a failed chain.
  return LastFrom(c, type) && LastStatus(c) == 0;
}

// The report-all chain: messages from types 6, 25, 46 and 6, each with status 0.
bool ReportAllChain(Controller& c, bool& ok) {
  if (!c.RequestReportAll()) {
    ok = false;
    return false;
  }
  // The && chain stops at the first mismatching message, leaving any later chain messages unread.
  return NextMessageIs(c, object_type::kCommandProcessor, ok) && NextMessageIs(c, object_type::kSelfTest, ok) &&
         NextMessageIs(c, object_type::kAcquisition, ok) && NextMessageIs(c, object_type::kCommandProcessor, ok);
}

bool ReadObjectMirrors(Controller& c) {
  const double pause = c.timing().sequencePauseMs;
  // The controller's sequence pause is taken before, between and after the three object reads.
  PauseMs(pause);
  if (!c.ReadType9Object()) return false;
  PauseMs(pause);
  if (!c.ReadType15Object()) return false;
  PauseMs(pause);
  if (!c.ReadSelfTestObject()) return false;
  PauseMs(pause);
  return true;
}

void RefuseController(Controller& c, ConnectionState& state) {
  state.linkOk = false;
  c.log().Append(kLinkFailedLine);
  c.link().CloseBoardHandles();
}

// Works through the start-up messages. False when the board stopped answering.
bool WorkThroughStartUpMessages(Controller& c) {
  if (!Drain(c)) return false;
  // Status bit 0x80 marks a reset. The type-9 object and the next message are read before the
  // config-error bit is examined.
  if ((LastStatus(c) & kStatusReset) != 0) {
    if (!c.ReadType9Object() || !c.ReadMessage()) return false;
  }
  bool chainSucceeded = false;
  // The config-error bit 0x10 is tested again after a second drain, and report-all runs only if
  // the bit persists.
  if ((LastStatus(c) & kStatusConfigError) != 0) {
    if (!Drain(c)) return false;
    if ((LastStatus(c) & kStatusConfigError) != 0) {
      bool ok = true;
      chainSucceeded = ReportAllChain(c, ok);
      if (!ok) return false;
    }
  }
  // The object mirrors are read again only after a successful report-all chain. A failed chain on
  // a working link still counts as success.
  return !chainSucceeded || ReadObjectMirrors(c);
}

}  // namespace

std::string FirmwareVersionText(std::uint8_t version) {
  // The first of the two kept characters becomes the part before the dot, so a hex text of "23"
  // gives "2.3".
  const std::string hex = LastChars(FormatPadded(version, 16), 2);
  return std::string(1, hex[0]) + "." + hex[1];
}

bool CheckLink(Controller& controller, ConnectionState& state) {
  // An attempt whose read fails or whose page count differs is simply retried. After
  // kLinkCheckAttempts the controller is refused.
  for (int attempt = 0; attempt < kLinkCheckAttempts; ++attempt) {
    if (controller.MemoryRead(0, ObjectTable::kInformationBlockSize) != TransferResult::Done) continue;
    // The table takes the information block only after a completed read, from the first bytes of
    // the answer.
    controller.table().SetInformationBlock(controller.answerData().first<ObjectTable::kInformationBlockSize>());
    if (controller.table().pageCount() != kExpectedPageCount) continue;
    state.linkOk = true;
    controller.log().Append("USB连接正常", Stamp::Yes);
    state.firmwareVersionText = FirmwareVersionText(controller.table().version());
    return true;
  }
  RefuseController(controller, state);
  return false;
}

ConnectionOutcome ConnectionSequence(Controller& controller, ConnectionState& state, SheetType sheetType) {
  // The stray count is sampled before the link check, so a stray answer anywhere in the sequence
  // is caught at the end.
  const std::uint64_t strayBefore = controller.link().strayAnswers();
  if (!CheckLink(controller, state)) return ConnectionOutcome::LinkFailed;

  controller.BeginConnection();
  // An object count above kMaxObjects is refused before the table is read.
  if (controller.table().objectCount() > ObjectTable::kMaxObjects || !controller.ReadObjectTable() ||
      !controller.table().Parse()) {
    RefuseController(controller, state);
    return ConnectionOutcome::LinkFailed;
  }
  // An answer taken for the wrong request may have filled the table: start again.
  if (!controller.ApplyAcquisitionSettings(sheetType) || !WorkThroughStartUpMessages(controller) ||
      controller.link().strayAnswers() != strayBefore) {
    state.linkOk = false;
    return ConnectionOutcome::Interrupted;
  }
  // controllerReady is set only on full success; the failure paths leave it as it was.
  state.controllerReady = true;
  return ConnectionOutcome::Ready;
}

}  // namespace vn
