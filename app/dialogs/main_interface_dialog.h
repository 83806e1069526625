// The main-interface dialog "主界面控制": automatic repetition of the test
// with its interval, the difference criterion with its four limits and the
// sheet type. The check boxes and the interval take effect at once; the
// limits and the sheet type when the close box is pressed, which also asks
// the main window for timer 5 and its layout through the signals below.
#pragma once

#include <array>

#include "app/dialogs/dialog_base.h"
#include "config/main_interface_settings.h"
#include "engine/tester.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vn {

// The controls by the numbers they have always had.
enum class MainInterfaceControlId : int {
  AutoRefreshBox = 1165,
  IntervalList = 1166,
  RepetitionGroup = 1167,
  IntervalUnitLabel = 1168,
  DifferenceGroup = 1170,
  DifferenceBox = 1171,
  VaDiffLowerEdit = 1172,
  VaDiffUpperEdit = 1173,
  KeyDiffLowerEdit = 1174,
  KeyDiffUpperEdit = 1175,
  VaDiffLowerLabel = 1176,
  VaDiffUpperLabel = 1177,
  KeyDiffLowerLabel = 1178,
  KeyDiffUpperLabel = 1179,
  GffRadio = 1180,
  OgsRadio = 1181,
  SheetGroup = 1182,
};

class CMainInterfaceControl : public app::DialogWithIds<MainInterfaceControlId>, private MainInterfaceActions {
  Q_OBJECT

 public:
  explicit CMainInterfaceControl(Tester& tester, QWidget* parent = nullptr);

 signals:
  // Timer 5, the automatic repetition, with this period.
  void refreshTimerStartRequested(int intervalMs);
  void refreshTimerStopRequested();
  // The main window's screen-proportional layout (the difference list
  // follows the difference criterion).
  void screenLayoutRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void StartRefreshTimer(int intervalMs) override { emit refreshTimerStartRequested(intervalMs); }
  void StopRefreshTimer() override { emit refreshTimerStopRequested(); }
  void ApplyScreenLayout() override { emit screenLayoutRequested(); }

  QWidget* CreateRepetitionGroup();
  QWidget* CreateDifferenceGroup();
  QWidget* CreateSheetGroup();
  void Initialise();
  void EnableRepetitionControls(bool enabled);
  void EnableDifferenceControls(bool enabled);
  MainInterfaceEditTexts EditTexts() const;

  Tester& tester_;
  MainInterfaceMembers members_;
  QCheckBox* repetitionBox_ = nullptr;
  QComboBox* intervalList_ = nullptr;
  QLabel* unitLabel_ = nullptr;
  QCheckBox* differenceBox_ = nullptr;
  std::array<QLineEdit*, 4> edits_{};  // in exchange order
  std::array<QLabel*, 4> labels_{};
  QRadioButton* gffRadio_ = nullptr;
  QRadioButton* ogsRadio_ = nullptr;
};

}  // namespace vn
