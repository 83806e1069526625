/*
 * Stores only the lit mask and the hide-unlit flag. A subclass must set its segments before
 * calling BuildSegments.
 */
#include "app/widgets/digi_char.h"

#include "app/widgets/digi_style.h"

namespace vn::app {

void CDigiChar::BuildSegments(std::uint8_t litMask, std::uint32_t style) {
  litMask_ = litMask;
  hideUnlit_ = (style & StyleHideUnlit) != 0;
}

}  // namespace vn::app
