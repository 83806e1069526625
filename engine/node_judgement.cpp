/*
 * Classifies nodes and judges values and differences against their ranges. ClassifyNode maps each
 * node to an area from the flag arrays and the key map. NodeValueFails and NodeDifferenceFails
 * hold the range rule for one node. CollectFailing scans the channels in use in X-major order and
 * serves the First, all and Judge functions and NodesWhere, so verdicts, reasons and reports meet
 * nodes in the same order. ComputeDifferences builds the matrix the difference functions judge.
 */
#include "engine/node_judgement.h"

#include <algorithm>

namespace vn {

namespace {

std::size_t XChannelsInUse(const TestParameters& p) {
  // The clamp keeps a configured count above the matrix from indexing past it: an x_channel_valid
  // of 40 scans 32 channels.
  return std::min<std::size_t>(p.x_channel_valid, kXChannelCount);
}

std::size_t YChannelsInUse(const TestParameters& p) {
  return std::min<std::size_t>(p.y_channel_valid, kYChannelCount);
}

bool MultiRowKeyIsKey(const TestParameters& p, std::uint8_t x, std::uint8_t y) {
  // For example, with key X flags on channels 28, 29 and 30, channel 30 has column ordinal 2.
  const std::size_t column = KeyOrdinal(p.test_key_area_x, x);
  const std::size_t row = KeyOrdinal(p.test_key_area_y, y);
  // Key ordinals of 8 and above have no cell in the 8 by 8 map, so such nodes are not keys.
  if (column >= kKeyMatrixSize || row >= kKeyMatrixSize) return false;
  return p.key_node_map[row][column] != 0;
}

bool OutsideRange(std::int64_t value, std::int64_t lower, std::int64_t upper) {
  // Both limits pass: with 19000..28000, the values 19000 and 28000 are accepted.
  return value < lower || value > upper;
}

// The judged nodes in X-major order; stops after the first failing node when
// firstOnly is set.
template <typename NodeFails>
std::vector<NodePosition> CollectFailing(const TestParameters& p, NodeFails fails, bool firstOnly) {
  std::vector<NodePosition> failing;
  // X is the outer loop, so node (0,51) comes before (1,0).
  for (std::size_t x = 0; x < XChannelsInUse(p); ++x) {
    for (std::size_t y = 0; y < YChannelsInUse(p); ++y) {
      const NodePosition node{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
      if (!fails(node)) continue;
      failing.push_back(node);
      // With firstOnly set, the result holds at most one node.
      if (firstOnly) return failing;
    }
  }
  return failing;
}

std::optional<NodePosition> First(const std::vector<NodePosition>& nodes) {
  if (nodes.empty()) return std::nullopt;
  return nodes.front();
}

auto ValueFailsAt(const ValueBasis& basis, const NodeMatrix& measured) {
  // The predicate captures basis and measured by reference, so it must run before they go out of
  // scope; every caller here uses it within the same call.
  return [&](NodePosition n) {
    return NodeValueFails(basis, ClassifyNode(basis.parameters, n.x, n.y), n.x, n.y,
                          measured.At(n.x, n.y));
  };
}

auto DifferenceFailsAt(const TestParameters& p, const DifferenceLimits& limits,
                       const DifferenceMatrix& differences) {
  return [&](NodePosition n) {
    return NodeDifferenceFails(limits, ClassifyNode(p, n.x, n.y), differences.At(n.x, n.y));
  };
}

}  // namespace

NodeArea ClassifyNode(const TestParameters& p, std::uint8_t x, std::uint8_t y) {
  // This test comes first, so flags beyond the channels in use never make a node Visible or Key.
  if (x >= XChannelsInUse(p) || y >= YChannelsInUse(p)) return NodeArea::Outside;
  if (p.test_va_area_x[x] != 0 && p.test_va_area_y[y] != 0) return NodeArea::Visible;
  if (p.test_key_area_x[x] == 0 || p.test_key_area_y[y] == 0) return NodeArea::Untested;
  // With one key row or one key column, the key map is ignored and every node in the key region is
  // a key.
  if (p.test_key_number_x <= 1 || p.test_key_number_y <= 1) return NodeArea::Key;
  return MultiRowKeyIsKey(p, x, y) ? NodeArea::Key : NodeArea::Untested;
}

JudgedLimits NodeValueLimits(const ValueBasis& basis, NodeArea area, std::uint8_t x, std::uint8_t y) {
  // Under the sample criterion, limits are per node whatever the area; both are 0 beyond the
  // matrix.
  if (basis.criterion == Criterion::SampleDeviation) {
    if (x >= kXChannelCount || y >= kYChannelCount) return {};
    const std::size_t index = NodeIndex(x, y);
    return {basis.limits.lower[index], basis.limits.upper[index]};
  }
  const TestParameters& p = basis.parameters;
  // Any area other than Key gets the VA range; the callers pass only Visible or Key.
  if (area == NodeArea::Key) return {p.rawdata_key_min, p.rawdata_key_max};
  return {p.rawdata_va_min, p.rawdata_va_max};
}

bool NodeValueFails(const ValueBasis& basis, NodeArea area, std::uint8_t x, std::uint8_t y,
                    std::int64_t value) {
  if (area != NodeArea::Visible && area != NodeArea::Key) return false;
  if (basis.criterion == Criterion::SampleDeviation && (x >= kXChannelCount || y >= kYChannelCount)) return false;  // no such node
  const JudgedLimits limits = NodeValueLimits(basis, area, x, y);
  return OutsideRange(value, limits.lower, limits.upper);
}

std::vector<NodePosition> NodesWhere(const TestParameters& parameters,
                                     const std::function<bool(NodePosition)>& pick) {
  // The pick can be any test, not only a failure; MarginalValues uses it to collect marginal
  // nodes.
  return CollectFailing(parameters, pick, false);
}

bool JudgeValues(const ValueBasis& basis, const NodeMatrix& measured) {
  return FirstFailingValue(basis, measured).has_value();
}

std::optional<NodePosition> FirstFailingValue(const ValueBasis& basis, const NodeMatrix& measured) {
  return First(CollectFailing(basis.parameters, ValueFailsAt(basis, measured), true));
}

std::vector<NodePosition> FailingValues(const ValueBasis& basis, const NodeMatrix& measured) {
  return CollectFailing(basis.parameters, ValueFailsAt(basis, measured), false);
}

DifferenceMatrix ComputeDifferences(const NodeMatrix& measured, const NodeMatrix& baseline) {
  DifferenceMatrix differences;
  for (std::size_t i = 0; i < kNodeCount; ++i) {
    // For example, measured 30000 against baseline 20000 gives 10000, and a difference of 40000 is
    // stored as -25536.
    const std::int32_t difference =
        static_cast<std::int32_t>(measured.values[i]) - static_cast<std::int32_t>(baseline.values[i]);
    differences.values[i] = static_cast<std::int16_t>(difference);  // modulo 65536
  }
  return differences;
}

bool NodeDifferenceFails(const DifferenceLimits& limits, NodeArea area, std::int64_t difference) {
  // The comparison is signed, so a negative difference falls below a lower limit of 3000 and
  // fails.
  if (area == NodeArea::Visible)
    return OutsideRange(difference, limits.vaDiffLower, limits.vaDiffUpper);
  if (area == NodeArea::Key)
    return OutsideRange(difference, limits.keyDiffLower, limits.keyDiffUpper);
  return false;
}

bool JudgeDifferences(const TestParameters& parameters, const DifferenceLimits& limits,
                      const DifferenceMatrix& differences) {
  return FirstFailingDifference(parameters, limits, differences).has_value();
}

std::optional<NodePosition> FirstFailingDifference(const TestParameters& parameters,
                                                   const DifferenceLimits& limits,
                                                   const DifferenceMatrix& differences) {
  return First(CollectFailing(parameters, DifferenceFailsAt(parameters, limits, differences), true));
}

std::vector<NodePosition> FailingDifferences(const TestParameters& parameters,
                                             const DifferenceLimits& limits,
                                             const DifferenceMatrix& differences) {
  return CollectFailing(parameters, DifferenceFailsAt(parameters, limits, differences), false);
}

bool DifferenceCellRed(bool diffCriterionEnabled, const DifferenceLimits& limits, NodeArea area,
                       std::int64_t difference) {
  // With the criterion off, no cell is red even when its difference is outside the limits.
  return diffCriterionEnabled && NodeDifferenceFails(limits, area, difference);
}

}  // namespace vn
