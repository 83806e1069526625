// The proportional layout rules: rectangles of both layouts, the second list
// only with the difference criterion, and the scaled fonts.
#include <QTest>

#include "app/main_window/control_ids.h"
#include "app/main_window/window_layout.h"

using namespace vn::app;

// Registers LayoutBasis with the meta-type system, so QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(vn::app::LayoutBasis)

namespace {

// Copies the PixelRect fields into a QRect, so QCOMPARE can print both sides on a mismatch.
QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.width, r.height); }

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // Expected rectangles for a 1920x1080 screen and a 1366x740 client area. On the screen, the
  // single 847-high value list becomes two lists of 421 when the difference list is on. The second
  // starts at 426, leaving a 5-pixel gap: 426 + 421 = 847.
  void rectangles_data() {
    QTest::addColumn<LayoutBasis>("basis");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("diffOn");
    QTest::addColumn<int>("id");
    QTest::addColumn<QRect>("rect");
    const LayoutBasis S = LayoutBasis::Screen;
    const LayoutBasis C = LayoutBasis::Client;
    QTest::newRow("screen: one list") << S << 1920 << 1080 << false << int(kValueListId) << QRect(1, 0, 1916, 847);
    QTest::newRow("screen: first of two") << S << 1920 << 1080 << true << int(kValueListId) << QRect(1, 0, 1916, 421);
    QTest::newRow("screen: second list") << S << 1920 << 1080 << true << int(kDifferenceListId)
                                         << QRect(1, 426, 1916, 421);
    QTest::newRow("client: one list") << C << 1366 << 740 << false << int(kValueListId) << QRect(1, 0, 1363, 636);
    QTest::newRow("client: second list") << C << 1366 << 740 << true << int(kDifferenceListId)
                                         << QRect(1, 321, 1363, 318);
    QTest::newRow("screen: verdict") << S << 1920 << 1080 << false << int(kVerdictId) << QRect(1516, 853, 384, 108);
    QTest::newRow("client: verdict") << C << 1366 << 740 << false << int(kVerdictId) << QRect(1079, 643, 273, 88);
    QTest::newRow("screen: OK count") << S << 1920 << 1080 << false << int(kOkCountId) << QRect(19, 853, 192, 54);
    QTest::newRow("client: NG count") << C << 1366 << 740 << false << int(kNgCountId) << QRect(163, 643, 136, 44);
    QTest::newRow("screen: yield caption") << S << 1920 << 1080 << false << int(kYieldLabelId)
                                           << QRect(441, 907, 192, 37);
    QTest::newRow("client: OK caption") << C << 1366 << 740 << false << int(kOkLabelId) << QRect(13, 695, 136, 25);
    QTest::newRow("screen: clear button") << S << 1920 << 1080 << false << int(kClearButtonId)
                                          << QRect(652, 853, 134, 54);
    QTest::newRow("client: log") << C << 1366 << 740 << false << int(kLogId) << QRect(573, 643, 341, 96);
    QTest::newRow("screen: start") << S << 1920 << 1080 << false << int(kStartButtonId) << QRect(1305, 853, 192, 97);
    QTest::newRow("client: start") << C << 1366 << 740 << false << int(kStartButtonId) << QRect(928, 643, 136, 66);
  }
  void rectangles() {
    QFETCH(LayoutBasis, basis);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, diffOn);
    QFETCH(int, id);
    QFETCH(QRect, rect);
    const WindowLayout layout = ComputeWindowLayout(basis, w, h, diffOn);
    // The placement must exist before its rectangle can be compared.
    const ControlPlacement* placement = FindPlacement(layout, id);
    QVERIFY(placement != nullptr);
    QCOMPARE(ToQRect(placement->rect), rect);
  }

  void secondListOnlyWithTheDifferenceCriterion_data() {
    QTest::addColumn<LayoutBasis>("basis");
    QTest::addColumn<bool>("diffOn");
    QTest::newRow("screen, off") << LayoutBasis::Screen << false;
    QTest::newRow("screen, on") << LayoutBasis::Screen << true;
    QTest::newRow("client, off") << LayoutBasis::Client << false;
    QTest::newRow("client, on") << LayoutBasis::Client << true;
  }
  // For both bases at 1366x768, the difference list is the only extra placement. Its flag, its
  // lookup and a count of 12 against 11 must all agree with diffOn.
  void secondListOnlyWithTheDifferenceCriterion() {
    QFETCH(LayoutBasis, basis);
    QFETCH(bool, diffOn);
    const WindowLayout layout = ComputeWindowLayout(basis, 1366, 768, diffOn);
    QCOMPARE(layout.differenceListShown, diffOn);
    QCOMPARE(FindPlacement(layout, kDifferenceListId) != nullptr, diffOn);
    QCOMPARE(layout.placements.size(), std::size_t(diffOn ? 12 : 11));
  }

  // For both bases at 1920x1080, the value list must end at or above the top of the difference
  // list.
  void twoListsDoNotOverlap() {
    for (LayoutBasis basis : {LayoutBasis::Screen, LayoutBasis::Client}) {
      const WindowLayout layout = ComputeWindowLayout(basis, 1920, 1080, true);
      const PixelRect first = FindPlacement(layout, kValueListId)->rect;
      const PixelRect second = FindPlacement(layout, kDifferenceListId)->rect;
      QVERIFY(first.top + first.height <= second.top);
    }
  }

  // Each fraction of 999 is cut towards zero. 0.001 gives 0.999, kept as 0. 0.998 gives 997.002,
  // kept as 997. 0.5 gives 499.5, kept as 499 and not 500.
  void truncatesTowardsZero() {
    QCOMPARE(PlaceByFractions(999, 999, {0.001, 0.998, 0.5, 0.5}), (PixelRect{0, 499, 997, 499}));
  }

  // The rows expect 700 and 200 scaled by client height over screen height and truncated. For
  // example, 700 x 740 / 768 is about 674.5 and 200 x 740 / 768 is about 192.7, giving 674 and
  // 192. A screen height of 0 keeps the full sizes.
  void fontSizes_data() {
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("label");
    QTest::newRow("full height") << 1080 << 1080 << 700 << 200;
    QTest::newRow("maximised 1366x768") << 740 << 768 << 674 << 192;
    QTest::newRow("half height") << 540 << 1080 << 350 << 100;
    QTest::newRow("tiny") << 10 << 1080 << 6 << 1;
    QTest::newRow("no screen") << 500 << 0 << 700 << 200;
  }
  void fontSizes() {
    QFETCH(int, clientHeight);
    QFETCH(int, screenHeight);
    QFETCH(int, verdict);
    QFETCH(int, label);
    QCOMPARE(ScaleFontSizes(clientHeight, screenHeight), (ScaledFontSizes{verdict, label}));
  }
};

// These tests build no widgets, so no application object is created.
QTEST_APPLESS_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
