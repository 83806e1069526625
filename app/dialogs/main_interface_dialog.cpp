/*
 * Builds the main-interface dialog from three groups and fills them from the tester's state. The
 * repetition check box, the interval list and the difference check box write into tester_.state()
 * as they change. The four limit edits and the sheet radios are read only in closeEvent, which
 * hands their texts and members_ to CloseMainInterfaceControl with this dialog as the actions that
 * emit the timer and layout signals. Initialise must run after the controls exist, since it writes
 * straight into them.
 */
#include "app/dialogs/main_interface_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/fonts.h"

namespace vn {

namespace {

using Id = MainInterfaceControlId;

// Pairs one limit's edit with its label and caption; index i in kLimits is the same i used for
// edits_, labels_ and the exchanged texts.
struct LimitSpec {
  Id editId;
  Id labelId;
  const char* label;
};

// In exchange order.
constexpr LimitSpec kLimits[4] = {
    {Id::KeyDiffUpperEdit, Id::KeyDiffUpperLabel, "按键区合格差值上限"},
    {Id::KeyDiffLowerEdit, Id::KeyDiffLowerLabel, "按键区合格差值下限"},
    {Id::VaDiffUpperEdit, Id::VaDiffUpperLabel, "可视区合格差值上限"},
    {Id::VaDiffLowerEdit, Id::VaDiffLowerLabel, "可视区合格差值下限"},
};

// Shown top to bottom: visible area lower, upper, key area lower, upper.
constexpr std::size_t kDisplayOrder[4] = {kVaDiffLowerEdit, kVaDiffUpperEdit, kKeyDiffLowerEdit, kKeyDiffUpperEdit};

}  // namespace

CMainInterfaceControl::CMainInterfaceControl(Tester& tester, QWidget* parent)
    : DialogWithIds(app::EscapeKey::EndsWithoutCloseProcedure, parent), tester_(tester) {
  setWindowTitle(QStringLiteral("主界面控制"));
  setFont(app::PointFont(app::kDialogFaceName, app::kDialogPointSize));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CreateRepetitionGroup());
  layout->addWidget(CreateDifferenceGroup());
  layout->addWidget(CreateSheetGroup());
  // The dialog cannot be resized and shrinks to its contents.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  Initialise();
}

QWidget* CMainInterfaceControl::CreateRepetitionGroup() {
  auto* group = new QGroupBox(QStringLiteral("数据区属性"), this);
  repetitionBox_ = new QCheckBox(QStringLiteral("自动刷新，时间间隔"), group);
  intervalList_ = new QComboBox(group);
  for (const char* item : kRefreshIntervalItems) intervalList_->addItem(QString::fromUtf8(item));
  unitLabel_ = new QLabel(QStringLiteral("毫秒"), group);
  Register(Id::RepetitionGroup, group);
  Register(Id::AutoRefreshBox, repetitionBox_);
  Register(Id::IntervalList, intervalList_);
  Register(Id::IntervalUnitLabel, unitLabel_);
  auto* row = new QHBoxLayout(group);
  row->addWidget(repetitionBox_);
  row->addWidget(intervalList_);
  row->addWidget(unitLabel_);
  row->addStretch(1);
  // clicked, not toggled, fires on the user's click only, so the setChecked in Initialise does not
  // write the state back.
  connect(repetitionBox_, &QCheckBox::clicked, this, [this](bool checked) {
    tester_.state().autoRefreshEnabled = checked;
    EnableRepetitionControls(checked);
  });
  // This also fires when Initialise sets the index, which writes back the value just read.
  connect(intervalList_, &QComboBox::currentIndexChanged, this,
          [this](int index) { tester_.state().refreshIntervalIndex = index; });
  return group;
}

QWidget* CMainInterfaceControl::CreateDifferenceGroup() {
  auto* group = new QGroupBox(QStringLiteral("附加的判定依据"), this);
  differenceBox_ = new QCheckBox(QStringLiteral("添加差值判定"), group);
  Register(Id::DifferenceGroup, group);
  Register(Id::DifferenceBox, differenceBox_);
  auto* grid = new QGridLayout(group);
  grid->addWidget(differenceBox_, 0, 0, 1, 2);
  for (std::size_t i = 0; i < 4; ++i) {
    labels_[i] = new QLabel(QString::fromUtf8(kLimits[i].label), group);
    edits_[i] = new QLineEdit(group);
    // Wide enough for "-000000" plus a 16-pixel allowance.
    edits_[i]->setFixedWidth(edits_[i]->fontMetrics().horizontalAdvance(QStringLiteral("-000000")) + 16);
    Register(kLimits[i].labelId, labels_[i]);
    Register(kLimits[i].editId, edits_[i]);
  }
  // Grid row 0 holds the check box, and rows 1 to 4 follow kDisplayOrder: row 1 shows
  // edits_[kVaDiffLowerEdit], while the arrays themselves stay in exchange order.
  for (int row = 0; row < 4; ++row) {
    const std::size_t i = kDisplayOrder[row];
    grid->addWidget(labels_[i], row + 1, 0);
    grid->addWidget(edits_[i], row + 1, 1);
  }
  connect(differenceBox_, &QCheckBox::clicked, this, [this](bool checked) {
    tester_.state().diffCriterionEnabled = checked;
    EnableDifferenceControls(checked);
  });
  return group;
}

QWidget* CMainInterfaceControl::CreateSheetGroup() {
  auto* group = new QGroupBox(QStringLiteral("功能片类型"), this);
  gffRadio_ = new QRadioButton(QStringLiteral("GFF /GG /PG"), group);
  ogsRadio_ = new QRadioButton(QStringLiteral("OGS /单层多点"), group);
  Register(Id::SheetGroup, group);
  Register(Id::GffRadio, gffRadio_);
  Register(Id::OgsRadio, ogsRadio_);
  auto* row = new QHBoxLayout(group);
  row->addWidget(gffRadio_);
  row->addWidget(ogsRadio_);
  row->addStretch(1);
  return group;
}

void CMainInterfaceControl::Initialise() {
  const MainWindowState& s = tester_.state();
  repetitionBox_->setChecked(s.autoRefreshEnabled);
  EnableRepetitionControls(s.autoRefreshEnabled);
  intervalList_->setCurrentIndex(s.refreshIntervalIndex);
  differenceBox_->setChecked(s.diffCriterionEnabled);
  EnableDifferenceControls(s.diffCriterionEnabled);
  // members_ keeps the state's values so that closeEvent only has to update the sheet choice
  // before handing them on.
  members_ = MembersFromState(s);
  const MainInterfaceEditTexts texts = FormatMainInterfaceEdits(members_);
  for (std::size_t i = 0; i < 4; ++i) edits_[i]->setText(QString::fromStdString(texts[i]));
  (members_.sheetChoice == SheetType::Ogs ? ogsRadio_ : gffRadio_)->setChecked(true);
}

void CMainInterfaceControl::EnableRepetitionControls(bool enabled) {
  intervalList_->setEnabled(enabled);
  unitLabel_->setEnabled(enabled);
}

// Labels are disabled with their edits, so the whole limit block greys out when the criterion is
// off.
void CMainInterfaceControl::EnableDifferenceControls(bool enabled) {
  for (std::size_t i = 0; i < 4; ++i) {
    labels_[i]->setEnabled(enabled);
    edits_[i]->setEnabled(enabled);
  }
}

MainInterfaceEditTexts CMainInterfaceControl::EditTexts() const {
  MainInterfaceEditTexts texts;
  for (std::size_t i = 0; i < 4; ++i) texts[i] = edits_[i]->text().toStdString();
  return texts;
}

void CMainInterfaceControl::closeEvent(QCloseEvent* event) {
  // The radios are read only here, so a change made while the dialog is open has no effect until
  // the close.
  members_.sheetChoice = ogsRadio_->isChecked() ? SheetType::Ogs : SheetType::Gff;
  // A returned edit index means that entry failed its check: the close is refused and that edit
  // gets the focus with its text selected. An empty result lets the close go on.
  if (const auto edit = CloseMainInterfaceControl(tester_, EditTexts(), members_, *this)) {
    event->ignore();  // stays open on the entry to correct
    edits_[*edit]->setFocus();
    edits_[*edit]->selectAll();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace vn
