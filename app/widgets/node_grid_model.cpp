/*
 * Exposes a NodeGrid as a Qt table whose column 0 holds the Y labels and whose column k + 1 holds
 * node x = k. Text is read from the stored cells. Foreground and background colours are computed
 * on each data() call from the current colour rule and the cell's stored value. Callers swap in a
 * new grid with SetGrid and call NotifyColoursChanged when the rule's inputs change.
 */
#include "app/widgets/node_grid_model.h"

#include <QBrush>
#include <QColor>

#include "app/colorref.h"

namespace vn::app {

namespace {

QColor ToColor(CellColour colour) {
  switch (colour) {
    case CellColour::Red: return QColor(255, 0, 0);
    case CellColour::Blue: return QColor(0, 0, 255);
    // An amber cell keeps black text; the amber appears as its background.
    case CellColour::Amber:  // black text on the amber cell
    case CellColour::Black: break;
  }
  return QColor(0, 0, 0);
}

QColor CellBackground(CellColour colour) { return colour == CellColour::Amber ? ToQColor(kAmber) : QColor(Qt::white); }

}  // namespace

NodeGridModel::NodeGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void NodeGridModel::SetGrid(NodeGrid grid) {
  const bool sameShape = grid.xChannels() == grid_.xChannels() && grid.yChannels() == grid_.yChannels();
  // A shape change must be wrapped in a model reset so that views drop their old row and column
  // counts.
  if (!sameShape) beginResetModel();
  grid_ = std::move(grid);
  if (!sameShape) {
    endResetModel();
    return;
  }
  // With the same shape only the node columns are announced, since the label column never changes.
  if (rowCount() > 0 && columnCount() > 1) emit dataChanged(index(0, 1), index(rowCount() - 1, columnCount() - 1));
}

void NodeGridModel::SetColourRule(ColourRule rule) {
  colourRule_ = std::move(rule);
  NotifyColoursChanged();
}

void NodeGridModel::NotifyColoursChanged() {
  // Only ForegroundRole is named in this notification.
  if (rowCount() > 0 && columnCount() > 1)
    emit dataChanged(index(0, 1), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

CellColour NodeGridModel::ColourAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= grid_.xChannels() || y >= grid_.yChannels()) return CellColour::Black;
  const NodeCell& cell = grid_.Cell(x, y);
  // A cell not yet written by a run, or a grid without a rule, stays black.
  if (!cell.filled || !colourRule_) return CellColour::Black;
  return colourRule_(x, y, cell.value);
}

int NodeGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.yChannels(); }

int NodeGridModel::columnCount(const QModelIndex& parent) const {
  // With no rows the table also has no columns, not even the label column.
  return parent.isValid() || grid_.yChannels() == 0 ? 0 : grid_.xChannels() + 1;
}

QVariant NodeGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (index.column() == 0) {
    if (role == Qt::BackgroundRole) return QBrush(Qt::white);
    if (role == Qt::DisplayRole) return QString::fromStdString(RowLabel(index.row()));
    if (role == Qt::ForegroundRole) return QBrush(Qt::black);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
  }
  // Column c shows node x = c - 1, and the row is the Y channel.
  return NodeData(index.column() - 1, index.row(), role);
}

QVariant NodeGridModel::NodeData(int x, int y, int role) const {
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(grid_.Cell(x, y).text);
    case Qt::ForegroundRole: return QBrush(ToColor(ColourAt(x, y)));
    case Qt::BackgroundRole: return QBrush(CellBackground(ColourAt(x, y)));
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    default: return {};
  }
}

void NodeGridModel::SetTitle(const QString& title) {
  title_ = title;
  emit headerDataChanged(Qt::Horizontal, 0, 0);
}

QVariant NodeGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // The title replaces the label column's header in both display and tooltip; when the title is
  // empty that column uses ColumnHeader(0), which is empty.
  if (section == 0 && !title_.isEmpty() && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) return title_;
  if (role == Qt::DisplayRole) return QString::fromStdString(ColumnHeader(section));
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return {};
}

}  // namespace vn::app
