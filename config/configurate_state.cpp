// What the configuration dialog works on: its edits and their members, and
// the copy between the dialog's state and the main record.
#include "config/configurate_state.h"

#include <type_traits>

#include "config/parameter_rules.h"
#include "platform/file_chooser.h"

namespace vn {

namespace {

// The ceiling the four limit edits accept during exchange; ValidateMembers applies its range rules
// separately.
constexpr std::int64_t kLimitEditMax = 40000;

template <typename Member>
std::function<void(std::int64_t)> Into(Member& member) {
  // The lambda holds a reference to member, so the member must outlive the ExchangeField that
  // carries it; here both live through ExchangeConfigurateEdits.
  return [&member](std::int64_t value) { member = static_cast<Member>(value); };
}

// The three flag arrays of one axis in the record, in the order of AxisChecks.
template <typename Flags>
struct RecordAxis {
  Flags& display;
  Flags& visibleArea;
  Flags& keyArea;
};

// Flags becomes const ChannelFlags for a const record, so one function serves both reading the
// checks and writing them back.
template <typename Record, typename Flags = std::conditional_t<std::is_const_v<Record>, const ChannelFlags, ChannelFlags>>
RecordAxis<Flags> RecordFlags(Record& record, ChannelAxis axis) {
  if (axis == ChannelAxis::X) return {record.display_area_x, record.test_va_area_x, record.test_key_area_x};
  return {record.display_area_y, record.test_va_area_y, record.test_key_area_y};
}

AxisChecks ChecksFromRecord(const TestParameters& record, ChannelAxis axis) {
  const auto flags = RecordFlags(record, axis);
  AxisChecks checks;
  // Only the first ChannelItemCount(axis) cells of the record are read.
  for (std::size_t i = 0; i < ChannelItemCount(axis); ++i) {
    // Any nonzero flag becomes a 1.
    checks.display[i] = flags.display[i] != 0 ? 1 : 0;
    checks.visibleArea[i] = flags.visibleArea[i] != 0 ? 1 : 0;
    checks.keyArea[i] = flags.keyArea[i] != 0 ? 1 : 0;
  }
  return checks;
}

void ChecksToRecord(const AxisChecks& checks, TestParameters& record, ChannelAxis axis) {
  const auto flags = RecordFlags(record, axis);
  // Record cells past the axis's item count are left as they were.
  for (std::size_t i = 0; i < ChannelItemCount(axis); ++i) {
    flags.display[i] = checks.display[i];
    flags.visibleArea[i] = checks.visibleArea[i];
    flags.keyArea[i] = checks.keyArea[i];
  }
}

bool ChecksDiffer(const AxisChecks& checks, const TestParameters& record, ChannelAxis axis) {
  // The record's checks are rebuilt before comparing, so cells past the item count never count as
  // a change.
  return !(checks == ChecksFromRecord(record, axis));
}

KeyMatrix Transposed(const KeyMatrix& matrix) {
  KeyMatrix result{};
  for (std::size_t r = 0; r < kKeyMatrixSize; ++r)
    for (std::size_t c = 0; c < kKeyMatrixSize; ++c) result[c][r] = matrix[r][c];
  return result;
}

void SetCountsAndLimits(const ConfigurateMembers& m, TestParameters& record) {
  record.x_channel_valid = m.xCount;
  record.y_channel_valid = m.yCount;
  record.rawdata_va_min = static_cast<std::uint16_t>(m.vaLower);
  record.rawdata_va_max = static_cast<std::uint16_t>(m.vaUpper);
  record.rawdata_key_min = static_cast<std::uint16_t>(m.keyLower);
  record.rawdata_key_max = static_cast<std::uint16_t>(m.keyUpper);
}

// Everything an export writes and a saved export applies.
void CopyDialogInto(const ConfigurateState& state, TestParameters& record) {
  SetCountsAndLimits(state.members, record);
  ChecksToRecord(state.x, record, ChannelAxis::X);
  ChecksToRecord(state.y, record, ChannelAxis::Y);
  record.test_key_number_x = state.keyX.count;
  record.test_key_number_y = state.keyY.count;
  record.multikey_matrix = Transposed(state.keyMatrix);
  // Called last, after every field above has been set.
  record.RebuildKeyNodeMap();
}

}  // namespace

// The configuration dialog's edits and their members.

std::optional<ExchangeFailure> ExchangeConfigurateEdits(const ConfigurateEditTexts& texts,
                                                        ConfigurateMembers& members, Presenter& presenter) {
  // The order follows the edit indices; a failure names its field, which ExchangeIn then focuses.
  const ExchangeField fields[kConfigurateEditCount] = {
      {texts[kXCountEdit], ExchangeKind::Byte, 0, static_cast<std::int64_t>(kXChannelCount), Into(members.xCount)},
      {texts[kYCountEdit], ExchangeKind::Byte, 0, static_cast<std::int64_t>(kYChannelCount), Into(members.yCount)},
      {texts[kVaLowerEdit], ExchangeKind::Unsigned, 0, kLimitEditMax, Into(members.vaLower)},
      {texts[kVaUpperEdit], ExchangeKind::Unsigned, 0, kLimitEditMax, Into(members.vaUpper)},
      {texts[kKeyLowerEdit], ExchangeKind::Unsigned, 0, kLimitEditMax, Into(members.keyLower)},
      {texts[kKeyUpperEdit], ExchangeKind::Unsigned, 0, kLimitEditMax, Into(members.keyUpper)},
  };
  return ExchangeFields(fields, presenter);
}

ConfigurateEditTexts FormatConfigurateEdits(const ConfigurateMembers& m) {
  return {std::to_string(m.xCount),  std::to_string(m.yCount),   std::to_string(m.vaLower),
          std::to_string(m.vaUpper), std::to_string(m.keyLower), std::to_string(m.keyUpper)};
}

std::optional<OperatorMessage> ValidateMembers(const ConfigurateMembers& m) {
  return ValidateParameters(m.xCount, m.yCount, m.vaLower, m.vaUpper, m.keyLower, m.keyUpper);
}

// Between the configuration dialog's copy and the main record.

void FillFromRecord(ConfigurateState& state, const TestParameters& record) {
  ConfigurateMembers& m = state.members;
  m.xCount = record.x_channel_valid;
  m.yCount = record.y_channel_valid;
  m.vaLower = record.rawdata_va_min;
  m.vaUpper = record.rawdata_va_max;
  m.keyLower = record.rawdata_key_min;
  m.keyUpper = record.rawdata_key_max;
  state.x = ChecksFromRecord(record, ChannelAxis::X);
  state.y = ChecksFromRecord(record, ChannelAxis::Y);
  // The key counts come from the key-area checks, not from test_key_number_x/y.
  state.keyX = CountKeyChannels(state.x.keyArea, ChannelAxis::X);
  state.keyY = CountKeyChannels(state.y.keyArea, ChannelAxis::Y);
  // The dialog takes key_node_map. On the way back, CopyDialogInto writes the transposed keyMatrix
  // into multikey_matrix and rebuilds key_node_map.
  state.keyMatrix = record.key_node_map;
}

TestParameters RecordForExport(const ConfigurateState& state) {
  // Starts from a default record, so any field the dialog does not set keeps its default in the
  // written file.
  TestParameters record;
  CopyDialogInto(state, record);
  return record;
}

void ApplyToRecord(const ConfigurateState& state, TestParameters& record) { CopyDialogInto(state, record); }

bool ConfigurateChanged(const ConfigurateState& state, const TestParameters& record) {
  const ConfigurateMembers& m = state.members;
  const bool countsOrLimits = m.xCount != record.x_channel_valid || m.yCount != record.y_channel_valid ||
                              m.vaLower != record.rawdata_va_min || m.vaUpper != record.rawdata_va_max ||
                              m.keyLower != record.rawdata_key_min || m.keyUpper != record.rawdata_key_max;
  // Matrix edits are not compared with the record; only the matrixEdited flag reports them.
  return countsOrLimits || ChecksDiffer(state.x, record, ChannelAxis::X) ||
         ChecksDiffer(state.y, record, ChannelAxis::Y) || state.matrixEdited;
}

std::string ConfigExportPath(const std::string& chosenPath) {
  const std::string name = FileNameOfPath(chosenPath);
  // Case-sensitive: "cfg" becomes "cfg.txt", and "a.TXT" becomes "a.TXT.txt".
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) return chosenPath + ".txt";
  return chosenPath;
}

}  // namespace vn
