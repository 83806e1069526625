/*
 * Reads, writes and applies the station's margin setting. ParseMarginSetting checks the "pct:" or
 * "abs:" prefix and hands the number to SplitMethodAmount with that kind's cap, and
 * MarginSettingText writes the same text back. MarginBand turns a setting into a width next to
 * each limit, and ValueInMargin tests one value against it. MarginalValues scans the channels in
 * use through NodesWhere and NodeValueMarginal, taking each node's limits from NodeValueLimits.
 */
#include "engine/margin.h"

#include <charconv>

namespace vn {

namespace {

constexpr std::int64_t kMostPercent = 50;  // beyond half the range every passing node would be marginal
constexpr std::int64_t kMostAbsolute = 65535;

}  // namespace

// The split is at the first colon, so "pct:1:2" leaves "1:2", from_chars stops at the second
// colon, and the text is rejected.
std::optional<MethodAmount> SplitMethodAmount(std::string_view text, std::int64_t most) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view number = text.substr(colon + 1);
  std::int64_t amount = 0;
  const char* end = number.data() + number.size();
  const auto [ptr, ec] = std::from_chars(number.data(), end, amount);
  // A sign is refused: "abs:-5" parses to -5 and fails the lower bound, and "abs:+5" is not a
  // number to from_chars. Leading zeros are accepted, so "pct:007" gives 7.
  if (number.empty() || ec != std::errc() || ptr != end || amount < 1 || amount > most) return std::nullopt;
  // The method is a view into text, so it is valid only while the caller's string lives.
  return MethodAmount{text.substr(0, colon), amount};
}

std::optional<MarginSetting> ParseMarginSetting(std::string_view text) {
  // The match is exact and case-sensitive; the result is kind Off with amount 0.
  if (text == "off") return MarginSetting{};
  const bool percent = text.rfind("pct:", 0) == 0;
  if (!percent && text.rfind("abs:", 0) != 0) return std::nullopt;
  // The prefix already fixed the kind, so the method name is not checked again. "pct:60" is
  // rejected against the cap of 50, while "abs:60" is accepted.
  const std::optional<MethodAmount> parsed = SplitMethodAmount(text, percent ? kMostPercent : kMostAbsolute);
  if (!parsed) return std::nullopt;
  return MarginSetting{percent ? MarginKind::Percent : MarginKind::Absolute, parsed->amount};
}

std::string MarginSettingText(const MarginSetting& margin) {
  switch (margin.kind) {
    case MarginKind::Percent:
      return "pct:" + std::to_string(margin.amount);
    case MarginKind::Absolute:
      return "abs:" + std::to_string(margin.amount);
    case MarginKind::Off:
      break;
  }
  // Off, and any value outside the enum, reaches this line, so the text always reads back.
  return "off";
}

std::string MarginWords(const MarginSetting& margin) {
  switch (margin.kind) {
    case MarginKind::Percent:
      return "距上限或下限不超过范围的 " + std::to_string(margin.amount) + "%";
    case MarginKind::Absolute:
      return "距上限或下限不超过 " + std::to_string(margin.amount);
    case MarginKind::Off:
      break;
  }
  return {};
}

std::int64_t MarginBand(const MarginSetting& margin, std::int64_t lower, std::int64_t upper) {
  switch (margin.kind) {
    case MarginKind::Percent:
      // With 19000..28000 at 10%, the band is 9000 * 10 / 100 = 900. An empty or inverted range
      // gives a band of 0, so only a value equal to a limit can be marginal.
      return upper > lower ? (upper - lower) * margin.amount / 100 : 0;
    case MarginKind::Absolute:
      // The band is not clipped to the range: with abs:5000 on 19000..28000, the value 23500 is
      // 4500 from both limits and so is marginal.
      return margin.amount;
    case MarginKind::Off:
      break;
  }
  return -1;  // no value is ever inside
}

bool ValueInMargin(const MarginSetting& margin, std::int64_t value, const JudgedLimits& limits) {
  // Because the margin must be enabled first, the -1 band of Off is never compared here; failing
  // values are never marginal.
  if (!margin.enabled() || value < limits.lower || value > limits.upper) return false;
  const std::int64_t band = MarginBand(margin, limits.lower, limits.upper);
  // For example, 27950 against 19000..28000 with a band of 900 is 50 from the upper limit, so it
  // is marginal.
  return value - limits.lower <= band || limits.upper - value <= band;
}

bool NodeValueMarginal(const ValueBasis& basis, const MarginSetting& margin, NodeArea area, std::uint8_t x,
                       std::uint8_t y, std::int64_t value) {
  if (!margin.enabled() || (area != NodeArea::Visible && area != NodeArea::Key)) return false;
  // Nodes beyond the matrix are never marginal under either criterion.
  if (x >= kXChannelCount || y >= kYChannelCount) return false;
  return ValueInMargin(margin, value, NodeValueLimits(basis, area, x, y));
}

std::vector<NodePosition> MarginalValues(const ValueBasis& basis, const MarginSetting& margin,
                                         const NodeMatrix& measured) {
  if (!margin.enabled()) return {};
  // The lambda captures its arguments by reference, which holds because NodesWhere uses it only
  // during this call. Each node's area is classified again here.
  return NodesWhere(basis.parameters, [&](NodePosition n) {
    return NodeValueMarginal(basis, margin, ClassifyNode(basis.parameters, n.x, n.y), n.x, n.y,
                             measured.At(n.x, n.y));
  });
}

}  // namespace vn
