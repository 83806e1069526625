// The proportional layouts of the main window.
#include "app/fonts.h"
#include "app/main_window/control_ids.h"
#include "app/main_window/main_window.h"
#include "app/widgets/node_list_view.h"
#include "app/widgets/static_text.h"

namespace vn::app {

// Places each control at its pixel rectangle by id, skipping ids that control() does not know,
// then sets the difference list's visibility from the layout.
void CMyUsbHidTestAppDlg::ApplyLayout(const WindowLayout& layout) {
  for (const ControlPlacement& placement : layout.placements) {
    QWidget* widget = control(placement.id);
    if (widget == nullptr) continue;
    const PixelRect& r = placement.rect;
    widget->setGeometry(r.left, r.top, r.width, r.height);
    widget->update();
  }
  if (differenceList_ != nullptr) differenceList_->setVisible(layout.differenceListShown);
}

void CMyUsbHidTestAppDlg::ApplyScreenLayout() {
  const bool diffOn = tester_->state().diffCriterionEnabled;
  // The screen layout is computed from the primary screen's size rather than the client area, and
  // varies with whether the difference criterion is on.
  ApplyLayout(ComputeWindowLayout(LayoutBasis::Screen, screenSize_.width(), screenSize_.height(), diffOn));
}

void CMyUsbHidTestAppDlg::ApplyClientLayout() {
  if (client_ == nullptr || tester_ == nullptr) return;  // a size change before the controls exist
  const bool diffOn = tester_->state().diffCriterionEnabled;
  ApplyLayout(ComputeWindowLayout(LayoutBasis::Client, client_->width(), client_->height(), diffOn));
  // Fonts scale with the client height relative to the screen height; the sizes are stored in the
  // shared state so that ApplyFonts and PrepareStatics use the same values.
  const ScaledFontSizes fonts = ScaleFontSizes(client_->height(), screenSize_.height());
  MainWindowState& s = tester_->state();
  s.verdictFontSize = fonts.verdict;
  s.labelFontSize = fonts.label;
  ApplyFonts();
  update();
}

void CMyUsbHidTestAppDlg::ApplyFonts() {
  const MainWindowState& s = tester_->state();
  // The null checks let this run before CreateControls has made the widgets.
  if (verdictBox_ != nullptr) verdictBox_->SetPointFont(s.verdictFontSize, kDialogFaceName);
  for (CMyStatic* label : {okLabel_, ngLabel_, yieldLabel_})
    if (label != nullptr) label->SetPointFont(s.labelFontSize, kDialogFaceName);
}

}  // namespace vn::app
