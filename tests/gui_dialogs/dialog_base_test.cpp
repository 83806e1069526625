// What every dialog shares: the controls by their named ids, Enter ending
// nothing, and Escape ending the dialog the way it chose.
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/dialog_base.h"

namespace vn::app {

namespace {

// The ids are numbered from 1500, which the control object names take up ("control1500");
// NeverRegistered is never passed to Register, so looking it up must yield null.
enum class ProbeId : int { DefaultButton = 1500, Edit = 1501, NeverRegistered = 1502 };

// A dialog with a default button (which Enter would press) and an edit with
// the focus; its close procedure may keep it open.
class ProbeDialog : public DialogWithIds<ProbeId> {
 public:
  // The default button counts its clicks and then accepts, so any key that pressed it would show
  // up in defaultButtonClicks; the edit takes the focus so that keys sent in the tests arrive
  // where an operator would be typing.
  ProbeDialog(EscapeKey escape, bool closeKeepsOpen) : DialogWithIds(escape, nullptr), closeKeepsOpen_(closeKeepsOpen) {
    auto* button = new QPushButton(QStringLiteral("OK"), this);
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, [this] { ++defaultButtonClicks; });
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    Register(ProbeId::DefaultButton, button);
    auto* edit = new QLineEdit(this);
    Register(ProbeId::Edit, edit);
    edit->setFocus();
  }

  // Counters read by the tests after a key press.
  int defaultButtonClicks = 0;
  int closeProcedures = 0;

 protected:
  // Counts every run of the close procedure; ignoring the event is how the procedure keeps the
  // dialog open.
  void closeEvent(QCloseEvent* event) override {
    ++closeProcedures;
    if (closeKeepsOpen_) {
      event->ignore();
      return;
    }
    QDialog::closeEvent(event);
  }

 private:
  bool closeKeepsOpen_;
};

}  // namespace

class DialogBaseTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsAreFoundByTheirIds() {
    ProbeDialog dialog(EscapeKey::EndsWithoutCloseProcedure, false);
    QWidget* button = dialog.control(ProbeId::DefaultButton);
    QVERIFY(button != nullptr);
    QCOMPARE(button->objectName(), QStringLiteral("control1500"));
    QCOMPARE(dialog.controlAs<QPushButton>(ProbeId::DefaultButton), button);
    QVERIFY(dialog.controlAs<QLineEdit>(ProbeId::Edit) != nullptr);
    QVERIFY2(dialog.controlAs<QLineEdit>(ProbeId::DefaultButton) == nullptr, "another kind of widget");
    QVERIFY(dialog.control(ProbeId::NeverRegistered) == nullptr);
  }

  // Each row gives the key, whether Escape runs the close procedure, whether that procedure keeps
  // the dialog open, and the expected visibility and close count.
  void keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("escapeRunsCloseProcedure");
    QTest::addColumn<bool>("closeKeepsOpen");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<int>("closeProcedures");
    QTest::newRow("Return ends nothing") << int(Qt::Key_Return) << false << false << true << 0;
    QTest::newRow("Enter ends nothing") << int(Qt::Key_Enter) << false << false << true << 0;
    QTest::newRow("Enter ends nothing, either way") << int(Qt::Key_Enter) << true << false << true << 0;
    QTest::newRow("Escape rejects without the close procedure") << int(Qt::Key_Escape) << false << false << false << 0;
    QTest::newRow("Escape runs the close procedure") << int(Qt::Key_Escape) << true << false << false << 1;
    QTest::newRow("Escape stays open when the close procedure says so")
        << int(Qt::Key_Escape) << true << true << true << 1;
  }
  void keys() {
    QFETCH(int, key);
    QFETCH(bool, escapeRunsCloseProcedure);
    QFETCH(bool, closeKeepsOpen);
    QFETCH(bool, staysOpen);
    QFETCH(int, closeProcedures);
    ProbeDialog dialog(escapeRunsCloseProcedure ? EscapeKey::RunsCloseProcedure : EscapeKey::EndsWithoutCloseProcedure,
                       closeKeepsOpen);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The key goes to the focused edit, just as an operator's key press would.
    QTest::keyClick(dialog.control(ProbeId::Edit), Qt::Key(key));
    QCOMPARE(dialog.isVisible(), staysOpen);
    // No key in any row presses the default button.
    QCOMPARE(dialog.defaultButtonClicks, 0);
    QCOMPARE(dialog.closeProcedures, closeProcedures);
    // Only when Escape ended the dialog without the close procedure does the result have to be
    // Rejected.
    if (!staysOpen && closeProcedures == 0) QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }

  // A button with the focus would take Enter for itself unless it is plain.
  void enterDoesNotPressAPlainButtonWithTheFocus() {
    ProbeDialog dialog(EscapeKey::EndsWithoutCloseProcedure, false);
    // The plain button is created as a child of the dialog; with the focus on it, Return must not
    // click it, while Space still does.
    QPushButton* plain = PlainButton("导入", &dialog);
    int clicks = 0;
    connect(plain, &QPushButton::clicked, &dialog, [&clicks] { ++clicks; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_Return);
    QCOMPARE(clicks, 0);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(plain, Qt::Key_Space);  // the operator's own press still works
    QCOMPARE(clicks, 1);
  }
};

}  // namespace vn::app

// Creates the application and runs every private slot of DialogBaseTest.
QTEST_MAIN(vn::app::DialogBaseTest)
#include "dialog_base_test.moc"
