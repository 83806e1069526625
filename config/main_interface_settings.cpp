/*
 * Moves the four difference limits and the sheet type between the main-window state and the
 * main-interface dialog, and checks the edit texts. CloseMainInterfaceControl validates through
 * ValidateDifferenceEdits and then writes limits and sheet type into the state. It sends
 * acquisition settings to a linked controller, starts or stops the refresh timer, and asks for the
 * layout and Start.
 */
#include "config/main_interface_settings.h"

#include "platform/format.h"

namespace vn {

namespace {

constexpr int kDefaultIntervalIndex = 1;

std::function<void(std::int64_t)> Into(std::int16_t& member) {
  return [&member](std::int64_t value) { member = static_cast<std::int16_t>(value); };
}

// Copies the four limits field by field; the sheet choice is stored separately by the close
// procedure.
void CopyLimits(const MainInterfaceMembers& m, DifferenceLimits& limits) {
  limits.keyDiffUpper = m.keyDiffUpper;
  limits.keyDiffLower = m.keyDiffLower;
  limits.vaDiffUpper = m.vaDiffUpper;
  limits.vaDiffLower = m.vaDiffLower;
}

}  // namespace

int RefreshIntervalMs(int index) {
  // Index 1 ("1000") replaces any index outside 0..4, so -1 or 5 both give 1000 ms, while index 3
  // gives 2000 ms.
  const bool inList = index >= 0 && static_cast<std::size_t>(index) < kRefreshIntervalItems.size();
  return std::stoi(kRefreshIntervalItems[inList ? static_cast<std::size_t>(index) : kDefaultIntervalIndex]);
}

std::string RefreshIntervalLogLine(int intervalMs) { return "连续刷新时间=" + FormatPadded(intervalMs, 10) + "ms"; }

MainInterfaceMembers MembersFromState(const MainWindowState& state) {
  const DifferenceLimits& l = state.differenceLimits;
  // The braced values follow the member declaration order: vaDiffLower, vaDiffUpper, keyDiffLower,
  // keyDiffUpper, sheetType.
  return {l.vaDiffLower, l.vaDiffUpper, l.keyDiffLower, l.keyDiffUpper, state.sheetType};
}

MainInterfaceEditTexts FormatMainInterfaceEdits(const MainInterfaceMembers& m) {
  // The texts follow the edit order (key upper, key lower, VA upper, VA lower), not the member
  // declaration order.
  return {std::to_string(m.keyDiffUpper), std::to_string(m.keyDiffLower), std::to_string(m.vaDiffUpper),
          std::to_string(m.vaDiffLower)};
}


const char* DifferenceLimitCaption(MainInterfaceEdit edit) {
  switch (edit) {
    case kKeyDiffUpperEdit: return "按键区合格差值上限";
    case kKeyDiffLowerEdit: return "按键区合格差值下限";
    case kVaDiffUpperEdit: return "可视区合格差值上限";
    case kVaDiffLowerEdit: return "可视区合格差值下限";
  }
  // Reached only for a value outside the four enumerators, which then gets an empty caption.
  return "";
}

std::optional<ExchangeFailure> ValidateDifferenceEdits(const MainInterfaceEditTexts& texts,
                                                       MainInterfaceMembers& members) {
  const std::int64_t lo = kDifferenceLimitLowest;
  const std::int64_t hi = kDifferenceLimitHighest;
  std::array<std::int16_t, 4> values{};
  // Each text is parsed as a signed 32-bit number and checked against -10000..16000 before it is
  // narrowed to int16, which holds that range. The first failing edit returns with no member
  // changed.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::optional<std::int64_t> value = ParseExchangeNumber(texts[i], ExchangeKind::Signed32);
    const auto edit = static_cast<MainInterfaceEdit>(i);
    if (!value || *value < lo || *value > hi)
      return ExchangeFailure{i, ExchangeMessage(std::string(DifferenceLimitCaption(edit)) + "：" + OutOfRangeText(lo, hi))};
    values[i] = static_cast<std::int16_t>(*value);
  }
  // Compares the narrowed values. For example, key lower 50 with key upper 20 fails on the
  // key-lower edit, and the message carries both numbers. Equal limits pass.
  const auto ordered = [&](MainInterfaceEdit lower, MainInterfaceEdit upper) -> std::optional<ExchangeFailure> {
    if (values[lower] <= values[upper]) return std::nullopt;
    return ExchangeFailure{lower, ExchangeMessage(std::string(DifferenceLimitCaption(lower)) + "（" +
                                                  std::to_string(values[lower]) + "）不能大于" +
                                                  DifferenceLimitCaption(upper) + "（" +
                                                  std::to_string(values[upper]) + "）")};
  };
  // Key limits are checked before visible-area limits, so when both pairs are reversed the
  // key-lower edit is the one reported.
  if (auto failure = ordered(kKeyDiffLowerEdit, kKeyDiffUpperEdit)) return failure;
  if (auto failure = ordered(kVaDiffLowerEdit, kVaDiffUpperEdit)) return failure;
  // The members change only after every range check and order check has passed.
  members.keyDiffUpper = values[kKeyDiffUpperEdit];
  members.keyDiffLower = values[kKeyDiffLowerEdit];
  members.vaDiffUpper = values[kVaDiffUpperEdit];
  members.vaDiffLower = values[kVaDiffLowerEdit];
  return std::nullopt;
}

std::optional<MainInterfaceEdit> CloseMainInterfaceControl(Tester& tester, const MainInterfaceEditTexts& texts,
                                                           MainInterfaceMembers& members,
                                                           MainInterfaceActions& actions) {
  MainWindowState& s = tester.state();
  // With the difference criterion off, the texts are not parsed and the state's limits stay as
  // they were.
  if (s.diffCriterionEnabled) {
    if (const auto failure = ValidateDifferenceEdits(texts, members)) {
      const OperatorMessage& m = failure->message;
      tester.presenter().ShowMessage(m.text, m.caption, m.icon, MessageButtons::Ok);
      // Returns before any state is touched, so a failure leaves sheet type, timer and layout
      // unchanged.
      return static_cast<MainInterfaceEdit>(failure->field);
    }
    CopyLimits(members, s.differenceLimits);
  }
  s.sheetType = members.sheetChoice;
  // The sheet type is stored whether or not the link is up; the controller is sent settings only
  // while linked.
  if (tester.connection().linkOk) tester.controller().ApplyAcquisitionSettings(s.sheetType);
  if (s.autoRefreshEnabled) {
    // The interval is derived again from the stored list index on each close, falling back to 1000
    // ms for an index outside the list.
    s.refreshIntervalMs = RefreshIntervalMs(s.refreshIntervalIndex);
    tester.log().Append(RefreshIntervalLogLine(s.refreshIntervalMs));
    actions.StartRefreshTimer(s.refreshIntervalMs);
  } else {
    actions.StopRefreshTimer();
  }
  actions.ApplyScreenLayout();
  // Start is only ever enabled here, never disabled.
  if (tester.StartAllowed()) tester.presenter().SetEnabled(Control::StartButton, true);
  return std::nullopt;
}

}  // namespace vn
