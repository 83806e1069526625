// The segment characters: lit masks, outlines, widths, layout and the mapping
// of design points to pixels.
#include <QTest>

#include "app/widgets/digi_colon_dot_char.h"
#include "app/widgets/digi_layout.h"
#include "app/widgets/digi_seven_segment.h"
#include "app/widgets/digi_style.h"
#include "app/widgets/digi_text.h"

using namespace vn::app;

using PointList = std::vector<DigiPoint>;
// Checks the segment-character geometry in design units, where a seven-segment cell is 49 wide and
// 83 high and a colon or dot cell is narrower. It covers the segments each character lights, the
// outline polygons, the total width of a built string, how LayoutCharacters scales and centres the
// cells in a pixel box, how MapDesignPoint rounds points into a cell rectangle, and the
// soft-outline colour. The macro registers PointList with Qt's metatype system so that it can be a
// QTest data column, and Points builds such lists from brace pairs.
Q_DECLARE_METATYPE(PointList)

namespace {

PointList Points(std::initializer_list<std::pair<int, int>> list) {
  PointList points;
  for (const auto& [x, y] : list) points.push_back({x, y});
  return points;
}

}  // namespace

class DigiGeometryTest : public QObject {
  Q_OBJECT

 private slots:
  void litMask_data() {
    QTest::addColumn<char>("character");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("width");
    // '1' (0x24) lights bits 2 and 5, which the outline rows below name upper right and lower
    // right.
    const std::pair<char, int> sevenSegment[] = {{' ', 0x00}, {'0', 0x77}, {'1', 0x24}, {'2', 0x5D}, {'3', 0x6D},
                                                 {'4', 0x2E}, {'5', 0x6B}, {'6', 0x7B}, {'7', 0x25}, {'8', 0x7F},
                                                 {'9', 0x6F}, {'-', 0x08}};
    for (const auto& [c, mask] : sevenSegment)
      QTest::addRow("'%c'", c) << c << mask << CDigi7Segment::kDesignWidth;
    QTest::addRow("'.'") << '.' << 0x04 << CDigiColonDotChar::kDesignWidth;
    QTest::addRow("':'") << ':' << 0x03 << CDigiColonDotChar::kDesignWidth;
    // A character with no shape, such as a letter, still takes a full seven-segment cell but
    // lights nothing.
    QTest::addRow("letter shows blank") << 'A' << 0x00 << CDigi7Segment::kDesignWidth;
  }
  void litMask() {
    QFETCH(char, character);
    QFETCH(int, mask);
    QFETCH(int, width);
    // The second argument of CreateCharacter is the style; 0 sets no style bits.
    const CDigiChar c = CreateCharacter(character, 0);
    QCOMPARE(int(c.litMask()), mask);
    QCOMPARE(c.designWidth(), width);
    // A 49-wide cell is a seven-segment digit with seven segments, and the narrower colon/dot cell
    // has three.
    QCOMPARE(c.segmentCount(), width == 49 ? 7 : 3);
  }

  void sevenSegmentOutlines_data() {
    QTest::addColumn<int>("bit");
    QTest::addColumn<PointList>("points");
    // Points are in design units of the 49 x 83 cell. The top and bottom bars are trapezoids, the
    // side bars are quadrilaterals and the middle bar is a hexagon.
    QTest::newRow("0 top") << 0 << Points({{5, 4}, {12, 11}, {36, 11}, {43, 4}});
    QTest::newRow("1 upper left") << 1 << Points({{4, 6}, {4, 40}, {11, 36}, {11, 13}});
    QTest::newRow("2 upper right") << 2 << Points({{44, 6}, {44, 40}, {37, 36}, {37, 13}});
    QTest::newRow("3 middle") << 3 << Points({{6, 41}, {14, 45}, {34, 45}, {42, 41}, {34, 37}, {14, 37}});
    QTest::newRow("4 lower left") << 4 << Points({{4, 76}, {4, 42}, {11, 46}, {11, 69}});
    QTest::newRow("5 lower right") << 5 << Points({{44, 76}, {44, 42}, {37, 46}, {37, 69}});
    QTest::newRow("6 bottom") << 6 << Points({{5, 78}, {12, 71}, {36, 71}, {43, 78}});
  }
  void sevenSegmentOutlines() {
    QFETCH(int, bit);
    QFETCH(PointList, points);
    const DigiSegment segment = SevenSegmentOutlines().at(std::size_t(bit));
    QVERIFY(segment.points() == points);
    // Each outline is one closed path: a single MoveTo to the first point, then a LineTo for every
    // later point.
    QCOMPARE(segment.types().front(), DigiPointType::MoveTo);
    for (std::size_t i = 1; i < segment.types().size(); ++i) QCOMPARE(segment.types()[i], DigiPointType::LineTo);
  }

  void colonDotOutlines() {
    const std::vector<DigiSegment> squares = ColonDotOutlines();
    // The three colon/dot squares are 9 x 9 units at x 4..13, stacked at y 23, 50 and 68.
    QCOMPARE(squares.size(), std::size_t(3));
    QVERIFY(squares[0].points() == Points({{4, 23}, {4, 32}, {13, 32}, {13, 23}}));
    QVERIFY(squares[1].points() == Points({{4, 50}, {4, 59}, {13, 59}, {13, 50}}));
    QVERIFY(squares[2].points() == Points({{4, 68}, {4, 77}, {13, 77}, {13, 68}}));
  }

  void onePaddedLightsOnlyTheLastCell() {
    // "%5d" of 1: four blanks and a 1, five cells of equal width.
    const std::vector<CDigiChar> chars = BuildCharacters("    1", 0);
    // The leading blanks stay as cells, so the padded number totals 5 x 49 = 245 units.
    QCOMPARE(chars.size(), std::size_t(5));
    for (int i = 0; i < 4; ++i) QCOMPARE(int(chars[std::size_t(i)].litMask()), 0);
    const CDigiChar& last = chars.back();
    // In the final '1' only bits 2 and 5, the right-hand bars, are lit.
    for (int bit = 0; bit < 7; ++bit) QCOMPARE(last.SegmentLit(bit), bit == 2 || bit == 5);
    QCOMPARE(TotalDesignWidth(chars), 245);
  }

  void totalDesignWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    // The widths add up cell by cell, and a decimal point or colon costs 18 units instead of 49.
    // So "100.00" and "  0.00" both come to 5 x 49 + 18 = 263.
    QTest::newRow("%5d") << "    0" << 5 * 49;
    QTest::newRow("%6.2f of 100") << "100.00" << 5 * 49 + 18;
    QTest::newRow("%6.2f of 0") << "  0.00" << 263;
    QTest::newRow("colon") << "12:34" << 4 * 49 + 18;
    // An empty string builds no cells and has width 0.
    QTest::newRow("empty") << "" << 0;
  }
  void totalDesignWidth() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QCOMPARE(TotalDesignWidth(BuildCharacters(text.toStdString(), 0)), width);
  }

  void hideUnlitFollowsStyle_data() {
    QTest::addColumn<uint>("style");
    QTest::addColumn<bool>("hidden");
    // kDefaultDigiStyle is 0x14, and adding StyleHideUnlit gives 0x1C. Only the hide-unlit bit
    // decides, whatever else is set.
    QTest::newRow("default 0x14") << uint(kDefaultDigiStyle) << false;
    QTest::newRow("main window 0x1C") << uint(kDefaultDigiStyle | StyleHideUnlit) << true;
    QTest::newRow("hide only") << uint(StyleHideUnlit) << true;
  }
  void hideUnlitFollowsStyle() {
    QFETCH(uint, style);
    QFETCH(bool, hidden);
    QCOMPARE(CreateCharacter('8', style).hideUnlit(), hidden);
    // Colon/dot characters take the flag from the style just as seven-segment ones do.
    QCOMPARE(CreateCharacter('.', style).hideUnlit(), hidden);
  }

  void keepAspectScalesByTheSmallerFactor() {
    // Five digits in 100 x 33: sx = 100/245, sy = 33/83; both become sy and
    // the digits are centred horizontally.
    const std::vector<CDigiChar> chars = BuildCharacters("    1", StyleKeepAspect);
    const DigiLayout layout = LayoutCharacters(chars, 100, 33, StyleKeepAspect);
    const double sy = 33.0 / 83.0;
    // This guards that the data really pick the vertical factor: 100/245 ≈ 0.408 is larger than
    // 33/83 ≈ 0.398.
    QVERIFY(100.0 / 245.0 > sy);
    QCOMPARE(layout.sx, sy);
    QCOMPARE(layout.sy, sy);
    // With s ≈ 0.398 the digits span 245 x s ≈ 97.4 px, which leaves x0 ≈ 1.3 px of margin on each
    // side.
    QCOMPARE(layout.x0, (100 - 245 * sy) / 2);
    QCOMPARE(layout.y0, 0.0);
    QCOMPARE(layout.cells.size(), std::size_t(5));
    // The cells sit back to back, so the second starts one scaled 49-unit cell after x0.
    QCOMPARE(layout.cells[1].left, layout.x0 + 49 * sy);
    // The right edge of the last cell mirrors x0, which shows that the block is centred.
    QCOMPARE(layout.cells.back().left + layout.cells.back().width, 100 - layout.x0);
  }

  void keepAspectCentresVertically() {
    const std::vector<CDigiChar> chars = BuildCharacters("100.00", StyleKeepAspect);
    const DigiLayout layout = LayoutCharacters(chars, 263, 200, StyleKeepAspect);
    // A width of 263 fits the 263-unit text exactly, so sx is 1. The height factor 200/83 is
    // larger, so the smaller factor 1 is used for both axes and the 83-unit height is centred: y0
    // = (200 - 83) / 2 = 58.5.
    QCOMPARE(layout.sx, 1.0);
    QCOMPARE(layout.y0, (200 - 83) / 2.0);
    QCOMPARE(layout.cells[3].width, 18.0);  // the decimal point, fourth of "100.00", is 18 units wide
  }

  void withoutKeepAspectCharactersStretch() {
    const std::vector<CDigiChar> chars = BuildCharacters("    1", 0);
    const DigiLayout layout = LayoutCharacters(chars, 100, 33, 0);
    // Without StyleKeepAspect each axis gets its own factor and nothing is offset.
    QCOMPARE(layout.sx, 100.0 / 245.0);
    QCOMPARE(layout.sy, 33.0 / 83.0);
    QCOMPARE(layout.x0, 0.0);
    QCOMPARE(layout.y0, 0.0);
  }

  // Laying out no characters must give no cells, even though the total width is 0.
  void emptyTextHasNoCells() { QVERIFY(LayoutCharacters({}, 100, 33, StyleKeepAspect).cells.empty()); }

  void designPointsMapToPixels_data() {
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("py");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // Rectangle 49 x 83 at (10, 20): one pixel per unit.
    QTest::newRow("unit scale") << 5 << 4 << 10.0 << 49.0 << 15 << 24;
    // Twice the size: (43, 4) -> 86 + 0.5, 8 + 0.5.
    QTest::newRow("double scale") << 43 << 4 << 0.0 << 98.0 << 86 << 8;
    // Half the size rounds halves up: 5 * 0.5 + 0.5 = 3.
    QTest::newRow("half scale") << 5 << 41 << 0.0 << 24.5 << 3 << 21;
  }
  void designPointsMapToPixels() {
    QFETCH(int, px);
    QFETCH(int, py);
    QFETCH(double, left);
    QFETCH(double, width);
    QFETCH(int, x);
    QFETCH(int, y);
    // The rectangle keeps the 49:83 cell ratio, so the vertical scale equals the horizontal one,
    // width / 49.
    const double height = width / 49 * 83;
    // Only the unit-scale row is placed at (10, 20) and the others start at the origin, so the
    // data rows need no top column.
    const double top = left == 10.0 ? 20.0 : 0.0;
    // The last argument is the design width of the cell, 49 for a seven-segment digit.
    const DigiPoint p = MapDesignPoint({px, py}, {left, top, width, height}, 49);
    QCOMPARE(p.x, x);
    QCOMPARE(p.y, y);
  }

  void softOutlineBlendsWithBackground_data() {
    QTest::addColumn<uint>("segment");
    QTest::addColumn<uint>("background");
    QTest::addColumn<uint>("style");
    QTest::addColumn<uint>("outline");
    // Each channel is three quarters segment and one quarter background, truncated: 0xFF x 0.75 =
    // 0xBF and 0xC0 x 0.75 = 0x90, while on white a 0x00 channel becomes 0xFF / 4 = 0x3F.
    QTest::newRow("green on black") << 0x00FF00u << 0x000000u << uint(StyleSoftOutline) << 0x00BF00u;
    QTest::newRow("grey on black") << 0xC0C0C0u << 0x000000u << uint(StyleSoftOutline) << 0x909090u;
    QTest::newRow("red on white") << 0x0000FFu << 0xFFFFFFu << uint(StyleSoftOutline) << 0x3F3FFFu;
    // Without StyleSoftOutline the outline is simply the segment colour.
    QTest::newRow("no soft outline") << 0x00FF00u << 0x000000u << 0u << 0x00FF00u;
  }
  void softOutlineBlendsWithBackground() {
    QFETCH(uint, segment);
    QFETCH(uint, background);
    QFETCH(uint, style);
    QFETCH(uint, outline);
    QCOMPARE(uint(OutlineColour(segment, background, style)), outline);
  }

  void lowerCaseIsUpperCased() {
    // 'a' must still build a 49-wide seven-segment cell, as 'A' does. '-' lights only bit 3, the
    // middle bar.
    QCOMPARE(BuildCharacters("a", 0).front().designWidth(), 49);
    QCOMPARE(int(BuildCharacters("-", 0).front().litMask()), 0x08);
  }
};

// QTEST_APPLESS_MAIN runs the slots without creating an application object, since the geometry
// helpers need none.
QTEST_APPLESS_MAIN(DigiGeometryTest)
#include "digi_geometry_test.moc"
