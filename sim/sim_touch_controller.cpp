/*
 * Simulates a touch controller's memory-mapped interface on top of SimController. BuildMemoryMap
 * lays out an information block and an object table from kLayout. The Write and Read overrides
 * watch particular objects' bytes and act on them. Writes to the type 6 object's command bytes
 * reset, back up, calibrate, report or drive diagnostic pages, and a write of 3 to the type 25
 * object starts a self test. Reads of the type 5 object pop one queued message each, and busy
 * bytes count down over reads before clearing. Node values come from the FilmProfile and a
 * generator seeded from it, so the same seed repeats the same sequence.
 */
#include "sim/sim_touch_controller.h"

#include <algorithm>

namespace vn {

namespace {

constexpr std::uint16_t kFirstObjectAddress = 0x0100;
// Fixed at 1664 nodes, whatever the profile's matrix size; NodeValue splits the index with 52 as
// the column height.
constexpr std::size_t kNodes = 32 * 52;
constexpr std::size_t kNodesPerPage = 64;
constexpr std::uint8_t kReferenceMode = 0x11;
constexpr std::uint8_t kNextPage = 0x01;
constexpr std::uint8_t kPreviousPage = 0x02;
constexpr std::uint8_t kBaselineSetting = 128;

// type, size, instances, report ids per instance
struct ObjectLayout {
  std::uint8_t type, size, instances, reportIds;
};
// Objects are placed in this order from kFirstObjectAddress, each taking size × instances bytes.
// For example, the first ends at 0x0100 + 130 = 0x0182, where the second begins, and the third
// (type 6) starts at 0x018B.
constexpr ObjectLayout kLayout[] = {
    {37, 130, 1, 0}, {5, 9, 1, 0},  {6, 6, 1, 1},   {7, 4, 1, 0},   {8, 10, 1, 0},  {9, 70, 1, 10},
    {15, 11, 1, 1},  {25, 6, 1, 1}, {40, 5, 1, 0},  {42, 8, 1, 0},  {46, 11, 1, 1}, {56, 36, 1, 0},
    {57, 3, 2, 1},   {61, 5, 1, 1}, {62, 54, 1, 0}, {63, 25, 1, 0},
};

}  // namespace

// Members are initialised in declaration order, and profile_ is declared before random_, so
// profile_.seed is already moved in when the generator is seeded.
SimTouchController::SimTouchController(FilmProfile profile)
    : profile_(std::move(profile)), random_(profile_.seed) {
  // Must run first, because ReportIdOf reads objects_ and backup_ copies the memory this fills.
  BuildMemoryMap();
  // With kLayout, type 6 is the first object with report ids, so cmd is 1.
  const std::uint8_t cmd = ReportIdOf(6);
  startUpMessages_ = {{cmd, 0x90}, {cmd, 0x10}, {cmd, 0x10}};
  acquired_.assign(kNodes, 0);
  // The first backup is the freshly built memory, so a reset before any backup command restores
  // exactly this.
  backup_.assign(memory().begin(), memory().end());
  PowerOn();
}

void SimTouchController::BuildMemoryMap() {
  std::uint16_t address = kFirstObjectAddress;
  std::uint8_t nextReportId = 1;
  for (const ObjectLayout& layout : kLayout) {
    SimObject object{layout.type, address, layout.size, layout.instances, layout.reportIds, 0};
    // Objects without report ids keep firstReportId 0. Ids are handed out consecutively, instances
    // × reportIds per object: type 6 takes id 1, type 9 takes ids 2 to 11, and type 15 takes 12.
    if (layout.reportIds > 0) {
      object.firstReportId = nextReportId;
      nextReportId = static_cast<std::uint8_t>(nextReportId + layout.instances * layout.reportIds);
    }
    objects_.push_back(object);
    address = static_cast<std::uint16_t>(address + layout.size * layout.instances);
  }
  auto& mem = memory();
  mem[0] = 0x82;  // family
  mem[1] = 0x01;  // variant
  mem[2] = profile_.version;
  mem[3] = 0xAA;  // build
  mem[4] = profile_.matrixX;
  mem[5] = profile_.matrixY;
  mem[6] = static_cast<std::uint8_t>(objects_.size());
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    const SimObject& o = objects_[i];
    // Each table entry is 6 bytes long and the table starts at byte 7, so the 16 entries end at
    // byte 103, below the first object at 0x0100.
    std::uint8_t* entry = &mem[7 + 6 * i];
    entry[0] = o.type;
    // The address is stored low byte first. Size and instances are stored minus one, so a 130-byte
    // object reads back as 129.
    entry[1] = static_cast<std::uint8_t>(o.address & 0xFF);
    entry[2] = static_cast<std::uint8_t>(o.address >> 8);
    entry[3] = static_cast<std::uint8_t>(o.size - 1);
    entry[4] = static_cast<std::uint8_t>(o.instances - 1);
    entry[5] = o.reportIds;
  }
}

// Linear search that returns the first object of that type.
const SimObject* SimTouchController::Find(std::uint8_t type) const {
  for (const SimObject& o : objects_)
    if (o.type == type) return &o;
  return nullptr;
}

std::uint8_t SimTouchController::ReportIdOf(std::uint8_t type) const {
  const SimObject* o = Find(type);
  // Returns 0 for an unknown type and for an object without report ids.
  return o != nullptr ? o->firstReportId : 0;
}

std::vector<std::uint8_t> SimTouchController::StatusMessage(std::uint8_t type, std::uint8_t status) const {
  return {ReportIdOf(type), status};
}

void SimTouchController::SetStartUpMessages(std::vector<std::vector<std::uint8_t>> messages) {
  startUpMessages_ = std::move(messages);
  // This also replaces whatever is pending now, not only what the next PowerOn queues.
  messages_.assign(startUpMessages_.begin(), startUpMessages_.end());
}

void SimTouchController::PowerOn() {
  // Restoring backup_ undoes every write made since the last backup command. Page and diagnostic
  // busy state reset, while acquired_ keeps the last acquisition.
  std::copy(backup_.begin(), backup_.end(), memory().begin());
  messages_.assign(startUpMessages_.begin(), startUpMessages_.end());
  selfTestRunning_ = false;
  diagnosticBusyReads_ = 0;
  page_ = 0;
}

std::vector<std::uint8_t> SimTouchController::ObjectBytes(std::uint8_t type, std::uint8_t instance) const {
  const SimObject* o = Find(type);
  if (o == nullptr) return {};
  // Instance n starts n × size bytes past the object's address.
  return PeekBlock(static_cast<std::uint16_t>(o->address + instance * o->size), o->size);
}

bool SimTouchController::Covers(const SimObject* object, std::uint16_t address, std::size_t count,
                                std::size_t offset) const {
  // True when the object's byte at address + offset lies in [address, address + count). Example:
  // object at 0x18B, offset 5, range 0x190 of length 4 gives 0x190 ≤ 0x190 < 0x194, so true.
  return object != nullptr && address <= object->address + offset && object->address + offset < address + count;
}

// --- writes ----------------------------------------------------------------------

void SimTouchController::Write(std::uint16_t address, std::span<const std::uint8_t> data) {
  // Memory takes the bytes first, so a handler that clears a command byte overrides the value just
  // written.
  SimController::Write(address, data);
  const std::size_t count = data.size();
  const SimObject* command = Find(6);
  // Offset 4 has no handler. The index converts the byte's absolute address back to its position
  // within this write.
  for (std::size_t offset : {0, 1, 2, 3, 5}) {
    if (Covers(command, address, count, offset)) OnCommandByte(offset, data[command->address + offset - address]);
  }
  const SimObject* selfTest = Find(25);
  if (Covers(selfTest, address, count, 0) && data[selfTest->address - address] == 3) OnSelfTestWrite();
}

// Handlers that break fall through to clearing their byte; those that return leave the written
// value in memory.
void SimTouchController::OnCommandByte(std::size_t offset, std::uint8_t value) {
  const std::uint16_t at = static_cast<std::uint16_t>(Find(6)->address + offset);
  const std::uint8_t cmd = ReportIdOf(6);
  switch (offset) {
    case 0:  // reset: settings come back from the last backup
      // For a reset, PowerOn rewrites memory from backup_, and the break then clears the reset
      // byte.
      if (value == 0) return;
      ++resets_;
      PowerOn();
      break;
    case 1:  // backup
      // Any value other than 0x55 is simply left in memory.
      if (value != 0x55) return;
      ++backups_;
      // Cleared before the copy, so the stored backup does not hold the 0x55 that triggered it.
      memory()[at] = 0;
      backup_.assign(memory().begin(), memory().end());
      break;
    case 2:  // calibrate: busy for two messages, then status 0
      if (value == 0) return;
      ++calibrations_;
      // Queued behind any pending messages, so the host sees them only after draining the earlier
      // ones.
      messages_.push_back({cmd, 0x04});
      messages_.push_back({cmd, 0x04});
      messages_.push_back({cmd, 0x00});
      break;
    case 3:  // report all
      if (value == 0) return;
      messages_.push_back(StatusMessage(6, 0));
      messages_.push_back(StatusMessage(25, 0));
      messages_.push_back(StatusMessage(46, 0));
      messages_.push_back(StatusMessage(6, 0));
      break;
    case 5:  // diagnostic mode; byte 5 reads back the mode once, then 0
      // The mode stays in byte 5. Read leaves it for one read covering the byte, then zeroes it;
      // writing 0 sets no busy read.
      if (value == kReferenceMode) StartAcquisition();
      if (value == kNextPage) MovePage(+1);
      if (value == kPreviousPage) MovePage(-1);
      diagnosticBusyReads_ = value != 0 ? 1 : 0;
      return;
    default:
      return;
  }
  memory()[at] = 0;
}

void SimTouchController::OnSelfTestWrite() {
  const SimObject* selfTest = Find(25);
  selfTestRunning_ = true;
  // Byte 1 stays nonzero while the test runs. Read counts down the busy reads and then clears it.
  selfTestBusyReads_ = profile_.selfTestBusyReads;
  memory()[selfTest->address + 1] = 0x12;
}

// --- acquisition --------------------------------------------------------------------

std::uint16_t SimTouchController::NodeValue(std::size_t node, bool baseline) {
  // Flat index 52·x + y, the same layout acquiredValues exposes.
  const int x = static_cast<int>(node / 52);
  const int y = static_cast<int>(node % 52);
  // The first matching override wins and skips noise, creep and the baseline drop.
  for (const NodeOverride& o : profile_.overrides)
    if (o.x == x && o.y == y) return o.value;
  // Example: low 100, high 200, noise 5 gives span 90, base values 105 to 194, and then 100 to 199
  // after noise.
  const int span = std::max(1, profile_.highValue - profile_.lowValue - 2 * profile_.noise);
  // The hash depends only on the node, so a node's base value is the same in every acquisition;
  // only the random draws and creep vary.
  const std::uint32_t pattern = static_cast<std::uint32_t>(node * 2654435761u) >> 7;
  int value = profile_.lowValue + profile_.noise + static_cast<int>(pattern % static_cast<std::uint32_t>(span));
  if (profile_.noise > 0) {
    std::uniform_int_distribution<int> noise(-profile_.noise, profile_.noise);
    // Each draw advances random_, so acquisitions, noise settings and page skew all shift later
    // random values.
    value += noise(random_);
  }
  if (profile_.noisyColumn == x && profile_.noisyColumnNoise > 0) {
    std::uniform_int_distribution<int> noise(-profile_.noisyColumnNoise, profile_.noisyColumnNoise);
    value += noise(random_);
  }
  // Creep grows with each normal acquisition made before this one.
  value += profile_.creepPerFilm * normalAcquisitions_;
  if (baseline) value -= profile_.baselineDrop;
  return static_cast<std::uint16_t>(std::clamp(value, 0, 65535));
}

void SimTouchController::StartAcquisition() {
  const SimObject* acquisition = Find(46);
  // A baseline acquisition is chosen when byte 9 of the type 46 object holds 128; it subtracts
  // baselineDrop and does not advance the creep count.
  const bool baseline = acquisition != nullptr && memory()[acquisition->address + 9] == kBaselineSetting;
  for (std::size_t node = 0; node < kNodes; ++node) acquired_[node] = NodeValue(node, baseline);
  if (!baseline) ++normalAcquisitions_;
  page_ = 0;
  RefreshDiagnosticObject();
}

void SimTouchController::MovePage(int step) {
  ++pageCommands_;
  // Example: a 32 × 52 matrix gives 1664 / 64 = 26 pages; matrices under 64 nodes still get one
  // page.
  const int pages = std::max(1, profile_.matrixX * profile_.matrixY / 64);
  int next = page_ + step;
  if (profile_.pageSkew > 0) {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    if (chance(random_) < profile_.pageSkew) next += step > 0 ? -1 : 1;  // the command did not take
  }
  // The test hook overrides both the step and the skew, for exactly the n-th command. The default
  // {0, 0} never matches, since pageCommands_ is at least 1 here.
  if (pageCommands_ == pageLanding_.first) next = pageLanding_.second;
  // Wraps in both directions: with 26 pages, −1 becomes ((−1 % 26) + 26) % 26 = 25.
  page_ = ((next % pages) + pages) % pages;
  RefreshDiagnosticObject();
}

void SimTouchController::RefreshDiagnosticObject() {
  const SimObject* diagnostic = Find(37);
  auto& mem = memory();
  // Writes the mode, the page, then 64 little-endian values: 2 + 128 = 130 bytes, the type 37
  // object's size.
  mem[diagnostic->address] = kReferenceMode;
  mem[diagnostic->address + 1] = static_cast<std::uint8_t>(page_);
  for (std::size_t i = 0; i < kNodesPerPage; ++i) {
    const std::size_t node = page_ * kNodesPerPage + i;
    // Nodes past the 1664 acquired read as 0 when the profile's matrix holds more pages.
    const std::uint16_t value = node < kNodes ? acquired_[node] : 0;
    mem[diagnostic->address + 2 + 2 * i] = static_cast<std::uint8_t>(value & 0xFF);
    mem[diagnostic->address + 3 + 2 * i] = static_cast<std::uint8_t>(value >> 8);
  }
}

// --- reads ----------------------------------------------------------------------------

std::vector<std::uint8_t> SimTouchController::Read(std::uint16_t address, std::size_t count) {
  const SimObject* message = Find(5);
  // Only a read starting exactly at the message object pops a message. An empty queue yields 0xFF
  // in byte 0 and zeros elsewhere.
  if (message != nullptr && address == message->address) {
    std::vector<std::uint8_t> next(message->size, 0);
    next[0] = 0xFF;
    if (!messages_.empty()) {
      std::fill(next.begin(), next.end(), 0);
      const std::vector<std::uint8_t>& m = messages_.front();
      std::copy_n(m.begin(), std::min(m.size(), next.size()), next.begin());
      messages_.pop_front();
    }
    std::copy(next.begin(), next.end(), memory().begin() + message->address);
  }
  const SimObject* command = Find(6);
  if (command != nullptr && Covers(command, address, count, 5)) {
    // This is the one read that still shows the diagnostic mode; the next covering read zeroes
    // byte 5.
    if (diagnosticBusyReads_ > 0) {
      --diagnosticBusyReads_;
    } else {
      memory()[command->address + 5] = 0;
    }
  }
  const SimObject* selfTest = Find(25);
  if (selfTestRunning_ && Covers(selfTest, address, count, 1)) {
    // With selfTestNeverEnds the busy byte never clears once the count reaches zero.
    if (selfTestBusyReads_ > 0 || profile_.selfTestNeverEnds) {
      if (selfTestBusyReads_ > 0) --selfTestBusyReads_;
    } else {
      selfTestRunning_ = false;
      memory()[selfTest->address + 1] = 0;
      // The result message is queued, so it is read only after the messages already pending.
      messages_.push_back({ReportIdOf(25), profile_.selfTestCode, profile_.selfTestKind, profile_.selfTestX,
                           profile_.selfTestY});
    }
  }
  // The base read runs after these updates, so this read already returns the popped message or the
  // cleared bytes.
  return SimController::Read(address, count);
}

}  // namespace vn
