/*
 * XCMemDC redirects drawing to a pixmap while it lives and copies that pixmap onto the target
 * painter when it is destroyed. painter() hands out whichever painter is active.
 */
#include "app/widgets/buffered_painter.h"

#include <QPaintDevice>

namespace vn::app {

XCMemDC::XCMemDC(QPainter& target, const QRect& area, const QColor& background)
    : target_(target), area_(area) {
  QPaintDevice* device = target.device();
  direct_ = device == nullptr || device->devType() == QInternal::Printer;
  if (direct_) {
    target_.fillRect(area_, background);
    return;
  }
  const qreal ratio = device->devicePixelRatioF();
  // The pixmap is sized in device pixels, and its ratio is set so that drawing stays in logical
  // units. For example, a 100x50 area at ratio 2 gives a 200x100 pixmap.
  bitmap_ = QPixmap(area_.size() * ratio);
  bitmap_.setDevicePixelRatio(ratio);
  bitmap_.fill(background);
  memory_.begin(&bitmap_);
  // The translation makes the target coordinates of area_'s top-left land at the pixmap's origin.
  memory_.translate(-area_.topLeft());
}

XCMemDC::~XCMemDC() {
  if (direct_) return;
  // The memory painter must end before its pixmap is drawn.
  memory_.end();
  target_.drawPixmap(area_.topLeft(), bitmap_);
}

}  // namespace vn::app
