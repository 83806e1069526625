/*
 * Turns fixed fractions of a reference width and height into pixel rectangles for the main
 * window's controls. ComputeWindowLayout picks the screen or client fractions, places the value
 * list (and, with the difference criterion on, a second list below it), then walks the lower-row
 * table in order. FindPlacement looks one control up by id in the result. ScaleFontSizes scales
 * the client layout's fonts by the ratio of client height to screen height.
 */
#include "app/main_window/window_layout.h"

#include <cmath>

#include "app/main_window/control_ids.h"

namespace vn::app {

namespace {

// Left and width of a lower-row control, with its top and height in each layout.
struct LowerRowEntry {
  int id;
  double left, width;
  double screenTop, screenHeight;
  double clientTop, clientHeight;
};

// Left and width are shared by both layouts; only top and height change. For example, in the
// screen layout the counts sit at 0.79 and their labels at 0.84, directly under their 0.05 height.
constexpr LowerRowEntry kLowerRow[] = {
    {kOkCountId, 0.01, 0.1, 0.79, 0.05, 0.87, 0.06},
    {kNgCountId, 0.12, 0.1, 0.79, 0.05, 0.87, 0.06},
    {kYieldId, 0.23, 0.1, 0.79, 0.05, 0.87, 0.06},
    {kOkLabelId, 0.01, 0.1, 0.84, 0.035, 0.94, 0.035},
    {kNgLabelId, 0.12, 0.1, 0.84, 0.035, 0.94, 0.035},
    {kYieldLabelId, 0.23, 0.1, 0.84, 0.035, 0.94, 0.035},
    {kClearButtonId, 0.34, 0.07, 0.79, 0.05, 0.87, 0.05},
    {kLogId, 0.42, 0.25, 0.79, 0.1, 0.87, 0.13},
    {kStartButtonId, 0.68, 0.1, 0.79, 0.09, 0.87, 0.09},
    {kVerdictId, 0.79, 0.2, 0.79, 0.1, 0.87, 0.12},
};

// The lists: one list of `whole` height, or two of `half` height, the second
// starting at `secondTop`.
struct ListFractions {
  double whole, half, secondTop;
};

// The second list starts 0.005 below the first list's half height, which leaves a small gap
// between the two lists.
constexpr ListFractions kScreenLists{0.785, 0.39, 0.395};
constexpr ListFractions kClientLists{0.86, 0.43, 0.435};

// std::floor rounds negative products down (-0.5 gives -1), where a plain int conversion would
// give 0.
int Floor(double value) { return int(std::floor(value)); }

}  // namespace

PixelRect PlaceByFractions(int w, int h, const Fractions& f) {
  // Example: W = 1920 with left 0.42 gives floor(806.4) = 806.
  return {Floor(w * f.left), Floor(h * f.top), Floor(w * f.width), Floor(h * f.height)};
}

WindowLayout ComputeWindowLayout(LayoutBasis basis, int w, int h, bool differenceCriterionOn) {
  const bool screen = basis == LayoutBasis::Screen;
  const ListFractions& lists = screen ? kScreenLists : kClientLists;
  WindowLayout layout;
  layout.differenceListShown = differenceCriterionOn;
  if (differenceCriterionOn) {
    // Both lists span 0.001 to 0.999 of the width. With a client height of 1000, the value list
    // covers 0 to 430 and the difference list starts at 435 with height 430.
    layout.placements.push_back({kValueListId, PlaceByFractions(w, h, {0.001, 0.998, 0, lists.half})});
    layout.placements.push_back({kDifferenceListId, PlaceByFractions(w, h, {0.001, 0.998, lists.secondTop, lists.half})});
  } else {
    layout.placements.push_back({kValueListId, PlaceByFractions(w, h, {0.001, 0.998, 0, lists.whole})});
  }
  // The lower row follows the lists, in the table's order.
  for (const LowerRowEntry& e : kLowerRow) {
    const Fractions f{e.left, e.width, screen ? e.screenTop : e.clientTop, screen ? e.screenHeight : e.clientHeight};
    layout.placements.push_back({e.id, PlaceByFractions(w, h, f)});
  }
  return layout;
}

// This is a linear scan that returns the first match. The pointer points into layout.placements,
// so it stays valid only while that vector is unchanged.
const ControlPlacement* FindPlacement(const WindowLayout& layout, int id) {
  for (const ControlPlacement& p : layout.placements)
    if (p.id == id) return &p;
  return nullptr;
}

ScaledFontSizes ScaleFontSizes(int clientHeight, int screenHeight) {
  // A screen height of zero or less returns the defaults 700 and 200, which avoids a division by
  // zero. For example, client 540 over screen 1080 gives 350 and 100.
  if (screenHeight <= 0) return {};
  return {Floor(double(clientHeight * 700) / screenHeight), Floor(double(clientHeight * 200) / screenHeight)};
}

}  // namespace vn::app
