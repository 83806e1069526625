/*
 * Builds the application icon by rendering the digit widget showing "8" with unlit segments
 * hidden, on black, at 16, 32, 48 and 64 pixels.
 */
#include "app/app_icon.h"

#include <QPixmap>

#include "app/colorref.h"
#include "app/widgets/digi_static.h"

namespace vn::app {

QIcon ApplicationIcon() {
  QIcon icon;
  for (int side : {16, 32, 48, 64}) {
    CDigiStatic digit;
    digit.resize(side, side);
    digit.SetDisplayBackground(kBlack);
    digit.SetSegmentColours(kLightGrey, kGreen);
    digit.ChangeDisplayStyle(0, StyleHideUnlit);
    digit.SetDisplayText("8");
    icon.addPixmap(digit.grab());
  }
  return icon;
}

}  // namespace vn::app
