// The multi-row key dialog "定义多行按键": a grid of check boxes, one column
// per key X channel and eight rows, under column headings naming the key X
// channels and beside row headings naming the key Y channels. An accepted
// close writes the definition back into the configuration dialog's key
// matrix; Escape ends it without writing anything.
#pragma once

#include <vector>

#include "app/dialogs/dialog_base.h"
#include "config/multi_key_grid.h"
#include "platform/presenter.h"

class QCheckBox;
class QLabel;

namespace vn {

// The headings and the instruction by the numbers they have always had:
// a column heading per key X channel and a row heading per key Y channel.
enum class MultiKeyControlId : int {
  FirstColumnHeading = 1081,  // .. 1088
  FirstRowHeading = 1089,     // .. 1096
  Instruction = 1097,
};
MultiKeyControlId ColumnHeadingId(int column);
MultiKeyControlId RowHeadingId(int row);

class CDefineMultiKeys : public app::DialogWithIds<MultiKeyControlId> {
  Q_OBJECT

 public:
  CDefineMultiKeys(Presenter& presenter, const KeyChannels& keyX, const KeyChannels& keyY, KeyMatrixTarget target,
                   QWidget* parent = nullptr);

  // Cell x * 8 + y.
  QCheckBox* cell(std::size_t index) const;
  // A heading or the instruction.
  QLabel* heading(MultiKeyControlId id) const;
  const MultiKeyGrid& grid() const { return grid_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void ShowHeadings();
  void OnCellToggled(std::size_t index, bool checked);
  void ShowCells();

  Presenter& presenter_;
  KeyMatrixTarget target_;
  MultiKeyGrid grid_;
  std::vector<QCheckBox*> cells_;
  bool updating_ = false;
};

}  // namespace vn
