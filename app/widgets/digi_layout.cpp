/*
 * Scales the characters' design widths and the design height of 83 to the client area, which gives
 * one cell per character from left to right. MapDesignPoint then places a design point inside one
 * cell.
 */
#include "app/widgets/digi_layout.h"

#include <algorithm>

#include "app/widgets/digi_style.h"
#include "app/widgets/digi_text.h"

namespace vn::app {

DigiLayout LayoutCharacters(const std::vector<CDigiChar>& characters, double clientWidth, double clientHeight,
                            std::uint32_t style) {
  DigiLayout layout;
  const int totalWidth = TotalDesignWidth(characters);
  // With a total width of zero, the layout keeps zero scales and no cells.
  if (totalWidth <= 0) return layout;
  layout.sx = clientWidth / totalWidth;
  layout.sy = clientHeight / kDigiDesignHeight;
  // Example: two characters 49 wide make a total of 98. A 196x83 client gives sx 2 and sy 1. With
  // keep-aspect, s = 1, x0 = (196 - 98) / 2 = 49 and y0 = 0.
  if ((style & StyleKeepAspect) != 0) {
    const double s = std::min(layout.sx, layout.sy);
    layout.sx = layout.sy = s;
    layout.x0 = (clientWidth - totalWidth * s) / 2;
    layout.y0 = (clientHeight - kDigiDesignHeight * s) / 2;
  }
  double x = layout.x0;
  for (const CDigiChar& c : characters) {
    const double width = c.designWidth() * layout.sx;
    layout.cells.push_back({x, layout.y0, width, kDigiDesignHeight * layout.sy});
    x += width;
  }
  return layout;
}

DigiPoint MapDesignPoint(DigiPoint design, const DigiRect& rect, int designWidth) {
  // A design width of zero maps every point to the cell's rounded top-left.
  if (designWidth <= 0) return {int(rect.left + 0.5), int(rect.top + 0.5)};
  // Adding 0.5 and then truncating rounds non-negative coordinates to the nearest pixel.
  return {int(design.x * (rect.width / designWidth) + rect.left + 0.5),
          int(design.y * (rect.height / kDigiDesignHeight) + rect.top + 0.5)};
}

}  // namespace vn::app
