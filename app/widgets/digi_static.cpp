/*
 * Turns a text into segment characters and paints them into the widget, scaled to its size,
 * through an off-screen buffer filled with the background colour. The setters store text, colours
 * or style and request a repaint; text and style changes also set rebuild_, so the characters are
 * rebuilt lazily by Characters() on the next paint rather than on every call. Each paint lays out
 * the current characters, makes one pen and brush pair for unlit and one for lit segments, and
 * draws every segment outline as a closed path.
 */
#include "app/widgets/digi_static.h"

#include <cstdarg>
#include <cstdio>

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

#include "app/colorref.h"
#include "app/widgets/buffered_painter.h"
#include "app/widgets/digi_layout.h"
#include "app/widgets/digi_text.h"

namespace vn::app {

namespace {

// Each design point is mapped into the character's cell; a MoveTo point starts a new figure and
// every other point extends it with a straight line.
QPainterPath SegmentPath(const DigiSegment& segment, const DigiRect& rect, int designWidth) {
  QPainterPath path;
  for (std::size_t i = 0; i < segment.points().size(); ++i) {
    const DigiPoint p = MapDesignPoint(segment.points()[i], rect, designWidth);
    if (segment.types()[i] == DigiPointType::MoveTo)
      path.moveTo(p.x, p.y);
    else
      path.lineTo(p.x, p.y);
  }
  // Closes the last figure so that the brush fills the outline and the pen draws its final edge.
  path.closeSubpath();
  return path;
}

struct SegmentInk {
  QPen pen;
  QBrush brush;
};

// The pen is one pixel wide in the outline colour, which differs from the fill only with
// StyleSoftOutline.
SegmentInk MakeInk(Colorref segment, Colorref background, std::uint32_t style) {
  return {QPen(ToQColor(OutlineColour(segment, background, style)), 1), QBrush(ToQColor(segment))};
}

void DrawCharacter(QPainter& painter, const CDigiChar& character, const DigiRect& rect, const SegmentInk& unlit,
                   const SegmentInk& lit) {
  for (int i = 0; i < character.segmentCount(); ++i) {
    const bool on = character.SegmentLit(i);
    // With hideUnlit an unlit segment leaves the background showing, so it needs no ink.
    if (!on && character.hideUnlit()) continue;
    const SegmentInk& ink = on ? lit : unlit;
    painter.setPen(ink.pen);
    painter.setBrush(ink.brush);
    painter.drawPath(SegmentPath(character.segments()[std::size_t(i)], rect, character.designWidth()));
  }
}

}  // namespace

CDigiStatic::CDigiStatic(QWidget* parent) : QWidget(parent) {
  // The paint covers the whole client area: nothing is erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

std::string CDigiStatic::FormatText(const char* format, ...) {
  char buffer[128];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length < 0) return {};
  // vsnprintf returns the length the full output would have had. When that reaches the buffer
  // size, only the 127 characters actually written are kept; for example, 200 would-be characters
  // give a 127-character string.
  return std::string(buffer, std::size_t(length) < sizeof buffer ? std::size_t(length) : sizeof buffer - 1);
}

bool CDigiStatic::SetDisplayText(const std::string& text) {
  if (text == text_) return false;
  text_ = text;
  // The characters depend on the text, so the next paint must rebuild them.
  rebuild_ = true;
  update();
  return true;
}

// Colours are read only while painting, so a repaint is enough and no rebuild is needed.
void CDigiStatic::SetSegmentColours(Colorref unlit, Colorref lit) {
  if (unlit == unlit_ && lit == lit_) return;
  unlit_ = unlit;
  lit_ = lit;
  update();
}

Colorref CDigiStatic::SetDisplayBackground(Colorref colour) {
  const Colorref previous = background_;
  if (colour != background_) {
    background_ = colour;
    update();
  }
  // The previous colour is returned even when it equals the new one.
  return previous;
}

bool CDigiStatic::ChangeDisplayStyle(std::uint32_t remove, std::uint32_t add) {
  if ((remove & add) != 0) return false;
  // Remove is applied after add, for example style 0x14 with remove 4 and add 8 gives (0x14 | 8) &
  // ~4 = 0x18; the disjointness check above makes the order irrelevant.
  style_ = (style_ | add) & ~remove;
  rebuild_ = true;
  update();
  return true;
}

const std::vector<CDigiChar>& CDigiStatic::Characters() {
  if (rebuild_) RebuildCharacters();
  return characters_;
}

void CDigiStatic::RebuildCharacters() {
  // The "?" text is replaced by the caption at rebuild time, so a later SetDisplayText("?") counts
  // as a change again.
  if (text_ == "?") text_ = windowTitle().toStdString();
  characters_ = BuildCharacters(text_, style_);
  rebuild_ = false;
}

void CDigiStatic::paintEvent(QPaintEvent*) {
  QPainter screen(this);
  XCMemDC memory(screen, rect(), ToQColor(background_));
  QPainter& painter = memory.painter();
  const std::vector<CDigiChar>& characters = Characters();
  const DigiLayout layout = LayoutCharacters(characters, width(), height(), style_);
  const SegmentInk unlit = MakeInk(unlit_, background_, style_);
  const SegmentInk lit = MakeInk(lit_, background_, style_);
  for (std::size_t i = 0; i < layout.cells.size(); ++i) DrawCharacter(painter, characters[i], layout.cells[i], unlit, lit);
}

}  // namespace vn::app
