/*
 * Maps each text character to a built segment character: "." and ":" become colon-and-dot
 * characters, and everything else becomes a seven-segment character whose lit mask comes from
 * LitMaskOf. Characters that LitMaskOf does not list get mask 0, so they still take up one blank
 * cell.
 */
#include "app/widgets/digi_text.h"

#include "app/widgets/digi_colon_dot_char.h"
#include "app/widgets/digi_seven_segment.h"

namespace vn::app {

namespace {

constexpr std::uint8_t kDigitMasks[10] = {0x77, 0x24, 0x5D, 0x6D, 0x2E, 0x6B, 0x7B, 0x25, 0x7F, 0x6F};

bool IsColonOrDot(char c) { return c == '.' || c == ':'; }

char ToUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

std::uint8_t LitMaskOf(char c) {
  // Digits index the table directly, so '0' uses entry 0 and '9' uses entry 9.
  if (c >= '0' && c <= '9') return kDigitMasks[c - '0'];
  switch (c) {
    case '-': return 0x08;
    case '.': return 0x04;
    case ':': return 0x03;
    default: return 0x00;
  }
}

CDigiChar CreateCharacter(char c, std::uint32_t style) {
  if (IsColonOrDot(c)) {
    CDigiColonDotChar character;
    character.BuildSegments(LitMaskOf(c), style);
    return character;
  }
  CDigi7Segment character;
  character.BuildSegments(LitMaskOf(c), style);
  return character;
}

std::vector<CDigiChar> BuildCharacters(const std::string& text, std::uint32_t style) {
  std::vector<CDigiChar> characters;
  characters.reserve(text.size());
  // Reserving one slot per text character matches the exact number of pushes, because every
  // character produces one cell.
  for (char c : text) characters.push_back(CreateCharacter(ToUpper(c), style));
  return characters;
}

int TotalDesignWidth(const std::vector<CDigiChar>& characters) {
  int width = 0;
  for (const CDigiChar& c : characters) width += c.designWidth();
  return width;
}

}  // namespace vn::app
