/*
 * Computes a segment's outline colour. With StyleSoftOutline each colour component is mixed three
 * parts segment to one part background; otherwise the segment colour is returned unchanged.
 */
#include "app/widgets/digi_style.h"

namespace vn::app {

namespace {

// The conversion truncates toward zero; for example, 255 on 0 gives int(191.25) = 191, so lit
// 0x00FF00 on black is outlined in 0x00BF00.
int Blend(int segment, int background) { return int(0.75 * segment + 0.25 * background); }

}  // namespace

Colorref OutlineColour(Colorref segment, Colorref background, std::uint32_t style) {
  if ((style & StyleSoftOutline) == 0) return segment;
  const Rgb s = ToRgb(segment);
  const Rgb b = ToRgb(background);
  return ToColorref({Blend(s.red, b.red), Blend(s.green, b.green), Blend(s.blue, b.blue)});
}

}  // namespace vn::app
