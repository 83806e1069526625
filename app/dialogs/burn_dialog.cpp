/*
 * Lays out the burn dialog over FlashMemoryLogic, which holds the burn file, the mode and the
 * button states. The dialog registers each control under its FlashMemoryControlId, forwards clicks
 * to the logic and then redraws from it. A 200 ms timer refreshes the version label, but only
 * while the tester's link is up. A 10 ms timer is started by a burn and stopped only on close; it
 * copies the tester's burn progress into the bar.
 */
#include "app/dialogs/burn_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

#include "app/fonts.h"
#include "app/widgets/static_text.h"

namespace vn {

namespace {

using Id = FlashMemoryControlId;

// The caption and control number of one burn-mode radio button. A button's index in kModes is the
// mode number passed to FlashMemoryLogic::ChooseMode.
struct ModeSpec {
  Id id;
  const char* caption;
};

// In the order of the burn modes.
constexpr ModeSpec kModes[] = {{Id::ManualMode, "手动"}, {Id::ContinuousMode, "自动连续"}, {Id::OfflineMode, "脱机"}};

}  // namespace

CFlashMemory::CFlashMemory(Tester& tester, FileChooser& files, QWidget* parent)
    : DialogWithIds(app::EscapeKey::EndsWithoutCloseProcedure, parent), tester_(tester), logic_(tester, files) {
  setWindowTitle(QStringLiteral("烧录文件"));
  setFont(app::PointFont(app::kDialogFaceName, app::kDialogPointSize));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CreateVersionLabel());
  layout->addWidget(CreateFileGroup());
  layout->addWidget(CreateModeGroup());
  auto* notConnected = new QLabel(QStringLiteral("未连接IC"), this);
  Register(Id::NotConnectedLabel, notConnected);
  notConnected->hide();  // never shown
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Runs after the groups are built, because ShowButtons and the bar setup use the pointers the
  // create functions assign.
  ShowButtons();
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  ShowVersion();
  connect(&progressTimer_, &QTimer::timeout, this, [this] { ShowProgress(tester_.state().burnProgress); });
  connect(&versionTimer_, &QTimer::timeout, this, [this] {
    if (tester_.connection().linkOk) ShowVersion();
  });
  // Only the version timer starts with the dialog; the progress timer waits for BurnOnce.
  versionTimer_.start(kVersionTimerMs);
}

QWidget* CFlashMemory::CreateVersionLabel() {
  versionLabel_ = new app::CMyStatic(QStringLiteral("IC版本:"), this);
  versionLabel_->setAlignment(Qt::AlignCenter);
  versionLabel_->setMinimumSize(320, 48);
  Register(Id::VersionLabel, versionLabel_);
  return versionLabel_;
}

QWidget* CFlashMemory::CreateFileGroup() {
  auto* group = new QGroupBox(QStringLiteral("文件操作"), this);
  Register(Id::FileGroup, group);
  pathEdit_ = new QLineEdit(group);
  pathEdit_->setReadOnly(true);
  pathEdit_->setMinimumWidth(320);
  auto* secondEdit = new QLineEdit(group);  // stays empty
  secondEdit->setReadOnly(true);
  auto* importButton = app::PlainButton("导入文件", group);
  auto* exportButton = app::PlainButton("导出文件", group);
  exportButton->setEnabled(false);  // never enabled, no action
  Register(Id::BurnFilePath, pathEdit_);
  Register(Id::ExportFilePath, secondEdit);
  Register(Id::ImportButton, importButton);
  Register(Id::ExportButton, exportButton);
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(QStringLiteral("烧录文件："), group), 0, 0);
  grid->addWidget(pathEdit_, 0, 1);
  grid->addWidget(importButton, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("导出文件："), group), 1, 0);
  grid->addWidget(secondEdit, 1, 1);
  grid->addWidget(exportButton, 1, 2);
  connect(importButton, &QPushButton::clicked, this, [this] { Import(); });
  return group;
}

QWidget* CFlashMemory::CreateModeGroup() {
  auto* group = new QGroupBox(QStringLiteral("烧录方式"), this);
  Register(Id::ModeGroup, group);
  auto* radios = new QHBoxLayout;
  for (int mode = 0; mode < int(std::size(kModes)); ++mode) {
    auto* radio = new QRadioButton(QString::fromUtf8(kModes[mode].caption), group);
    Register(kModes[mode].id, radio);
    radios->addWidget(radio);
    connect(radio, &QRadioButton::clicked, this, [this, mode] { ChooseMode(mode); });
  }
  radios->addStretch(1);
  // setChecked does not emit clicked, so this does not call ChooseMode.
  controlAs<QRadioButton>(Id::ManualMode)->setChecked(true);
  control(Id::OfflineMode)->setEnabled(false);  // never enabled
  burnOnceButton_ = app::PlainButton("执行一次烧录", group);
  startButton_ = app::PlainButton("开始烧录", group);      // no action
  updateButton_ = app::PlainButton("更新主板烧录文件", group);  // no action
  Register(Id::BurnOnceButton, burnOnceButton_);
  Register(Id::StartBurningButton, startButton_);
  Register(Id::UpdateBoardFileButton, updateButton_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(burnOnceButton_);
  buttons->addWidget(startButton_);
  buttons->addWidget(updateButton_);
  progressBar_ = new QProgressBar(group);
  Register(Id::ProgressBar, progressBar_);
  auto* column = new QVBoxLayout(group);
  column->addLayout(radios);
  column->addLayout(buttons);
  column->addWidget(progressBar_);
  connect(burnOnceButton_, &QPushButton::clicked, this, [this] { BurnOnce(); });
  return group;
}

// Copies the colours, the font (size in tenths of a point) and the text from the style the logic
// derives.
void CFlashMemory::ShowVersion() {
  const VersionLabelStyle style = logic_.VersionLabel();
  versionLabel_->SetTextColour(style.textColour);
  versionLabel_->SetBackgroundColour(style.backgroundColour);
  versionLabel_->SetPointFont(style.tenthsOfPoint, QString::fromStdString(style.faceName));
  versionLabel_->setText(QString::fromStdString(style.text));
}

void CFlashMemory::ShowButtons() {
  const BurnActionButtons& b = logic_.buttons();
  burnOnceButton_->setEnabled(b.burnOnce);
  startButton_->setEnabled(b.startBurning);
  updateButton_->setEnabled(b.updateBoardFile);
}

void CFlashMemory::ChooseMode(int mode) {
  logic_.ChooseMode(mode);
  ShowButtons();
}

// When the logic's Import returns false, the shown path and the buttons stay as they were.
void CFlashMemory::Import() {
  if (!logic_.Import()) return;
  pathEdit_->setText(QString::fromStdString(logic_.burnFilePath()));
  ShowButtons();
}

void CFlashMemory::BurnOnce() {
  // The button is disabled for the length of the burn, which runs inside this call, and enabled
  // again when the call returns.
  burnOnceButton_->setEnabled(false);
  ShowProgress(0);
  progressTimer_.start(kProgressTimerMs);
  // The burn holds the user-interface thread; the bar is repainted at once
  // after each object instead of waiting for timer 20.
  logic_.BurnOnce([this](int percent) { ShowProgress(percent); });
  burnOnceButton_->setEnabled(true);
}

void CFlashMemory::ShowProgress(int percent) {
  // Skips unchanged values, since the 10 ms timer calls this often. A visible bar is repainted at
  // once because the burn blocks the event loop that would otherwise paint it.
  if (progressBar_->value() == percent) return;
  progressBar_->setValue(percent);
  if (progressBar_->isVisible()) progressBar_->repaint();
}

void CFlashMemory::closeEvent(QCloseEvent* event) {
  // Stops both timers so neither fires into the tester after the dialog is closed.
  progressTimer_.stop();
  versionTimer_.stop();
  QDialog::closeEvent(event);
}

}  // namespace vn
