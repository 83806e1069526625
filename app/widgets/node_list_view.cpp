/*
 * Sets up a fixed-size, read-only table view over a NodeGridModel, with single whole-row
 * selection, no vertical header, fixed-size sections, a white-on-black palette whose highlight is
 * the node selection grey, and NodeCellDelegate for painting. ApplyColumnWidths then sets the row
 * height from the font and gives every node column the same width, with a floor on the label
 * column.
 */
#include "app/widgets/node_list_view.h"

#include <algorithm>

#include <QHeaderView>

#include "app/widgets/node_cell_delegate.h"

namespace vn::app {

NodeListView::NodeListView(NodeGridModel* model, QWidget* parent) : QTableView(parent), model_(model) {
  setModel(model_);
  setShowGrid(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setFocusPolicy(Qt::NoFocus);  // the keyboard stays with Start
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  // These palette colours match the ones NodeCellDelegate::initStyleOption produces, so cells the
  // delegate hands to the style are coloured the same way.
  colours.setColor(QPalette::Highlight, NodeSelectionBackground());
  colours.setColor(QPalette::HighlightedText, Qt::black);
  setPalette(colours);
  setItemDelegate(new NodeCellDelegate(this));
}

int NodeListView::LabelColumnMinimum() const {
  // "Y51" is used as the widest row label, and kCellMargin is added as room around it.
  return fontMetrics().horizontalAdvance(QString::fromStdString(RowLabel(51))) + kCellMargin;
}

void NodeListView::ApplyColumnWidths(const ColumnWidths& widths) {
  // The row height follows the current font, so this must run again after the font changes.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  // The computed label width is raised to whatever the label text needs, so a narrow screen cannot
  // clip "Y51".
  const int label = std::max(widths.label, LabelColumnMinimum());
  const int columns = model_->columnCount();
  for (int column = 0; column < columns; ++column) setColumnWidth(column, column == 0 ? label : widths.node);
}

}  // namespace vn::app

