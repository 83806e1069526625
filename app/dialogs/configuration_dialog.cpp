/*
 * Lays out the configuration dialog and serves as the view handed to its ConfigurateLogic. The
 * logic holds the values and the channel checks. ShowMembers, ShowChecks, ShowEditText and
 * FocusEdit put that state on the screen, while edits, radio clicks, list checks and button clicks
 * are forwarded to the logic. Six count and limit fields sit in a basic group, and six channel
 * check lists, one per axis and list kind, fill a two-row grid. Closing asks the logic first and
 * can be refused.
 */
#include "app/dialogs/configuration_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialogs/multi_key_dialog.h"
#include "app/fonts.h"
#include "app/widgets/channel_check_list.h"

namespace vn {

namespace {

using Id = ConfigurateControlId;

constexpr int kListColumnWidth = 50;
constexpr int kXListRows = 8;   // 32 items in 4 columns
constexpr int kYListRows = 13;  // 52 items in 4 columns
constexpr int kListColumns = 4;

// One labelled field. edits_[i] is made from kEdits[i], so the order here fixes which field
// indices such as kXCountEdit name.
struct EditSpec {
  Id editId;
  Id labelId;
  const char* label;
};

constexpr EditSpec kEdits[kConfigurateEditCount] = {
    {Id::XCountEdit, Id::XCountLabel, "X有效通道数量="},     {Id::YCountEdit, Id::YCountLabel, "Y有效通道数量="},
    {Id::VaLowerEdit, Id::VaLowerLabel, "可视区合格下限="},   {Id::VaUpperEdit, Id::VaUpperLabel, "可视区合格上限="},
    {Id::KeyLowerEdit, Id::KeyLowerLabel, "按键区合格下限="}, {Id::KeyUpperEdit, Id::KeyUpperLabel, "按键区合格上限="},
};

// Item texts for every channel of one axis, in item order, as the check lists show them.
std::vector<std::string> ChannelTexts(ChannelAxis axis) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < ChannelItemCount(axis); ++i) texts.push_back(ChannelItemText(axis, i));
  return texts;
}

}  // namespace

CConfigurate::CConfigurate(Tester& tester, FileChooser& files, QWidget* parent)
    : DialogWithIds(app::EscapeKey::RunsCloseProcedure, parent), tester_(tester), logic_(tester, *this, files) {
  setWindowTitle(QStringLiteral("配置参数"));
  setFont(app::PointFont(app::kDialogFaceName, app::kDialogPointSize));
  // Controls are built before Initialise, because the display methods below dereference edits_,
  // lists_ and the radio buttons.
  CreateControls();
  logic_.Initialise();
}

CConfigurate::~CConfigurate() = default;

void CConfigurate::CreateControls() {
  auto* top = new QHBoxLayout;
  top->addWidget(CreateBasicGroup());
  top->addWidget(CreateCriterionGroup());
  top->addWidget(CreateButtons());
  top->addStretch(1);

  auto* lists = new QGridLayout;
  // Rows are axes (0 for X, 1 for Y) and columns are list kinds: display, visible area, key area.
  const struct {
    Id groupId, listId;
    const char* caption;
    ChannelAxis axis;
    ChannelList which;
    int row, column;
  } specs[] = {
      {Id::XDisplayGroup, Id::XDisplayList, "X通道显示区域", ChannelAxis::X, ChannelList::Display, 0, 0},
      {Id::YDisplayGroup, Id::YDisplayList, "Y通道显示区域", ChannelAxis::Y, ChannelList::Display, 1, 0},
      {Id::XVisibleAreaGroup, Id::XVisibleAreaList, "可视区的X通道测试区域", ChannelAxis::X, ChannelList::VisibleArea, 0, 1},
      {Id::YVisibleAreaGroup, Id::YVisibleAreaList, "可视区的Y通道测试区域", ChannelAxis::Y, ChannelList::VisibleArea, 1, 1},
      {Id::XKeyAreaGroup, Id::XKeyAreaList, "按键区的X通道测试区域", ChannelAxis::X, ChannelList::KeyArea, 0, 2},
      {Id::YKeyAreaGroup, Id::YKeyAreaList, "按键区的Y通道测试区域", ChannelAxis::Y, ChannelList::KeyArea, 1, 2},
  };
  for (const auto& s : specs)
    lists->addWidget(CreateListGroup(s.groupId, s.listId, s.caption, s.axis, s.which), s.row, s.column);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(lists);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* CConfigurate::CreateBasicGroup() {
  auto* group = new QGroupBox(QStringLiteral("基本参数"), this);
  Register(Id::BasicGroup, group);
  auto* grid = new QGridLayout(group);
  for (std::size_t i = 0; i < kConfigurateEditCount; ++i) {
    auto* label = new QLabel(QString::fromUtf8(kEdits[i].label), group);
    auto* edit = new QLineEdit(group);
    // Wide enough for six digits, plus 16 pixels.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    Register(kEdits[i].labelId, label);
    Register(kEdits[i].editId, edit);
    edits_[i] = edit;
    // Two fields per row: field i goes to row i/2, its label to column (i%2)*2 and its edit just
    // right of the label. For example, i = 3 lands in row 1, with the label in column 2 and the
    // edit in column 3.
    const int row = static_cast<int>(i / 2);
    const int column = static_cast<int>(i % 2) * 2;
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
  }
  // A count takes effect when its editing is finished (Enter or leaving the
  // field), not on every keystroke; a field left unchanged does nothing.
  connect(edits_[kXCountEdit], &QLineEdit::editingFinished, this, [this] { CountEditingFinished(ChannelAxis::X); });
  connect(edits_[kYCountEdit], &QLineEdit::editingFinished, this, [this] { CountEditingFinished(ChannelAxis::Y); });
  return group;
}

QWidget* CConfigurate::CreateCriterionGroup() {
  auto* group = new QGroupBox(QStringLiteral("判定依据"), this);
  Register(Id::CriterionGroup, group);
  valueRangeRadio_ = new QRadioButton(QStringLiteral("测试值上下限范围"), group);
  deviationRadio_ = new QRadioButton(QStringLiteral("样本偏差"), group);
  Register(Id::ValueRangeRadio, valueRangeRadio_);
  Register(Id::SampleDeviationRadio, deviationRadio_);
  auto* column = new QVBoxLayout(group);
  column->addWidget(valueRangeRadio_);
  column->addWidget(deviationRadio_);
  connect(valueRangeRadio_, &QRadioButton::clicked, this, [this] { logic_.ChooseCriterion(Criterion::ValueRange); });
  connect(deviationRadio_, &QRadioButton::clicked, this, [this] { logic_.ChooseCriterion(Criterion::SampleDeviation); });
  return group;
}

QWidget* CConfigurate::CreateButtons() {
  auto* box = new QWidget(this);
  auto* importButton = app::PlainButton("导入配置", box);
  auto* exportButton = app::PlainButton("导出配置", box);
  multiKeyButton_ = app::PlainButton("定义多行按键", box);
  Register(Id::ImportButton, importButton);
  Register(Id::ExportButton, exportButton);
  Register(Id::MultiKeyButton, multiKeyButton_);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(importButton);
  column->addWidget(exportButton);
  column->addWidget(multiKeyButton_);
  column->addStretch(1);
  connect(importButton, &QPushButton::clicked, this, [this] { logic_.Import(); });
  connect(exportButton, &QPushButton::clicked, this, [this] { logic_.Export(); });
  connect(multiKeyButton_, &QPushButton::clicked, this, [this] { DefineMultiKeys(); });
  return box;
}

QWidget* CConfigurate::CreateListGroup(Id groupId, Id listId, const char* caption, ChannelAxis axis,
                                       ChannelList which) {
  auto* group = new QGroupBox(QString::fromUtf8(caption), this);
  auto* list = new CChannelCheckList(axis == ChannelAxis::X ? kXListRows : kYListRows, kListColumns,
                                     kListColumnWidth, group);
  list->SetItems(ChannelTexts(axis));
  Register(groupId, group);
  Register(listId, list);
  // Keyed by axis and list kind; list() and ShowChecks find the lists through this map.
  lists_[{axis, which}] = list;
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(list);
  // Forwards each check change with the axis and list kind captured when the group was made.
  connect(list, &CChannelCheckList::checkChanged, this, [this, axis, which](int item, bool checked) {
    logic_.ListCheckChanged(axis, which, static_cast<std::size_t>(item), checked);
  });
  return group;
}

void CConfigurate::DefineMultiKeys() {
  // Nothing opens while the logic reports that multi-key definition is unavailable.
  if (!logic_.MultiKeyDefinitionAvailable()) return;
  ConfigurateState& s = logic_.state();
  // Works on the key channels and key matrix held in the logic's state, and runs modal.
  CDefineMultiKeys dialog(tester_.presenter(), s.keyX, s.keyY, {s.keyMatrix, s.matrixEdited}, this);
  dialog.exec();
}

// Any axis and list pair from the six made in CreateControls is present here.
CChannelCheckList* CConfigurate::list(ChannelAxis axis, ChannelList which) const { return lists_.at({axis, which}); }

void CConfigurate::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the dialog open when the logic decides it should stay.
  if (logic_.Close() == CloseOutcome::StaysOpen) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

ConfigurateEditTexts CConfigurate::EditTexts() const {
  ConfigurateEditTexts texts;
  // Raw texts of all six fields in kEdits order, without parsing.
  for (std::size_t i = 0; i < kConfigurateEditCount; ++i) texts[i] = edits_[i]->text().toStdString();
  return texts;
}

void CConfigurate::ShowMembers(const ConfigurateMembers& members) {
  const ConfigurateEditTexts texts = FormatConfigurateEdits(members);
  for (std::size_t i = 0; i < kConfigurateEditCount; ++i) {
    const QString text = QString::fromStdString(texts[i]);
    // Only texts that differ are set, because setText moves the cursor to the end and clears the
    // modified flag that CountEditingFinished relies on.
    if (edits_[i]->text() != text) edits_[i]->setText(text);
  }
  valueRangeRadio_->setChecked(members.criterionChoice == Criterion::ValueRange);
  deviationRadio_->setChecked(members.criterionChoice == Criterion::SampleDeviation);
}

void CConfigurate::ShowChecks(const ConfigurateState& state) {
  for (const auto& [key, list] : lists_) {
    // Each list shows the flags of its own axis and list kind, item by item; a non-zero flag
    // checks the item.
    const AxisChecks& checks = key.first == ChannelAxis::X ? state.x : state.y;
    const ChannelFlags& flags = checks.List(key.second);
    for (std::size_t i = 0; i < ChannelItemCount(key.first); ++i) list->SetChecked(static_cast<int>(i), flags[i] != 0);
  }
}

void CConfigurate::SetMultiKeyButtonEnabled(bool enabled) { multiKeyButton_->setEnabled(enabled); }

void CConfigurate::CountEditingFinished(ChannelAxis axis) {
  QLineEdit* edit = edits_[axis == ChannelAxis::X ? kXCountEdit : kYCountEdit];
  // Clearing the flag makes a later editingFinished without a new change a no-op, so one edit
  // reaches the logic once.
  if (!edit->isModified()) return;
  edit->setModified(false);
  logic_.ChannelCountEdited(axis);
}

void CConfigurate::ShowEditText(std::size_t edit, const std::string& text) {
  // Out-of-range indices are ignored, here and in FocusEdit.
  if (edit < edits_.size()) edits_[edit]->setText(QString::fromStdString(text));
}

void CConfigurate::FocusEdit(std::size_t edit) {
  if (edit < edits_.size()) edits_[edit]->setFocus();
}

}  // namespace vn
