// The node list paints its cells itself instead of through the style's item
// painting; the pixels must be the ones the style paints.
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTest>

#include "app/widgets/node_cell_delegate.h"
#include "app/widgets/node_grid_model.h"
#include "app/widgets/node_list_view.h"
#include "app/widgets/numeral_glyphs.h"

namespace vn::app {

namespace {

// The same cell options (colours kept in a picked row), painted the style's way.
class StylePaintedCells : public NodeCellDelegate {
 public:
  using NodeCellDelegate::NodeCellDelegate;
  // Calls QStyledItemDelegate::paint directly and skips NodeCellDelegate's own painting. Any other
  // overrides it has still apply, so the two views differ only in who paints the cells.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
  }
};

// 8 x 6 nodes: values from the first on, empty cells and "    0"; red,
// blue and amber cells.
NodeGrid SampleGrid(int firstValue, const QString& longText) {
  // 8 columns (x) by 6 rows (y); Cell is indexed (x, y).
  NodeGrid grid(8, 6);
  for (int y = 0; y < grid.yChannels(); ++y)
    for (int x = 0; x < grid.xChannels(); ++x) {
      // With firstValue 20950, cell (1, 2) gets 20950 + 7 + 26 = 20983. Negative starting values
      // give negative numbers, as differences would.
      const std::int64_t value = firstValue + 7 * x + 13 * y;
      // Cells whose x + y is a multiple of 5, such as (0,0), (2,3) and (4,1), are left empty and
      // unfilled. Column 6 shows the padded "    0" text but keeps its value; every other cell
      // shows its value.
      const bool empty = (x + y) % 5 == 0;
      grid.Cell(x, y) = {empty ? "" : x == 6 ? "    0" : std::to_string(value), value, !empty};
    }
  // The last cell's text need not match its value: "2100021000" forces elision and "n/a" is not a
  // number.
  grid.Cell(7, 5).text = longText.toStdString();
  return grid;
}

// Ignores the value. Column 2 wins over row 3, which wins over amber where (x + y) % 4 == 1. For
// example, (2,3) is blue, (5,3) is red and (0,1) is amber.
CellColour SampleColour(int x, int y, std::int64_t) {
  if (x == 2) return CellColour::Blue;
  if (y == 3) return CellColour::Red;
  if ((x + y) % 4 == 1) return CellColour::Amber;
  return CellColour::Black;
}

// The smallest rectangle holding every pixel that differs.
QRect DifferingPixels(const QImage& a, const QImage& b) {
  // A default QRect is null, and uniting a null rectangle with another yields the other, so the
  // result stays empty when nothing differs. The loops cover only a's size, which is why the
  // caller compares sizes first.
  QRect differing;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) differing |= QRect(x, y, 1, 1);
  return differing;
}

// model is declared before view, so it is constructed first and view is built with a pointer to
// it; members are destroyed in reverse order, so the view goes first.
struct ShownList {
  NodeGridModel model;
  NodeListView view{&model};
};

QImage Paint(ShownList& list, int nodeWidth, int pickedRow, bool enabled) {
  // The label column is 30 wide and every node column is nodeWidth wide.
  list.view.ApplyColumnWidths({30, nodeWidth});
  // Making the view 40 pixels wider than the header's length keeps every column inside the
  // viewport.
  list.view.resize(list.view.horizontalHeader()->length() + 40, 260);
  list.view.setEnabled(enabled);
  // A pickedRow of -1 leaves nothing selected.
  if (pickedRow >= 0) list.view.selectRow(pickedRow);
  // Grabbing the viewport leaves the headers out of the comparison.
  return list.view.viewport()->grab().toImage();
}

}  // namespace

class NodeCellDelegateTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows cover negative numbers, node widths of 43 and 60, selected rows, a disabled view, an
  // elided text and a non-numeric text.
  void paintsThePixelsTheStylePaints_data() {
    QTest::addColumn<int>("firstValue");
    QTest::addColumn<int>("nodeWidth");
    QTest::addColumn<int>("pickedRow");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("longText");
    QTest::newRow("values and colours") << 20950 << 48 << -1 << true << "21000";
    QTest::newRow("negative differences") << -2050 << 48 << -1 << true << "-1000";
    QTest::newRow("a picked row over red and amber") << 20950 << 48 << 3 << true << "21000";
    QTest::newRow("another picked row") << 20950 << 48 << 1 << true << "21000";
    QTest::newRow("narrowest node column") << 20950 << 43 << -1 << true << "21000";
    QTest::newRow("widest node column") << 20950 << 60 << 4 << true << "21000";
    QTest::newRow("disabled list") << 20950 << 48 << 2 << false << "21000";
    QTest::newRow("a text too wide for its cell is elided") << 20950 << 43 << -1 << true << "2100021000";
    QTest::newRow("a text that is no number") << 20950 << 48 << -1 << true << "n/a";
  }
  void paintsThePixelsTheStylePaints() {
    QFETCH(int, firstValue);
    QFETCH(int, nodeWidth);
    QFETCH(int, pickedRow);
    QFETCH(bool, enabled);
    QFETCH(QString, longText);
    // Both lists get identical data. Only the second one paints the style's way; its delegate has
    // the view as parent.
    ShownList own, style;
    style.view.setItemDelegate(new StylePaintedCells(&style.view));
    for (ShownList* list : {&own, &style}) {
      list->model.SetColourRule(SampleColour);
      list->model.SetGrid(SampleGrid(firstValue, longText));
    }
    const QImage painted = Paint(own, nodeWidth, pickedRow, enabled);
    const QImage expected = Paint(style, nodeWidth, pickedRow, enabled);
    QCOMPARE(painted.size(), expected.size());
    const QRect differing = DifferingPixels(painted, expected);
    // On failure, the message gives the bounding rectangle of every pixel that differs.
    QVERIFY2(differing.isEmpty(), qPrintable(QStringLiteral("pixels differ from the style's painting in %1,%2 %3x%4")
                                                 .arg(differing.x())
                                                 .arg(differing.y())
                                                 .arg(differing.width())
                                                 .arg(differing.height())));
  }

  // Numbers are drawn from the font's table of digits when the font puts
  // them at their advances; anything else is laid out as a text.
  void numeralsFollowTheirAdvances_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeral");
    QTest::newRow("value") << "21000" << true;
    QTest::newRow("right-aligned value") << " 1200" << true;
    QTest::newRow("outside the display area") << "    0" << true;
    QTest::newRow("difference") << "-1234" << true;
    QTest::newRow("row label") << "Y51" << false;
    QTest::newRow("empty") << "" << false;
    // Only digits, spaces and minus signs count, so a decimal point, a letter or an empty text
    // yields no value.
    QTest::newRow("decimal point") << "1.5" << false;
  }
  void numeralsFollowTheirAdvances() {
    QFETCH(QString, text);
    QFETCH(bool, numeral);
    const ShownList list;
    const NumeralGlyphs glyphs(list.view.font());
    // If the font cannot lay out all digits, the space and the minus sign, every text falls back
    // to ordinary layout and the table is never used, so the test is skipped rather than failed.
    if (!glyphs.Lay(QStringLiteral("0123456789 -")))
      QSKIP("this font kerns its digits or lacks one: every text is laid out");
    const std::optional<NumeralGlyphs::Numeral> laid = glyphs.Lay(text);
    QCOMPARE(laid.has_value(), numeral);
    if (!laid) return;
    // There is one glyph per character, and the laid width equals the font's advance for the whole
    // text. Together these place the digits where text layout would.
    QCOMPARE(laid->glyphs.glyphIndexes().size(), text.size());
    QCOMPARE(laid->size.width(), QFontMetricsF(list.view.font()).horizontalAdvance(text));
  }
};

}  // namespace vn::app

QTEST_MAIN(vn::app::NodeCellDelegateTest)
#include "node_cell_delegate_test.moc"
