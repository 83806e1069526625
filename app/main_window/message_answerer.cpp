/*
 * Turns a MessageRequest into a modal QMessageBox and turns the button that closed it back into a
 * MessageResult. The icon and button sets are mapped one way and the clicked standard button the
 * other way. YesNoDefaultNo is the one request that gets extra handling: its No button is the
 * default, and Space presses are ignored on all of its buttons.
 */
#include "app/main_window/message_answerer.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QString>

namespace vn::app {

namespace {

// MessageIcon::Stop shows Qt's Critical icon; None, and any value not listed, falls through to
// NoIcon.
QMessageBox::Icon ToIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// YesNo and YesNoDefaultNo get the same buttons here; only ShowMessageBox tells them apart. Ok,
// and any value not listed, gives a single Ok button.
QMessageBox::StandardButtons ToButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoDefaultNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok: break;
  }
  return QMessageBox::Ok;
}

// Any value other than Cancel, Yes or No, including Ok, reads as MessageResult::Ok.
MessageResult ToResult(int button) {
  switch (button) {
    case QMessageBox::Cancel: return MessageResult::Cancel;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    default: return MessageResult::Ok;
  }
}

// Keeps Space from pressing a button of a question that must be answered
// deliberately: an operator's reflexive Space, meant for the next film,
// answers nothing.
class SpaceSwallower : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Swallowing both the press and the release of Space means the button never sees either event,
  // so it cannot be clicked by Space; all other keys pass through.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (key && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) return true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

MessageResult ShowMessageBox(const MessageRequest& request) {
  QMessageBox box(ToIcon(request.icon), QString::fromStdString(request.caption),
                  QString::fromStdString(request.text), ToButtons(request.buttons), request.owner);
  // The filter object lives on the stack, after the box, so it stays alive for the whole exec()
  // call.
  SpaceSwallower swallower;
  // With No as the default, Enter answers No, and Space does nothing on any button; Yes needs a
  // deliberate click.
  if (request.buttons == MessageButtons::YesNoDefaultNo) {
    box.setDefaultButton(QMessageBox::No);
    for (QAbstractButton* button : box.buttons()) button->installEventFilter(&swallower);
  }
  return ToResult(box.exec());
}

}  // namespace vn::app
