// Paints the cells of a node list. A picked row is marked in pale grey,
// which no fault uses (red is a failing value, blue a channel the self test
// blamed, amber a marginal cell); its cells keep their own text colour
// instead of the highlight's, and an amber cell its amber.
//
// A cell is painted as the style paints an item without icon or check box:
// its background (or the selection's colour), then its text in the cell's
// colour, aligned inside the style's text margins. The style lays every
// item's text out with a full text layout, which cost most of a refresh of
// 1664 cells; here a number's glyphs are put one after another from a
// table of the font's digits (NumeralGlyphs), any other text is laid out
// once and kept, and either is drawn where the style would place it. A text
// wider than its cell is left to the style, which elides it.
#pragma once

#include <optional>

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

#include "app/widgets/numeral_glyphs.h"

namespace vn::app {

class NodeCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  static constexpr qsizetype kMostKeptTexts = 1024;  // about 0.6 MB; all forgotten when full

  // True when painted; false leaves the cell to the style.
  bool PaintNumeral(QPainter& painter, const QStyleOptionViewItem& cell, const QRect& area) const;
  bool PaintLaidOutText(QPainter& painter, const QStyleOptionViewItem& cell, const QRect& area) const;
  const NumeralGlyphs& Numerals(const QFont& font) const;
  const QStaticText& LaidOut(const QString& text, const QFont& font) const;

  // Painting is const; what was looked up and laid out so far, for the font
  // it was done in.
  mutable std::optional<NumeralGlyphs> numerals_;
  mutable QFont laidOutFont_;
  mutable QHash<QString, QStaticText> laidOut_;
};

// The pale grey of a picked row.
QColor NodeSelectionBackground();

}  // namespace vn::app
