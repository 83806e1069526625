/*
 * Gives the tester's dialogs a registry from number to control and their key handling.
 * RegisterControl names each widget "control<number>" and files it for ControlById. keyPressEvent
 * swallows Enter, and, when the dialog chose so, turns Escape into close() so that closeEvent
 * runs.
 */
#include "app/dialogs/dialog_base.h"

#include <QKeyEvent>
#include <QPushButton>

namespace vn::app {

DialogBase::DialogBase(EscapeKey escape, QWidget* parent) : QDialog(parent), escape_(escape) {}

void DialogBase::RegisterControl(int id, QWidget* widget) {
  widget->setObjectName(QStringLiteral("control%1").arg(id));
  // A second registration under the same number replaces the first.
  controls_[id] = widget;
}

QWidget* DialogBase::ControlById(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void DialogBase::keyPressEvent(QKeyEvent* event) {
  // Enter would end the dialog through its default button and skip what its
  // close procedure checks and keeps.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && escape_ == EscapeKey::RunsCloseProcedure) {
    event->accept();
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

QPushButton* PlainButton(const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setAutoDefault(false);
  return button;
}

}  // namespace vn::app
