/*
 * Builds the dialog that shows one verification record: a mouse-selectable summary label above a
 * read-only six-column table of drifted nodes, with a close button at the bottom right. ShowRecord
 * refills both the label and the table from a record each time it is called, so one dialog can be
 * reused for every record. ShowCentredOver then places the dialog, shows it and brings it to the
 * front.
 */
#include "app/dialogs/verification_result_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/ng_reason.h"
#include "results/reference_verification.h"

namespace vn::app {

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 420;

// Only positive values get an explicit plus sign. For example, 12 gives "+12", while 0 gives "0"
// and -5 gives "-5" exactly as QString::number prints them.
QString Signed(std::int64_t value) { return (value > 0 ? QStringLiteral("+") : QString()) + QString::number(value); }

// Any area other than NodeArea::Key is labelled VA.
QString AreaWords(NodeArea area) { return area == NodeArea::Key ? QStringLiteral("按键") : QStringLiteral("VA"); }

// Each cell is centred and selectable but lacks Qt::ItemIsEditable, so it stays read-only apart
// from the table's edit triggers; the table owns the item once setItem takes it.
QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignCenter);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

CVerificationResultDlg::CVerificationResultDlg(QWidget* parent)
    : QDialog(parent),
      summary_(new QLabel(this)),
      table_(new QTableWidget(0, 6, this)),
      closeButton_(new QPushButton(QStringLiteral("关闭"), this)) {
  setWindowTitle(QStringLiteral("参考膜片验证结果"));
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("节点"), QStringLiteral("区域"), QStringLiteral("参考值"), QStringLiteral("实测值"),
       QStringLiteral("偏移"), QStringLiteral("允许偏移")});
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(closeButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
  resize(kWidth, kHeight);
}

void CVerificationResultDlg::ShowRecord(const VerificationRecord& record) {
  // The summary is the operator log's, without the list of nodes the table holds.
  const ReferenceTolerance tolerance = ParseReferenceTolerance(record.tolerance).value_or(ReferenceTolerance{});
  QStringList lines;
  for (const std::string& line : VerificationLogLines(record, tolerance, 0))
    if (line.rfind("  ", 0) != 0) lines << QString::fromStdString(line);
  summary_->setText(lines.join(QLatin1Char('\n')));

  const std::vector<DriftedNode>& drifted = record.result.drifted;
  // Resetting the row count removes rows left from a longer earlier record, and the loop then
  // overwrites every remaining row.
  table_->setRowCount(int(drifted.size()));
  for (int row = 0; row < int(drifted.size()); ++row) {
    const DriftedNode& n = drifted[std::size_t(row)];
    table_->setItem(row, 0, Cell(QString::fromStdString(NodeLabel(n.node))));
    table_->setItem(row, 1, Cell(AreaWords(n.area)));
    table_->setItem(row, 2, Cell(QString::number(n.reference)));
    table_->setItem(row, 3, Cell(QString::number(n.measured)));
    table_->setItem(row, 4, Cell(Signed(n.drift)));
    table_->setItem(row, 5, Cell(QString::number(n.allowed)));
  }
  // A reused dialog would otherwise keep the scroll position of the previous record.
  table_->scrollToTop();
}

void CVerificationResultDlg::ShowCentredOver(QWidget* window) {
  // Puts the dialog's centre on the window's frame centre; with a null window the dialog keeps its
  // current position.
  if (window != nullptr) move(window->frameGeometry().center() - rect().center());
  show();
  // raise and activateWindow bring an already open dialog to the front.
  raise();
  activateWindow();
}

}  // namespace vn::app
