/*
 * Builds the modeless sample-arrangement dialog: a fixed-size table of samples beside a column of
 * buttons and a deviation group. It also carries out the view calls through which logic_ fills and
 * reads those controls. Button and radio clicks go straight to logic_. Two timers poll it:
 * linkTimer_ calls LinkTick while the dialog is shown, and captureTimer_ polls CaptureFinished
 * after a capture starts. Closing hides the dialog and stops the link timer, keeping the table for
 * the next ShowCentredOver.
 */
#include "app/dialogs/sample_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/fonts.h"

namespace vn {

namespace {

// Every list cell is drawn in black text on a cyan background.
const QColor kListText(0, 0, 0);
const QColor kListBackground(0, 255, 255);
// The table's height is sized for twelve rows; beyond that the always-on vertical scroll bar takes
// over.
constexpr int kVisibleRows = 12;

using Id = ArrangeSampleControlId;

// Controls that SetEnabled switches together for the absolute method.
constexpr Id kAbsoluteControlIds[] = {Id::AbsoluteLowerLabel, Id::AbsoluteLowerEdit, Id::AbsoluteUpperLabel,
                                      Id::AbsoluteUpperEdit};
// The same for the percentage method, including the "%" unit labels.
constexpr Id kPercentageControlIds[] = {Id::PercentageLowerLabel, Id::PercentageLowerEdit, Id::PercentageLowerUnit,
                                        Id::PercentageUpperLabel, Id::PercentageUpperEdit, Id::PercentageUpperUnit};
// The deviation edits in exchange order.
constexpr Id kDeviationEditIds[4] = {Id::AbsoluteLowerEdit, Id::AbsoluteUpperEdit, Id::PercentageLowerEdit,
                                     Id::PercentageUpperEdit};

// A control and its caption.
struct CaptionSpec {
  Id id;
  const char* caption;
};

// Top to bottom.
constexpr CaptionSpec kButtons[] = {{Id::CaptureButton, "获取一个样本"},   {Id::AverageButton, "生成平均样本"},
                                   {Id::ClearButton, "清空列表"},         {Id::UseSelectedButton, "使用选中样本"},
                                   {Id::ImportButton, "导入样本文件"},    {Id::ExportButton, "导出样本文件"}};

// The lower-limit captions carry the minus sign, shown just before the edit's text.
constexpr CaptionSpec kDeviationLabels[] = {{Id::AbsoluteLowerLabel, "偏差下限= -"},  {Id::AbsoluteUpperLabel, "偏差上限="},
                                          {Id::PercentageLowerLabel, "偏差下限= -"}, {Id::PercentageLowerUnit, "%"},
                                          {Id::PercentageUpperLabel, "偏差上限="},   {Id::PercentageUpperUnit, "%"}};

// Where the deviation group's labels and edits sit: row, column.
struct GridSpot {
  Id id;
  int row;
  int column;
};

// Rows 0 and 3 are left for the two radio buttons, which span three columns, so each method's
// labels and edits sit under its own radio.
constexpr GridSpot kDeviationGrid[] = {
    {Id::AbsoluteLowerLabel, 1, 0},   {Id::AbsoluteLowerEdit, 1, 1},   {Id::AbsoluteUpperLabel, 2, 0},
    {Id::AbsoluteUpperEdit, 2, 1},    {Id::PercentageLowerLabel, 4, 0}, {Id::PercentageLowerEdit, 4, 1},
    {Id::PercentageLowerUnit, 4, 2},  {Id::PercentageUpperLabel, 5, 0}, {Id::PercentageUpperEdit, 5, 1},
    {Id::PercentageUpperUnit, 5, 2},
};

}  // namespace

// Escape hides the modeless dialog as the close box does, so the settings are
// written and timer 10 does not go on polling for a hidden dialog.
CArrangeSample::CArrangeSample(Tester& tester, FileChooser& files, QWidget* parent)
    : DialogWithIds(app::EscapeKey::RunsCloseProcedure, parent), logic_(tester, *this, files) {
  setWindowTitle(QStringLiteral("整理样本"));
  setFont(app::PointFont(app::kDialogFaceName, app::kDialogPointSize));
  setModal(false);
  CreateList();
  auto* side = new QVBoxLayout;
  side->addWidget(CreateButtons());
  side->addWidget(CreateDeviationGroup());
  side->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(side);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Calls LinkTick every kTimerPeriodMs until closeEvent stops the timer.
  connect(&linkTimer_, &QTimer::timeout, this, [this] { logic_.LinkTick(); });
  connect(&captureTimer_, &QTimer::timeout, this, [this] { OnCaptureTimer(); });
  // Runs after every control is built and registered, so any view call from logic_ finds them.
  logic_.Create();
  linkTimer_.start(kTimerPeriodMs);
}

void CArrangeSample::CreateList() {
  list_ = new QTableWidget(0, static_cast<int>(kSampleListColumns), this);
  Register(Id::SampleList, list_);
  QStringList headings;
  int width = 0;
  for (const SampleListColumn& column : SampleListColumns()) headings << QString::fromUtf8(column.heading);
  list_->setHorizontalHeaderLabels(headings);
  // Column widths are summed to size the table, so no horizontal scrolling is needed.
  for (int c = 0; c < static_cast<int>(kSampleListColumns); ++c) {
    list_->setColumnWidth(c, SampleListColumns()[static_cast<std::size_t>(c)].width);
    width += SampleListColumns()[static_cast<std::size_t>(c)].width;
  }
  list_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->verticalHeader()->hide();
  list_->setShowGrid(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  const int rowHeight = list_->verticalHeader()->defaultSectionSize();
  // Width is the columns plus the scroll bar plus the frame on both sides; height is the header
  // plus twelve default rows plus the frame.
  list_->setFixedSize(width + list_->verticalScrollBar()->sizeHint().width() + 2 * list_->frameWidth(),
                      list_->horizontalHeader()->sizeHint().height() + kVisibleRows * rowHeight +
                          2 * list_->frameWidth());
}

QWidget* CArrangeSample::CreateButtons() {
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  for (const CaptionSpec& b : kButtons) {
    auto* button = app::PlainButton(b.caption, box);
    Register(b.id, button);
    column->addWidget(button);
  }
  selectAll_ = new QCheckBox(QStringLiteral("全选"), box);
  Register(Id::SelectAllBox, selectAll_);
  column->addWidget(selectAll_);

  // Connects a registered push button's click to an action, finding the button by its number
  // through controlAs.
  const auto onClick = [this](Id id, auto action) {
    connect(controlAs<QPushButton>(id), &QPushButton::clicked, this, action);
  };
  onClick(Id::CaptureButton, [this] { Capture(); });
  onClick(Id::AverageButton, [this] { logic_.Average(); });
  onClick(Id::ClearButton, [this] { logic_.Clear(); });
  onClick(Id::UseSelectedButton, [this] { logic_.UseSelected(); });
  onClick(Id::ImportButton, [this] { logic_.Import(); });
  onClick(Id::ExportButton, [this] { logic_.Export(); });
  connect(selectAll_, &QCheckBox::clicked, this, [this](bool checked) { logic_.SelectAll(checked); });
  return box;
}

QWidget* CArrangeSample::CreateDeviationGroup() {
  auto* group = new QGroupBox(QStringLiteral("设置测试标准"), this);
  Register(Id::DeviationGroup, group);
  absoluteRadio_ = new QRadioButton(QStringLiteral("绝对偏差"), group);
  percentageRadio_ = new QRadioButton(QStringLiteral("偏差百分比"), group);
  Register(Id::AbsoluteRadio, absoluteRadio_);
  Register(Id::PercentageRadio, percentageRadio_);
  auto* radios = new QButtonGroup(group);
  radios->addButton(absoluteRadio_);
  radios->addButton(percentageRadio_);
  // Labels are kept only through Register and are found again by number when the grid is laid out.
  for (const CaptionSpec& l : kDeviationLabels) Register(l.id, new QLabel(QString::fromUtf8(l.caption), group));
  for (std::size_t i = 0; i < 4; ++i) {
    deviationEdits_[i] = new QLineEdit(group);
    // Wide enough for "-0000000" plus a 16-pixel allowance.
    deviationEdits_[i]->setFixedWidth(deviationEdits_[i]->fontMetrics().horizontalAdvance(QStringLiteral("-0000000")) + 16);
    Register(kDeviationEditIds[i], deviationEdits_[i]);
  }
  auto* grid = new QGridLayout(group);
  grid->addWidget(absoluteRadio_, 0, 0, 1, 3);
  grid->addWidget(percentageRadio_, 3, 0, 1, 3);
  // control(spot.id) finds each label and edit created above, since every id in kDeviationGrid has
  // been registered by this point.
  for (const GridSpot& spot : kDeviationGrid) grid->addWidget(control(spot.id), spot.row, spot.column);
  // A radio click passes the method straight to logic_; the setChecked calls in ShowDeviation do
  // not emit clicked.
  connect(absoluteRadio_, &QRadioButton::clicked, this, [this] { logic_.ChooseDeviationMethod(kAbsoluteDeviation); });
  connect(percentageRadio_, &QRadioButton::clicked, this,
          [this] { logic_.ChooseDeviationMethod(kPercentageDeviation); });
  return group;
}

void CArrangeSample::Capture() {
  // Only a capture that logic_ reports as Requested starts the polling; any other outcome leaves
  // the timers as they were.
  if (logic_.Capture() != CaptureStart::Requested) return;
  // The owner is told through captureTimerRequested before this dialog starts its own poll.
  emit captureTimerRequested();
  captureTimer_.start(kTimerPeriodMs);
}

void CArrangeSample::OnCaptureTimer() {
  // Polls every kTimerPeriodMs until logic_ reports the capture finished.
  if (logic_.CaptureFinished()) captureTimer_.stop();
}

// Passes a finished run's outcome on to logic_.
void CArrangeSample::StoreCapturedSample(const RunOutcome& outcome) { logic_.StoreCapturedSample(outcome); }

void CArrangeSample::ShowCentredOver(QWidget* window) {
  adjustSize();
  // The dialog's own centre is subtracted from the window's frame centre, so the two centres line
  // up. A null window leaves the position as it was.
  if (window != nullptr) move(window->frameGeometry().center() - rect().center());
  // One tick before showing brings the controls up to date at once, instead of after the first
  // period.
  logic_.LinkTick();
  linkTimer_.start(kTimerPeriodMs);  // the capture button follows the board while the dialog is shown
  show();
  raise();
  activateWindow();
}

void CArrangeSample::closeEvent(QCloseEvent* event) {
  // logic_.Close runs first, while the controls still hold their entries, and only then does the
  // polling stop.
  logic_.Close();
  linkTimer_.stop();
  QDialog::closeEvent(event);  // hidden, not destroyed: the list stays for the next showing
}

void CArrangeSample::InsertRow(std::size_t row, const SampleRowTexts& texts) {
  const int r = static_cast<int>(row);
  list_->insertRow(r);
  for (int c = 0; c < static_cast<int>(kSampleListColumns); ++c) {
    auto* item = new QTableWidgetItem(QString::fromStdString(texts[static_cast<std::size_t>(c)]));
    item->setTextAlignment(Qt::AlignCenter);
    item->setForeground(kListText);
    item->setBackground(kListBackground);
    // Only column 0 can be ticked, and no cell can be edited.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | (c == 0 ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    if (c == 0) item->setCheckState(Qt::Unchecked);
    list_->setItem(r, c, item);
  }
}

void CArrangeSample::RemoveAllRows() { list_->setRowCount(0); }

std::size_t CArrangeSample::RowCount() const { return static_cast<std::size_t>(list_->rowCount()); }

bool CArrangeSample::RowTicked(std::size_t row) const {
  const QTableWidgetItem* item = list_->item(static_cast<int>(row), 0);
  // A missing row reads as unticked.
  return item != nullptr && item->checkState() == Qt::Checked;
}

void CArrangeSample::SetRowTicked(std::size_t row, bool ticked) {
  // A row with no first item is ignored.
  if (QTableWidgetItem* item = list_->item(static_cast<int>(row), 0)) item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

DeviationEditTexts CArrangeSample::DeviationTexts() const {
  DeviationEditTexts texts;
  for (std::size_t i = 0; i < 4; ++i) texts[i] = deviationEdits_[i]->text().toStdString();
  return texts;
}

int CArrangeSample::DeviationMethodChoice() const {
  if (absoluteRadio_->isChecked()) return kAbsoluteDeviation;
  if (percentageRadio_->isChecked()) return kPercentageDeviation;
  // Gives -1 when neither radio is checked, which is how ShowDeviation leaves them for an unknown
  // stored method.
  return -1;
}

void CArrangeSample::ShowDeviation(const DeviationSettings& settings) {
  QButtonGroup* radios = absoluteRadio_->group();
  // An exclusive group would refuse to uncheck its checked button, so exclusivity is lifted while
  // both radios are set.
  radios->setExclusive(false);  // a stored method other than 0 and 1 checks neither
  absoluteRadio_->setChecked(settings.DeviationMethod == kAbsoluteDeviation);
  percentageRadio_->setChecked(settings.DeviationMethod == kPercentageDeviation);
  radios->setExclusive(true);
  const DeviationEditTexts texts = FormatDeviationEdits(settings);
  for (std::size_t i = 0; i < 4; ++i) deviationEdits_[i]->setText(QString::fromStdString(texts[i]));
}

void CArrangeSample::FocusDeviationEdit(std::size_t edit) {
  // An edit number out of range is ignored.
  if (edit < deviationEdits_.size()) deviationEdits_[edit]->setFocus();
}

void CArrangeSample::SetEnabled(ArrangeSampleControl which, bool enabled) {
  // control() gives nothing for an unregistered id; every id used below is registered during
  // construction.
  const auto enable = [&](Id id) { control(id)->setEnabled(enabled); };
  switch (which) {
    case ArrangeSampleControl::CaptureButton: enable(Id::CaptureButton); break;
    case ArrangeSampleControl::AverageButton: enable(Id::AverageButton); break;
    case ArrangeSampleControl::ClearButton: enable(Id::ClearButton); break;
    case ArrangeSampleControl::UseButton: enable(Id::UseSelectedButton); break;
    case ArrangeSampleControl::ImportButton: enable(Id::ImportButton); break;
    case ArrangeSampleControl::ExportButton: enable(Id::ExportButton); break;
    case ArrangeSampleControl::SelectAllBox: enable(Id::SelectAllBox); break;
    case ArrangeSampleControl::AbsoluteControls:
      for (const Id id : kAbsoluteControlIds) enable(id);
      break;
    case ArrangeSampleControl::PercentageControls:
      for (const Id id : kPercentageControlIds) enable(id);
      break;
  }
}

// The caption comes from logic_, so the box's text can change along with its state.
void CArrangeSample::ShowSelectAll(bool ticked, const std::string& caption) {
  selectAll_->setChecked(ticked);
  selectAll_->setText(QString::fromStdString(caption));
}

}  // namespace vn
