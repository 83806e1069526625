// The cells of the two node lists: one row per Y channel, a label column and
// one column per X channel. The texts follow the display area; the colours
// follow the judgement, decided by the same predicates that judge the film,
// on the node's own value.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/margin.h"
#include "engine/node_judgement.h"
#include "engine/node_matrix.h"
#include "engine/test_parameters.h"

namespace vn::app {

// Red and blue are the text colours of failing values and of the channels
// the self test blamed; amber is the cell of a marginal value (black text
// on amber, kAmber), shown only while the station sets a margin.
enum class CellColour { Black, Red, Blue, Amber };

// " X 0" .. " X31" for node column k + 1; the label column (0) has an empty header.
std::string ColumnHeader(int column);
// "Y 0" .. "Y51".
std::string RowLabel(int row);

struct ColumnWidths {
  int label = 0;  // column 0
  int node = 0;   // every node column
  friend bool operator==(const ColumnWidths&, const ColumnWidths&) = default;
};
// label = screen width / X channels, at most 30; node = (screen width - label) / X channels, 43..60.
ColumnWidths NodeColumnWidths(int screenWidth, int xChannels);

struct NodeCell {
  std::string text;
  std::int64_t value = 0;  // the node's value as measured, which its colour is judged on
  bool filled = false;     // false until a run wrote the cell
};

// The node cells of one list, for the channels in use.
class NodeGrid {
 public:
  NodeGrid() = default;
  NodeGrid(int xChannels, int yChannels);
  static NodeGrid ForParameters(const TestParameters& parameters);

  int xChannels() const { return xChannels_; }
  int yChannels() const { return yChannels_; }
  const NodeCell& Cell(int x, int y) const { return cells_[Index(x, y)]; }
  NodeCell& Cell(int x, int y) { return cells_[Index(x, y)]; }

 private:
  std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(xChannels_) + std::size_t(x); }
  int xChannels_ = 0;
  int yChannels_ = 0;
  std::vector<NodeCell> cells_;
};

// A shown node of the visible or key area gives its value right-aligned in
// five characters, a shown untested node an empty cell, a node outside the
// display area "    0".
std::string NodeCellText(const TestParameters& parameters, int x, int y, std::int64_t value);

void FillValueGrid(NodeGrid& grid, const TestParameters& parameters, const NodeMatrix& values);
void FillDifferenceGrid(NodeGrid& grid, const TestParameters& parameters, const DifferenceMatrix& values);

// One flag per node, at NodeIndex(x, y).
using NodeFlags = std::bitset<kNodeCount>;

// Value list: red where the node's value fails (VA and KEY nodes only), blue
// on the X column and the Y row the self test blamed (fault channels are
// channel + 1, 0 for none); blue wins over red. With a margin, amber where
// a judged value passed within it (engine/margin.h); red and blue win over
// amber. After a reference verification red marks the nodes that drifted
// from their reference instead of the values that fail the criterion.
struct ValueColourRule {
  const ValueBasis& basis;
  std::uint8_t selfTestFaultX = 0;
  std::uint8_t selfTestFaultY = 0;
  bool judged = true;  // false after a sample capture: no value is red
  MarginSetting margin = {};           // off: no cell is amber
  const NodeFlags* drifted = nullptr;  // a reference verification's drifted nodes
};
CellColour ValueCellColour(const ValueColourRule& rule, int x, int y, std::int64_t value);

// Difference list: red only while the difference criterion is on and the
// node's difference fails; never blue.
struct DifferenceColourRule {
  const TestParameters& parameters;
  bool diffCriterionEnabled = false;
  const DifferenceLimits& limits;
};
CellColour DifferenceCellColour(const DifferenceColourRule& rule, int x, int y, std::int64_t difference);

}  // namespace vn::app
