/*
 * Builds the node grids and decides the text and colour of each node cell. A grid's size comes
 * from the valid channel counts, clamped to the engine's limits. FillValueGrid and
 * FillDifferenceGrid copy values from a matrix row by row, derive each cell's text from the
 * display area and node class, and mark the cell filled. The colour functions classify the node
 * and then apply the engine's judgement predicates in a fixed order of precedence.
 */
#include "app/widgets/node_cells.h"

#include <algorithm>

#include "platform/format.h"

namespace vn::app {

namespace {

// Clamping keeps a negative or oversized configured count inside the matrix bounds.
int ChannelsInUse(int configured, std::size_t limit) { return std::clamp(configured, 0, int(limit)); }

bool Shown(const TestParameters& p, int x, int y) {
  // A node is shown only when both its X flag and its Y flag are set to 1.
  return p.display_area_x[std::size_t(x)] == 1 && p.display_area_y[std::size_t(y)] == 1;
}

bool Judged(NodeArea area) { return area == NodeArea::Visible || area == NodeArea::Key; }

NodeArea AreaOf(const TestParameters& p, int x, int y) {
  return ClassifyNode(p, std::uint8_t(x), std::uint8_t(y));
}

template <typename Matrix>
void FillGrid(NodeGrid& grid, const TestParameters& parameters, const Matrix& values) {
  for (int y = 0; y < grid.yChannels(); ++y) {
    for (int x = 0; x < grid.xChannels(); ++x) {
      NodeCell& cell = grid.Cell(x, y);
      cell.value = values.At(std::size_t(x), std::size_t(y));
      cell.text = NodeCellText(parameters, x, y, cell.value);
      cell.filled = true;
    }
  }
}

}  // namespace

// Column 0 is the label column; node column k carries channel k - 1, so column 1 is headed " X" +
// P2(0).
std::string ColumnHeader(int column) { return column <= 0 ? std::string() : " X" + P2(column - 1); }

std::string RowLabel(int row) { return "Y" + P2(row); }

ColumnWidths NodeColumnWidths(int screenWidth, int xChannels) {
  // With no X channels the widths default instead of dividing by zero.
  if (xChannels <= 0) return {30, 43};
  const int label = std::min(screenWidth / xChannels, 30);
  // For example, a screen width of 1024 with 32 channels gives label min(32, 30) = 30 and node
  // (994 / 32 = 31) raised to 43; 2000 gives (1970 / 32 = 61) lowered to 60.
  const int node = std::clamp((screenWidth - label) / xChannels, 43, 60);
  return {label, node};
}

// Negative counts become 0. cells_ is declared after both counts, so its size is computed from the
// clamped values.
NodeGrid::NodeGrid(int xChannels, int yChannels)
    : xChannels_(std::max(xChannels, 0)),
      yChannels_(std::max(yChannels, 0)),
      cells_(std::size_t(xChannels_) * std::size_t(yChannels_)) {}

NodeGrid NodeGrid::ForParameters(const TestParameters& p) {
  return NodeGrid(ChannelsInUse(p.x_channel_valid, kXChannelCount), ChannelsInUse(p.y_channel_valid, kYChannelCount));
}

std::string NodeCellText(const TestParameters& parameters, int x, int y, std::int64_t value) {
  // A node outside the display area shows a padded zero whatever its value.
  if (!Shown(parameters, x, y)) return FormatPadded(0, 10);
  // A shown node outside the visible and key areas is blank.
  if (!Judged(AreaOf(parameters, x, y))) return {};
  return FormatPadded(std::int32_t(value), 10);
}

void FillValueGrid(NodeGrid& grid, const TestParameters& parameters, const NodeMatrix& values) {
  FillGrid(grid, parameters, values);
}

void FillDifferenceGrid(NodeGrid& grid, const TestParameters& parameters, const DifferenceMatrix& values) {
  FillGrid(grid, parameters, values);
}

CellColour ValueCellColour(const ValueColourRule& rule, int x, int y, std::int64_t value) {
  const NodeArea area = AreaOf(rule.basis.parameters, x, y);
  if (!Judged(area)) return CellColour::Black;
  // Fault channels are one-based with 0 meaning none; for example, selfTestFaultX = 3 turns column
  // x = 2 blue.
  const bool faultRow = rule.selfTestFaultY != 0 && y == rule.selfTestFaultY - 1;
  const bool faultColumn = rule.selfTestFaultX != 0 && x == rule.selfTestFaultX - 1;
  if (faultRow || faultColumn) return CellColour::Blue;
  // After a reference verification only drift decides red, and the criterion and margin are not
  // consulted.
  if (rule.drifted != nullptr) return rule.drifted->test(NodeIndex(x, y)) ? CellColour::Red : CellColour::Black;
  if (!rule.judged) return CellColour::Black;
  const auto nx = std::uint8_t(x);
  const auto ny = std::uint8_t(y);
  if (NodeValueFails(rule.basis, area, nx, ny, value)) return CellColour::Red;
  // Amber is only checked once the value has passed, so red always wins over amber.
  return NodeValueMarginal(rule.basis, rule.margin, area, nx, ny, value) ? CellColour::Amber : CellColour::Black;
}

CellColour DifferenceCellColour(const DifferenceColourRule& rule, int x, int y, std::int64_t difference) {
  const NodeArea area = AreaOf(rule.parameters, x, y);
  return DifferenceCellRed(rule.diffCriterionEnabled, rule.limits, area, difference) ? CellColour::Red
                                                                                     : CellColour::Black;
}

}  // namespace vn::app
