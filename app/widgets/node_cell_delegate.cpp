/*
 * Paints node list cells itself whenever a cell is plain (no icon or check box, not focused or
 * being edited), and hands every other cell to QStyledItemDelegate. For a plain cell it first
 * tries the digit-glyph path and then a cached QStaticText layout. Both paths paint the
 * background, set the text colour and place the text where TextPosition computes. The digit table
 * and the text cache are mutable members keyed on the font, and each is rebuilt as soon as a
 * different font arrives.
 */
#include "app/widgets/node_cell_delegate.h"

#include <QApplication>
#include <QBrush>
#include <QPainter>
#include <QStyle>

namespace vn::app {

namespace {

// A disabled cell uses the disabled group; an enabled cell uses the normal group only while its
// window is active.
QPalette::ColorGroup ColourGroup(const QStyleOptionViewItem& cell) {
  if (!(cell.state & QStyle::State_Enabled)) return QPalette::Disabled;
  return (cell.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
}

const QStyle& StyleOf(const QStyleOptionViewItem& cell) {
  return cell.widget != nullptr ? *cell.widget->style() : *QApplication::style();
}

// The style's room between the cell's edges and its text.
QRect TextArea(const QStyleOptionViewItem& cell) {
  // The horizontal margin is the style's focus-frame metric plus one pixel, taken off both sides;
  // the vertical extent is left unchanged.
  const int margin = StyleOf(cell).pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
  return cell.rect.adjusted(margin, 0, -margin, 0);
}

bool PlainCell(const QStyleOptionViewItem& cell) {
  // Only cells whose features are exactly HasDisplay or None qualify, so any icon, check indicator
  // or decoration sends the cell to the style.
  return cell.features == QStyleOptionViewItem::HasDisplay || cell.features == QStyleOptionViewItem::None;
}

// A picked cell keeps a colour of its own (amber); others turn pale grey.
QColor PickedBackground(const QStyleOptionViewItem& cell) {
  // A white brush counts as no colour of its own, so white cells turn grey when picked.
  const bool ownColour =
      cell.backgroundBrush.style() != Qt::NoBrush && cell.backgroundBrush.color() != QColor(Qt::white);
  return ownColour ? cell.backgroundBrush.color() : NodeSelectionBackground();
}

// A picked cell keeps its text colour.
QColor TextColour(const QStyleOptionViewItem& cell) {
  // A picked cell takes Text from the palette's current group instead of HighlightedText.
  if (cell.state & QStyle::State_Selected) return cell.palette.color(QPalette::Text);
  return cell.palette.color(ColourGroup(cell), QPalette::Text);
}

void PaintBackground(QPainter& painter, const QStyleOptionViewItem& cell) {
  if (cell.state & QStyle::State_Selected) {
    painter.fillRect(cell.rect, PickedBackground(cell));
    return;
  }
  // An unpicked cell without a brush is not filled, so the view's base shows through.
  if (cell.backgroundBrush.style() != Qt::NoBrush) painter.fillRect(cell.rect, cell.backgroundBrush);
}

// Where the style puts a line of text of this size: its line box aligned in
// the text area at whole pixels, the text inside the line box at the
// alignment's fraction of a pixel.
QPointF TextPosition(const QStyleOptionViewItem& cell, const QRect& area, QSizeF size) {
  // The line box is the full area width and the text's height truncated to whole pixels, aligned
  // by the style inside the area.
  const QRect line =
      QStyle::alignedRect(cell.direction, cell.displayAlignment, QSize(area.width(), int(size.height())), area);
  const Qt::Alignment horizontal =
      QStyle::visualAlignment(cell.direction, cell.displayAlignment) & Qt::AlignHorizontal_Mask;
  qreal x = line.left();
  // The horizontal offset keeps fractional pixels; for example, an area 50 wide and text 31 wide
  // centred gives an offset of 9.5.
  if (horizontal & Qt::AlignHCenter) x += (area.width() - size.width()) / 2;
  if (horizontal & Qt::AlignRight) x += area.width() - size.width();
  return QPointF(x, line.top());
}

}  // namespace

const QStaticText& NodeCellDelegate::LaidOut(const QString& text, const QFont& font) const {
  // Texts laid out in another font are useless, and a full cache is dropped as a whole rather than
  // trimmed; both cases start the cache over.
  if (font != laidOutFont_ || laidOut_.size() >= kMostKeptTexts) {
    laidOut_.clear();
    laidOutFont_ = font;
  }
  auto it = laidOut_.find(text);
  if (it == laidOut_.end()) {
    QStaticText laidOut(text);
    // Plain text prevents a cell text that looks like markup from being rendered as rich text.
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font);
    it = laidOut_.insert(text, laidOut);
  }
  return *it;
}

const NumeralGlyphs& NodeCellDelegate::Numerals(const QFont& font) const {
  // The digit table is rebuilt only when the cell font differs from the one it was built for.
  if (!numerals_ || numerals_->font() != font) numerals_.emplace(font);
  return *numerals_;
}

bool NodeCellDelegate::PaintNumeral(QPainter& painter, const QStyleOptionViewItem& cell, const QRect& area) const {
  const NumeralGlyphs& numerals = Numerals(cell.font);
  const std::optional<NumeralGlyphs::Numeral> numeral = numerals.Lay(cell.text);
  // A text that is not a numeral, or that is wider than the area, falls through to the laid-out
  // text path.
  if (!numeral || numeral->size.width() > area.width()) return false;
  PaintBackground(painter, cell);
  painter.setPen(TextColour(cell));
  // The glyph run is positioned at its baseline, so the ascent moves it down from the top of the
  // line box.
  painter.drawGlyphRun(TextPosition(cell, area, numeral->size) + QPointF(0, numerals.ascent()), numeral->glyphs);
  return true;
}

bool NodeCellDelegate::PaintLaidOutText(QPainter& painter, const QStyleOptionViewItem& cell, const QRect& area) const {
  const QStaticText& text = LaidOut(cell.text, cell.font);
  if (text.size().width() > area.width()) return false;
  PaintBackground(painter, cell);
  painter.setPen(TextColour(cell));
  painter.setFont(cell.font);
  painter.drawStaticText(TextPosition(cell, area, text.size()), text);
  return true;
}

QColor NodeSelectionBackground() { return QColor(0xD8, 0xD8, 0xD8); }

void NodeCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // Making HighlightedText equal Text and Highlight the picked colour means the style's own
  // painting of a picked cell matches what this delegate paints.
  option->palette.setColor(QPalette::HighlightedText, option->palette.color(QPalette::Text));
  option->palette.setColor(QPalette::Highlight, PickedBackground(*option));
}

void NodeCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The options without this delegate's palette: the picked colours are
  // taken straight from the cell, which spares two copies of the palette.
  QStyleOptionViewItem cell = option;
  // The base initStyleOption is called instead of the override; picked colours are read from the
  // cell directly.
  QStyledItemDelegate::initStyleOption(&cell, index);
  const QRect area = TextArea(cell);
  if (PlainCell(cell) && !(cell.state & (QStyle::State_HasFocus | QStyle::State_Editing))) {
    if (cell.text.isEmpty()) {
      // An empty cell needs only its background.
      PaintBackground(*painter, cell);
      return;
    }
    if (PaintNumeral(*painter, cell, area) || PaintLaidOutText(*painter, cell, area)) return;
  }
  // The style receives the original option, and QStyledItemDelegate::paint calls the overridden
  // initStyleOption itself.
  QStyledItemDelegate::paint(painter, option, index);
}

}  // namespace vn::app
