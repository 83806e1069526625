// The glyphs of a node cell's number in one font, without shaping each text:
// the digits, the space and the minus sign are looked up once, and a number's
// glyphs follow one another by their advances. Used only when the font puts
// every pair of these characters exactly at the sum of their advances (no
// kerning among them), so a number sits where a text layout would put it.
#pragma once

#include <array>
#include <optional>

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QSizeF>

class QString;

namespace vn::app {

class NumeralGlyphs {
 public:
  explicit NumeralGlyphs(const QFont& font);

  struct Numeral {
    QGlyphRun glyphs;  // positioned on the baseline from x = 0
    QSizeF size;       // the advance and the line's height, as a text layout gives them
  };
  // Nothing for a text with other characters, or in a font these glyphs do not fit.
  std::optional<Numeral> Lay(const QString& text) const;
  const QFont& font() const { return font_; }
  qreal ascent() const { return ascent_; }

 private:
  static constexpr int kCharacters = 12;  // 0..9, space, minus

  static int CharacterIndex(QChar c);
  bool PairsSitAtTheirAdvances() const;

  QFont font_;
  QRawFont raw_;
  std::array<quint32, kCharacters> glyphs_{};
  std::array<qreal, kCharacters> advances_{};
  qreal ascent_ = 0;
  qreal lineHeight_ = 0;
  bool usable_ = false;
};

}  // namespace vn::app
