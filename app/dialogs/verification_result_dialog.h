// The outcome of a reference film verification that found drifted nodes:
// the summary (reference, tolerance, compared nodes, mean and largest drift)
// and a table of every drifted node with its reference value, the value
// measured now, the drift and the drift allowed. Modeless, created once by
// the main window and shown again after each such verification.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vn {
struct VerificationRecord;
}

namespace vn::app {

class CVerificationResultDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CVerificationResultDlg(QWidget* parent = nullptr);

  // Fills the summary and the table from the record.
  void ShowRecord(const VerificationRecord& record);
  // Centred over the window, shown and raised.
  void ShowCentredOver(QWidget* window);

  QLabel* summary() const { return summary_; }
  QTableWidget* table() const { return table_; }
  QPushButton* closeButton() const { return closeButton_; }

 private:
  QLabel* summary_;
  QTableWidget* table_;
  QPushButton* closeButton_;
};

}  // namespace vn::app
