/*
 * Looks up the glyph index and horizontal advance of twelve characters once per font, then lays
 * out a number by placing those glyphs one after another. The constructor fills the tables and
 * sets usable_ only when every character has its own glyph and no pair is kerned; until then Lay
 * returns nothing.
 */
#include "app/widgets/numeral_glyphs.h"

#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>

namespace vn::app {

namespace {

const QString kAlphabet = QStringLiteral("0123456789 -");

}  // namespace

NumeralGlyphs::NumeralGlyphs(const QFont& font) : font_(font), raw_(QRawFont::fromFont(font)) {
  // An invalid raw font leaves usable_ false, so Lay never returns a numeral.
  if (!raw_.isValid()) return;
  // A real text layout supplies the ascent and line height, so a numeral's size matches what
  // drawing the text would give.
  QTextLayout layout(kAlphabet, font);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  ascent_ = line.ascent();
  lineHeight_ = line.height();
  int count = kCharacters;
  if (!raw_.glyphIndexesForChars(kAlphabet.constData(), kCharacters, glyphs_.data(), &count) || count != kCharacters)
    return;
  for (const quint32 glyph : glyphs_)
    if (glyph == 0) return;  // not in this font: another font would draw it
  std::array<QPointF, kCharacters> advances;
  raw_.advancesForGlyphIndexes(glyphs_.data(), advances.data(), kCharacters);
  for (int i = 0; i < kCharacters; ++i) advances_[std::size_t(i)] = advances[std::size_t(i)].x();
  usable_ = PairsSitAtTheirAdvances();
}

int NumeralGlyphs::CharacterIndex(QChar c) {
  // The order matches kAlphabet, so the index reads glyphs_ and advances_ directly; '7' maps to 7.
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
  if (c == QLatin1Char(' ')) return 10;
  if (c == QLatin1Char('-')) return 11;
  return -1;
}

bool NumeralGlyphs::PairsSitAtTheirAdvances() const {
  const QFontMetricsF metrics(font_);
  for (int a = 0; a < kCharacters; ++a)
    for (int b = 0; b < kCharacters; ++b) {
      const QString pair = QString(kAlphabet[a]) + kAlphabet[b];
      // The comparison is exact: any difference, such as a kerned pair, turns the fast path off.
      if (metrics.horizontalAdvance(pair) != advances_[std::size_t(a)] + advances_[std::size_t(b)]) return false;
    }
  return true;
}

std::optional<NumeralGlyphs::Numeral> NumeralGlyphs::Lay(const QString& text) const {
  if (!usable_ || text.isEmpty()) return std::nullopt;
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(text.size());
  positions.reserve(text.size());
  qreal x = 0;
  for (const QChar c : text) {
    const int index = CharacterIndex(c);
    if (index < 0) return std::nullopt;
    glyphs.append(glyphs_[std::size_t(index)]);
    positions.append(QPointF(x, 0));
    // With advances 4, 7 and 7, "-12" gets positions 0, 4 and 11 and a width of 18.
    x += advances_[std::size_t(index)];
  }
  Numeral numeral;
  numeral.glyphs.setRawFont(raw_);
  numeral.glyphs.setGlyphIndexes(glyphs);
  numeral.glyphs.setPositions(positions);
  numeral.size = QSizeF(x, lineHeight_);
  return numeral;
}

}  // namespace vn::app
