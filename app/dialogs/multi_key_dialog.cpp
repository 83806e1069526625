/*
 * Shows a MultiKeyGrid as a matrix of check boxes under X and beside Y headings. grid_ holds the
 * checked cells, and the boxes only mirror it through ShowCells. A user's toggle goes back through
 * OnCellToggled, which lets the grid refuse invalid cells through the presenter. closeEvent asks
 * the grid to write into target_ and keeps the dialog open when the grid answers StaysOpen.
 */
#include "app/dialogs/multi_key_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/fonts.h"

namespace vn {

namespace {

constexpr int kCellWidth = 32;

}  // namespace

// Heading numbers run on without gaps: column 3 gets 1081 + 3 = 1084.
MultiKeyControlId ColumnHeadingId(int column) {
  return MultiKeyControlId(int(MultiKeyControlId::FirstColumnHeading) + column);
}

MultiKeyControlId RowHeadingId(int row) { return MultiKeyControlId(int(MultiKeyControlId::FirstRowHeading) + row); }

CDefineMultiKeys::CDefineMultiKeys(Presenter& presenter, const KeyChannels& keyX, const KeyChannels& keyY,
                                   KeyMatrixTarget target, QWidget* parent)
    : DialogWithIds(app::EscapeKey::EndsWithoutCloseProcedure, parent),
      presenter_(presenter),
      target_(target),
      grid_(keyX, keyY, target.matrix) {
  setWindowTitle(QStringLiteral("定义多行按键"));
  setFont(app::PointFont(app::kDialogFaceName, app::kDialogPointSize));
  CreateControls();
  ShowHeadings();
  ShowCells();
  // Cells left checked in rows the sheet no longer has are refused at once.
  grid_.RefuseInvalidCells(presenter_);
  ShowCells();
}

void CDefineMultiKeys::CreateControls() {
  auto* instruction = new QLabel(QStringLiteral("请在下面有效区域打勾，选择按键所在的节点："), this);
  Register(MultiKeyControlId::Instruction, instruction);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(0);
  for (int x = 0; x < static_cast<int>(kMultiKeyRows); ++x) {
    // Placeholder captions such as "X03", which ShowHeadings replaces with the grid's headings.
    auto* label = new QLabel(QStringLiteral("X%1").arg(x, 2, 10, QLatin1Char('0')), this);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(kCellWidth);
    Register(ColumnHeadingId(x), label);
    grid->addWidget(label, 0, x + 1);
  }
  for (int y = 0; y < static_cast<int>(kMultiKeyRows); ++y) {
    auto* label = new QLabel(QStringLiteral("Y%1").arg(y, 2, 10, QLatin1Char('0')), this);
    Register(RowHeadingId(y), label);
    grid->addWidget(label, y + 1, 0);
  }
  // A cell's index is column * kMultiKeyRows + row: with eight rows, index 19 sits in column 2,
  // row 3.
  for (std::size_t index = 0; index < grid_.cellCount(); ++index) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("cell%1").arg(index));
    cells_.push_back(box);
    const int column = static_cast<int>(index / kMultiKeyRows);
    const int row = static_cast<int>(index % kMultiKeyRows);
    grid->addWidget(box, row + 1, column + 1, Qt::AlignCenter);
    // toggled also fires on a setChecked made by the program, which is why ShowCells raises
    // updating_.
    connect(box, &QCheckBox::toggled, this, [this, index](bool checked) { OnCellToggled(index, checked); });
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(instruction);
  layout->addLayout(grid);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDefineMultiKeys::ShowHeadings() {
  const std::vector<std::string> columns = grid_.ColumnHeadings();
  for (std::size_t x = 0; x < kMultiKeyRows; ++x) {
    QLabel* label = heading(ColumnHeadingId(static_cast<int>(x)));
    // Columns beyond the grid's column count are hidden, and a caption is set only where a heading
    // string exists.
    label->setVisible(x < grid_.columns());
    if (x < columns.size()) label->setText(QString::fromStdString(columns[x]));
  }
  const auto rows = grid_.RowHeadings();
  for (std::size_t y = 0; y < kMultiKeyRows; ++y) {
    QLabel* label = heading(RowHeadingId(static_cast<int>(y)));
    // A row heading with no value hides that row's label.
    label->setVisible(rows[y].has_value());
    if (rows[y]) label->setText(QString::fromStdString(*rows[y]));
  }
}

void CDefineMultiKeys::ShowCells() {
  // updating_ keeps OnCellToggled from feeding the grid's own values back into it and refusing
  // cells a second time.
  updating_ = true;
  for (std::size_t index = 0; index < cells_.size(); ++index) cells_[index]->setChecked(grid_.Checked(index));
  updating_ = false;
}

void CDefineMultiKeys::OnCellToggled(std::size_t index, bool checked) {
  if (updating_) return;
  grid_.SetChecked(index, checked);
  // The boxes are redrawn from the grid only when it refused a cell, so a refused tick disappears
  // at once.
  if (!grid_.RefuseInvalidCells(presenter_).empty()) ShowCells();
}

// Nothing for an index outside the grid.
QCheckBox* CDefineMultiKeys::cell(std::size_t index) const { return index < cells_.size() ? cells_[index] : nullptr; }

QLabel* CDefineMultiKeys::heading(MultiKeyControlId id) const { return controlAs<QLabel>(id); }

void CDefineMultiKeys::closeEvent(QCloseEvent* event) {
  if (grid_.Close(target_, presenter_) == MultiKeyGrid::CloseOutcome::StaysOpen) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace vn
