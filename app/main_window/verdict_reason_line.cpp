#include "app/main_window/verdict_reason_line.h"

#include <algorithm>

#include <QEvent>

#include "app/fonts.h"
#include "app/widgets/static_text.h"

namespace vn::app {

namespace {

constexpr int kSideMargin = 4;
constexpr int kVerticalPadding = 4;

}  // namespace

// Parented to the verdict box so it paints over it; it stays hidden until SetReason gives
// non-empty text.
VerdictReasonLine::VerdictReasonLine(CMyStatic* verdictBox) : QLabel(verdictBox), box_(verdictBox) {
  setFont(PointFont(kDialogFaceName, kDialogPointSize + 1));
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
  QPalette colours = palette();
  // Black at alpha 170 of 255.
  colours.setColor(QPalette::Window, QColor(0, 0, 0, 170));  // readable on red, green and blue
  colours.setColor(QPalette::WindowText, Qt::white);
  setPalette(colours);
  box_->installEventFilter(this);
  hide();
}

void VerdictReasonLine::SetReason(const QString& reason) {
  // The full text is kept because text() holds only the elided form, and it must be elided again
  // whenever the box's width changes.
  reason_ = reason;
  setToolTip(reason);
  setVisible(!reason.isEmpty());
  FollowBox();
}

bool VerdictReasonLine::eventFilter(QObject* watched, QEvent* event) {
  if (watched == box_ && event->type() == QEvent::Resize) FollowBox();
  return QLabel::eventFilter(watched, event);
}

// Example: a 200×100 box with a frame width of 2 gives inside left 2, width 196, bottom 97; a line
// height of 20 puts the label at y 78, and the text is elided to 188 pixels.
void VerdictReasonLine::FollowBox() {
  const int height = reason_.isEmpty() ? 0 : fontMetrics().height() + kVerticalPadding;
  const QRect inside = box_->rect().adjusted(box_->frameWidth(), 0, -box_->frameWidth(), -box_->frameWidth());
  setGeometry(inside.left(), inside.bottom() + 1 - height, inside.width(), height);
  setText(fontMetrics().elidedText(reason_, Qt::ElideRight, std::max(0, inside.width() - 2 * kSideMargin)));
  // Reserving the line's height as the box's bottom margin moves the verdict text above the line;
  // an empty reason sets the margin back to 0.
  box_->setContentsMargins(0, 0, 0, height);
  box_->update();
}

}  // namespace vn::app
