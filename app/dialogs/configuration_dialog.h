// The configuration dialog "配置参数": channel counts, value limits, the six
// channel lists, the judgement basis, import and export of the
// configuration text file and "定义多行按键". It has no OK or Cancel button:
// the close box runs the close procedure, and so does Escape (an imported
// file is already in force and must be checked and confirmed).
#pragma once

#include <array>
#include <map>

#include "app/dialogs/dialog_base.h"
#include "config/configurate_logic.h"
#include "config/configurate_view.h"
#include "engine/tester.h"
#include "platform/file_chooser.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vn {

class CChannelCheckList;

// The controls by the numbers they have always had.
enum class ConfigurateControlId : int {
  XCountEdit = 1026,
  YCountEdit = 1027,
  VaLowerEdit = 1028,
  VaUpperEdit = 1029,
  KeyLowerEdit = 1030,
  KeyUpperEdit = 1031,
  XDisplayList = 1032,
  XDisplayGroup = 1033,
  BasicGroup = 1034,
  YDisplayGroup = 1035,
  YDisplayList = 1036,
  XVisibleAreaGroup = 1037,
  XVisibleAreaList = 1038,
  YVisibleAreaGroup = 1039,
  YVisibleAreaList = 1040,
  XKeyAreaGroup = 1041,
  XKeyAreaList = 1042,
  YKeyAreaGroup = 1043,
  YKeyAreaList = 1044,
  XCountLabel = 1045,
  YCountLabel = 1046,
  VaLowerLabel = 1047,
  VaUpperLabel = 1048,
  KeyLowerLabel = 1049,
  KeyUpperLabel = 1050,
  ImportButton = 1051,
  ExportButton = 1052,
  CriterionGroup = 1053,
  ValueRangeRadio = 1054,
  SampleDeviationRadio = 1055,
  MultiKeyButton = 1059,
};

class CConfigurate : public app::DialogWithIds<ConfigurateControlId>, private ConfigurateView {
  Q_OBJECT

 public:
  CConfigurate(Tester& tester, FileChooser& files, QWidget* parent = nullptr);
  ~CConfigurate() override;

  CChannelCheckList* list(ChannelAxis axis, ChannelList which) const;
  ConfigurateLogic& logic() { return logic_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // ConfigurateView
  ConfigurateEditTexts EditTexts() const override;
  void ShowMembers(const ConfigurateMembers& members) override;
  void ShowChecks(const ConfigurateState& state) override;
  void SetMultiKeyButtonEnabled(bool enabled) override;
  void FocusEdit(std::size_t edit) override;
  void ShowEditText(std::size_t edit, const std::string& text) override;
  void CountEditingFinished(ChannelAxis axis);

  void CreateControls();
  QWidget* CreateBasicGroup();
  QWidget* CreateCriterionGroup();
  QWidget* CreateButtons();
  QWidget* CreateListGroup(ConfigurateControlId groupId, ConfigurateControlId listId, const char* caption,
                           ChannelAxis axis, ChannelList which);
  void DefineMultiKeys();

  Tester& tester_;
  ConfigurateLogic logic_;
  std::array<QLineEdit*, kConfigurateEditCount> edits_{};
  QRadioButton* valueRangeRadio_ = nullptr;
  QRadioButton* deviationRadio_ = nullptr;
  QPushButton* multiKeyButton_ = nullptr;
  std::map<std::pair<ChannelAxis, ChannelList>, CChannelCheckList*> lists_;
};

}  // namespace vn
