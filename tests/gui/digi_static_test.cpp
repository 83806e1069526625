// The segment display widget: repaints only on change, style changes,
// hidden unlit segments, colours and the off-screen painting.
#include <QImage>
#include <QTest>

#include "app/colorref.h"
#include "app/widgets/digi_static.h"

using namespace vn::app;

namespace {

// Checks CDigiStatic, the widget that draws text as segment characters. It covers the defaults,
// how the window title stands in for a "?" text, printf-style formatting, style-bit changes, the
// colour setters and what a grab of the painted widget shows. PaintCounter, installed as an event
// filter, counts paint events without consuming them. Render grabs the widget as RGB32, and
// CountPixels counts exact colour matches while ignoring alpha. PrepareAsCounter gives each
// rendering test the same 120 x 40 size, black background and grey-unlit, green-lit colours, so
// that pixel counts can be checked against those colours.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // Returning false lets every event, paints included, reach the widget as usual.
    return false;
  }
};

int CountPixels(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
  return count;
}

// grab() paints the widget into a pixmap even when it is not shown, and RGB32 makes pixel() return
// plain 0xffRRGGBB values.
QImage Render(CDigiStatic& display) { return display.grab().toImage().convertToFormat(QImage::Format_RGB32); }

void PrepareAsCounter(CDigiStatic& display) {
  display.resize(120, 40);
  display.SetDisplayBackground(kBlack);
  // Unlit segments take kLightGrey and lit ones kGreen. The pixel checks below look for 0xC0C0C0
  // and 0x00FF00, so they rely on those being the constants' values.
  display.SetSegmentColours(kLightGrey, kGreen);
}

}  // namespace

class DigiStaticTest : public QObject {
  Q_OBJECT

 private slots:
  void defaults() {
    CDigiStatic display;
    QCOMPARE(display.displayText(), std::string("?"));
    // Style 0x14 is the base that the changeDisplayStyle rows edit.
    QCOMPARE(display.displayStyle(), 0x14u);
    QCOMPARE(display.unlitColour(), 0x003400u);
    QCOMPARE(display.litColour(), 0x00FF00u);
    QCOMPARE(display.backgroundColour(), 0x000000u);
  }

  void questionMarkStandsForTheCaption() {
    CDigiStatic display;
    // With the text "?", the window title is what gets shown: "12.5" becomes four cells, and the
    // point is one of them.
    display.setWindowTitle("12.5");
    QCOMPARE(display.Characters().size(), std::size_t(4));
    QCOMPARE(display.displayText(), std::string("12.5"));
  }

  void sameTextTwiceDoesNotRepaint() {
    CDigiStatic display;
    PrepareAsCounter(display);
    display.show();
    // Paints only happen once the window is really on screen, so the test waits for exposure
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    PaintCounter counter;
    display.installEventFilter(&counter);
    // SetDisplayText returns true when the text changed.
    QVERIFY(display.SetDisplayText("    1"));
    // QTRY_VERIFY polls until the repaint arrives. The counter is then reset so that only later
    // paints count.
    QTRY_VERIFY(counter.paints > 0);
    counter.paints = 0;
    QVERIFY(!display.SetDisplayText("    1"));
    // A pending repaint gets 100 ms to show up, and none may arrive for unchanged text.
    QTest::qWait(100);
    QCOMPARE(counter.paints, 0);
  }

  void formatDisplayText_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("%5d of 1") << "%5d" << 1.0 << "    1";
    QTest::newRow("%5d of 9001") << "%5d" << 9001.0 << " 9001";
    QTest::newRow("%6.2f of 100") << "%6.2f" << 100.0 << "100.00";
    QTest::newRow("%6.2f of 50") << "%6.2f" << 50.0 << " 50.00";
  }
  void formatDisplayText() {
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, text);
    CDigiStatic display;
    const std::string f = format.toStdString();
    // The value is passed as the type its conversion expects: an int for %d, or a float (promoted
    // to double) for %f.
    if (f == "%5d")
      display.FormatDisplayText(f.c_str(), int(value));
    else
      display.FormatDisplayText(f.c_str(), float(value));
    QCOMPARE(QString::fromStdString(display.displayText()), text);
  }

  void changeDisplayStyle_data() {
    QTest::addColumn<uint>("remove");
    QTest::addColumn<uint>("add");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<uint>("style");
    // Bits named in both masks are left alone. With 12 and 4, bit 4 stays set and bit 8 is removed
    // but was already clear, so 0x14 is unchanged and false comes back. Otherwise the remove mask
    // is cleared and the add mask set: 0x14 without 16, plus 8, gives 0x0C.
    QTest::newRow("add hide unlit") << 0u << 8u << true << 0x1Cu;
    QTest::newRow("remove keep aspect") << 4u << 0u << true << 0x10u;
    QTest::newRow("swap") << 16u << 8u << true << 0x0Cu;
    QTest::newRow("same bit in both") << 8u << 8u << false << 0x14u;
    QTest::newRow("overlap") << 12u << 4u << false << 0x14u;
  }
  void changeDisplayStyle() {
    QFETCH(uint, remove);
    QFETCH(uint, add);
    QFETCH(bool, changed);
    QFETCH(uint, style);
    CDigiStatic display;
    QCOMPARE(display.ChangeDisplayStyle(remove, add), changed);
    QCOMPARE(display.displayStyle(), style);
  }

  void backgroundReturnsThePreviousColour() {
    CDigiStatic display;
    // Each call returns the colour it replaces, so the second call gets back the 0x123456 set by
    // the first.
    QCOMPARE(display.SetDisplayBackground(0x123456), 0x000000u);
    QCOMPARE(display.SetDisplayBackground(0x000000), 0x123456u);
  }

  void hiddenUnlitSegmentsAreNotDrawn() {
    CDigiStatic display;
    PrepareAsCounter(display);
    // Without the soft outline the segment edges keep the exact lit colour, which exact-match
    // counting needs. Hiding unlit segments leaves a blank cell all background.
    display.ChangeDisplayStyle(StyleSoftOutline, StyleHideUnlit);
    display.SetDisplayText(" ");
    const QImage blank = Render(display);
    // A space lights nothing and hides every segment, so the whole image stays black.
    QCOMPARE(CountPixels(blank, qRgb(0, 0, 0)), blank.width() * blank.height());
    display.SetDisplayText("8");
    const QImage eight = Render(display);
    QVERIFY(CountPixels(eight, qRgb(0, 255, 0)) > 100);
    // Every segment of '8' is lit, so the unlit grey must be absent. More than 100 green pixels
    // show that the segments were drawn.
    QCOMPARE(CountPixels(eight, qRgb(0xC0, 0xC0, 0xC0)), 0);
  }

  void unlitSegmentsShowWithoutHideUnlit() {
    CDigiStatic display;
    PrepareAsCounter(display);
    display.ChangeDisplayStyle(StyleSoftOutline, 0);
    display.SetDisplayText(" ");
    const QImage blank = Render(display);
    // Without StyleHideUnlit the blank cell still draws its segments in unlit grey, and none in
    // green.
    QVERIFY(CountPixels(blank, qRgb(0xC0, 0xC0, 0xC0)) > 100);
    QCOMPARE(CountPixels(blank, qRgb(0, 255, 0)), 0);
  }

  void oneLightsTheRightSideOfTheLastCell() {
    CDigiStatic display;
    PrepareAsCounter(display);
    display.ChangeDisplayStyle(StyleSoftOutline, StyleHideUnlit);
    display.SetDisplayText("    1");
    const QImage image = Render(display);
    // Keep-aspect in 120 x 40: s = 40 / 83, the last cell starts near 95 px;
    // its left segments (design x 4..11) would reach below 101 px, its right
    // ones (37..44) start near 113 px.
    int leftmost = image.width();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == 0x00FF00) leftmost = std::min(leftmost, x);
    // A leftmost green pixel at column 110 or beyond means only the right-hand bars are lit. A
    // value below the width means some green was found at all. On failure the message prints the
    // column.
    QVERIFY2(leftmost >= 110 && leftmost < image.width(), qPrintable(QString::number(leftmost)));
  }
};

// QTEST_MAIN creates the application object that widgets need.
QTEST_MAIN(DigiStaticTest)
#include "digi_static_test.moc"
