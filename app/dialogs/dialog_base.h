// What the tester's dialogs share: their controls registered under the
// numbers they have always had (object name "control<number>") and looked up
// by a named id; Enter never ends a dialog, whatever has the focus; Escape
// either ends it without its close procedure (the toolkit's way) or takes
// the close box's way, as each dialog chooses.
#pragma once

#include <QDialog>

#include <map>

class QKeyEvent;
class QPushButton;

namespace vn::app {

enum class EscapeKey {
  EndsWithoutCloseProcedure,  // QDialog::reject(): no closeEvent
  RunsCloseProcedure,         // close(): closeEvent, which may keep the dialog open
};

class DialogBase : public QDialog {
  Q_OBJECT

 protected:
  DialogBase(EscapeKey escape, QWidget* parent);

  void RegisterControl(int id, QWidget* widget);
  // Nothing for a number no control has.
  QWidget* ControlById(int id) const;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  EscapeKey escape_;
  std::map<int, QWidget*> controls_;
};

// A dialog whose controls are named by the enumeration Id, whose values are
// the controls' numbers.
template <typename Id>
class DialogWithIds : public DialogBase {
 public:
  QWidget* control(Id id) const { return ControlById(static_cast<int>(id)); }
  // The control as the widget it is; nothing when it is another kind.
  template <typename Widget>
  Widget* controlAs(Id id) const {
    return qobject_cast<Widget*>(control(id));
  }

 protected:
  DialogWithIds(EscapeKey escape, QWidget* parent) : DialogBase(escape, parent) {}
  void Register(Id id, QWidget* widget) { RegisterControl(static_cast<int>(id), widget); }
};

// A push button that is never the dialog's default: Enter does not press it.
QPushButton* PlainButton(const char* caption, QWidget* parent);

}  // namespace vn::app
