/*
 * Builds the three 9x9 squares of the colon/dot character at x 4 to 13, with tops 23, 50 and 68,
 * in bit order 0, 1, 2. The lowest square ends at 77, inside the 83-unit height.
 */
#include "app/widgets/digi_colon_dot_char.h"

namespace vn::app {

namespace {

constexpr int kLeft = 4;
constexpr int kSide = 9;

DigiSegment Square(int top) {
  return DigiSegment({{kLeft, top}, {kLeft, top + kSide}, {kLeft + kSide, top + kSide}, {kLeft + kSide, top}});
}

}  // namespace

std::vector<DigiSegment> ColonDotOutlines() { return {Square(23), Square(50), Square(68)}; }

void CDigiColonDotChar::BuildSegments(std::uint8_t litMask, std::uint32_t style) {
  SetSegments(ColonDotOutlines());
  CDigiChar::BuildSegments(litMask, style);
}

}  // namespace vn::app
