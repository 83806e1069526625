// The layouts applied to the main window: the client layout on every size
// change with its fonts, the screen layout on demand, the second list only
// with the difference criterion.
#include <QTest>

#include "app/main_window/control_ids.h"
#include "app/main_window/window_layout.h"
#include "app/widgets/static_text.h"
#include "gui_test_support.h"

using namespace vn;
using namespace vn::app;
using vn::gui_test::WaitFor;
using vn::gui_test::WindowRig;

namespace {

// These controls are compared with the computed placement in every test. The difference list is
// handled apart because its visibility depends on the criterion.
const int kPlacedControls[] = {kValueListId, kOkCountId,     kNgCountId, kYieldId,       kOkLabelId, kNgLabelId,
                               kYieldLabelId, kClearButtonId, kLogId,     kStartButtonId, kVerdictId};

// FindPlacement's result is dereferenced, so every id passed here must have a placement in layout.
QRect Expected(const WindowLayout& layout, int id) {
  const PixelRect r = FindPlacement(layout, id)->rect;
  return QRect(r.left, r.top, r.width, r.height);
}

// Restores the window and gives its client area a new size.
void ResizeClient(CMyUsbHidTestAppDlg& window, int width, int height) {
  // The first show leaves the window maximized (see firstShowEndsWithTheScreenLayout), so it is
  // restored before the resize.
  window.showNormal();
  QCoreApplication::processEvents();
  const QSize client = window.centralWidget()->size();
  // The window grows by the gap between the wanted and the current client size, which keeps the
  // frame and menu overhead. For example, a window of 800x600 with a client of 780x540 and a
  // target of 700x400 is resized to 720x460.
  window.resize(window.width() + width - client.width(), window.height() + height - client.height());
  // A failing QVERIFY returns only from this helper; the failure is still recorded, and the
  // calling test goes on.
  QVERIFY(WaitFor([&] { return window.centralWidget()->size() == QSize(width, height); }));
}

}  // namespace

class MainWindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void clientLayoutFollowsEverySizeChange_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("diffOn");
    QTest::newRow("700 x 400") << 700 << 400 << false;
    // The second row turns the difference criterion on, so the client layout must also place the
    // second list.
    QTest::newRow("640 x 300, two lists") << 640 << 300 << true;
  }
  void clientLayoutFollowsEverySizeChange() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, diffOn);
    WindowRig rig("good", false);
    QVERIFY(rig.Show());
    // The criterion is set before the resize, so the layout triggered by the size change already
    // sees it.
    rig.tester().state().diffCriterionEnabled = diffOn;
    ResizeClient(rig.window(), width, height);
    // The expected rects use the client basis and exactly the size requested from ResizeClient.
    const WindowLayout layout = ComputeWindowLayout(LayoutBasis::Client, width, height, diffOn);
    for (int id : kPlacedControls) QCOMPARE(rig.window().control(id)->geometry(), Expected(layout, id));
    QCOMPARE(rig.window().control(kDifferenceListId)->isVisible(), diffOn);
    if (diffOn)
      QCOMPARE(rig.window().control(kDifferenceListId)->geometry(), Expected(layout, kDifferenceListId));
  }

  void clientLayoutScalesTheFonts() {
    WindowRig rig("good", false);
    QVERIFY(rig.Show());
    const int screenHeight = rig.window().screenSize().height();
    // Half the screen height is used as the client height, and ScaleFontSizes receives that height
    // and the full screen height.
    ResizeClient(rig.window(), 600, screenHeight / 2);
    const ScaledFontSizes expected = ScaleFontSizes(screenHeight / 2, screenHeight);
    QCOMPARE(rig.tester().state().verdictFontSize, expected.verdict);
    QCOMPARE(rig.tester().state().labelFontSize, expected.label);
    // Font sizes are kept in tenths of a point, so a stored 240 must appear as 24.0 points.
    QCOMPARE(rig.window().verdictBox()->font().pointSizeF(), expected.verdict / 10.0);
    QCOMPARE(rig.window().okLabel()->font().pointSizeF(), expected.label / 10.0);
    QCOMPARE(rig.window().yieldLabel()->font().pointSizeF(), expected.label / 10.0);
  }

  void screenLayoutOnDemand_data() {
    QTest::addColumn<bool>("diffOn");
    QTest::newRow("one list") << false;
    QTest::newRow("two lists") << true;
  }
  void screenLayoutOnDemand() {
    QFETCH(bool, diffOn);
    WindowRig rig("good", false);
    QVERIFY(rig.Show());
    ResizeClient(rig.window(), 500, 300);
    const int fontBefore = rig.tester().state().verdictFontSize;
    // The criterion changes only after the resize, so only ApplyScreenLayout can react to it.
    rig.tester().state().diffCriterionEnabled = diffOn;
    rig.window().ApplyScreenLayout();
    const QSize screen = rig.window().screenSize();
    const WindowLayout layout = ComputeWindowLayout(LayoutBasis::Screen, screen.width(), screen.height(), diffOn);
    for (int id : kPlacedControls) QCOMPARE(rig.window().control(id)->geometry(), Expected(layout, id));
    QCOMPARE(rig.window().control(kDifferenceListId)->isVisible(), diffOn);
    // The screen layout places controls but leaves the font sizes from the last client layout.
    QCOMPARE(rig.tester().state().verdictFontSize, fontBefore);  // fonts keep their last values
  }

  void firstShowEndsWithTheScreenLayout() {
    WindowRig rig("good", false);
    QVERIFY(rig.Show());
    const QSize screen = rig.window().screenSize();
    // A fresh rig has the difference criterion off, so the screen layout is computed with diffOn
    // false.
    const WindowLayout layout = ComputeWindowLayout(LayoutBasis::Screen, screen.width(), screen.height(), false);
    QVERIFY(rig.window().isMaximized());
    for (int id : kPlacedControls) QCOMPARE(rig.window().control(id)->geometry(), Expected(layout, id));
    QVERIFY(!rig.window().control(kDifferenceListId)->isVisible());
  }
};

QTEST_MAIN(MainWindowLayoutTest)
#include "main_window_layout_test.moc"
