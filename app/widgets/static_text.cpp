/*
 * Paints a label itself: first the background fill, then the frame, then the text in a font shrunk
 * to fit the contents rectangle, with colours converted from Colorref at each paint.
 */
#include "app/widgets/static_text.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/colorref.h"
#include "app/fonts.h"

namespace vn::app {

CMyStatic::CMyStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {
  // The fill covers every pixel, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMyStatic::SetTextColour(Colorref colour) { textColour_ = colour; }

void CMyStatic::SetBackgroundColour(Colorref colour) {
  backgroundColour_ = colour;
  update();
}

void CMyStatic::SetPointFont(int tenthsOfPoint, const QString& faceName) {
  // Tenths are raised to at least 10 before dividing, so 5 becomes 1 point.
  setFont(PointFont(faceName, std::max(tenthsOfPoint, 10) / 10.0));
  update();
}

QFont CMyStatic::DisplayFont() const {
  QFont shown = font();
  const QRect area = contentsRect();
  const QFontMetricsF metrics(shown);
  const double width = metrics.horizontalAdvance(text());
  const double height = metrics.height();
  if (width <= area.width() && height <= area.height()) return shown;
  // The tighter ratio wins: text 200 wide in an area 150 wide scales by 0.75, turning 12 points
  // into 9.
  const double scale = std::min(width > 0 ? area.width() / width : 1.0, height > 0 ? area.height() / height : 1.0);
  shown.setPointSizeF(std::max(1.0, std::floor(shown.pointSizeF() * std::max(scale, 0.0))));
  return shown;
}

void CMyStatic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(backgroundColour_));
  drawFrame(&painter);
  painter.setFont(DisplayFont());
  painter.setPen(ToQColor(textColour_));
  painter.drawText(contentsRect(), int(alignment()), text());
}

}  // namespace vn::app
