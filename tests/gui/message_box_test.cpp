// The message boxes the window shows: a question that must be answered
// deliberately (default No) takes no Space, whatever button has the focus;
// an ordinary question still does.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/main_window/message_answerer.h"

using namespace vn;
using namespace vn::app;

class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void spaceAnswersOnlyOrdinaryQuestions_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("answer");
    QTest::newRow("default No: Space on Yes is ignored, Escape says No")
        << int(MessageButtons::YesNoDefaultNo) << int(MessageResult::No);
    QTest::newRow("ordinary: Space on Yes says Yes") << int(MessageButtons::YesNo) << int(MessageResult::Yes);
  }
  void spaceAnswersOnlyOrdinaryQuestions() {
    QFETCH(int, buttons);
    QFETCH(int, answer);
    // Once the box is up: Space on its Yes button, then Escape for a box that is still open.
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      QAbstractButton* yes = box->button(QMessageBox::Yes);
      yes->setFocus();
      QTest::keyClick(yes, Qt::Key_Space);
      if (QApplication::activeModalWidget() == box) QTest::keyClick(box, Qt::Key_Escape);
    });
    const MessageRequest request{nullptr, "请放上参考膜片，现在进行参考膜片验证吗？", "参考膜片验证", MessageIcon::Question,
                                 static_cast<MessageButtons>(buttons)};
    QCOMPARE(int(ShowMessageBox(request)), answer);
  }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
