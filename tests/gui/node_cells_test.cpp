// The node lists' cells: headers, widths, texts and colours, and the model
// that carries them to the view.
#include <QBrush>
#include <QTest>

#include "app/widgets/node_cells.h"
#include "app/widgets/node_grid_model.h"

using namespace vn;
using namespace vn::app;

// Registers CellColour with the meta-type system so it can be a QTest data column and be read with
// QFETCH.
Q_DECLARE_METATYPE(vn::app::CellColour)

namespace {

// Default parameters with a key region on X 30..31 x Y 50..51 and X 3 not shown.
TestParameters Parameters() {
  TestParameters p;
  // For X 30 and 31, the comma operator does both assignments in one loop statement: each column
  // leaves the VA area and joins the key area.
  for (int x : {30, 31}) p.test_va_area_x[std::size_t(x)] = 0, p.test_key_area_x[std::size_t(x)] = 1;
  for (int y : {50, 51}) p.test_key_area_y[std::size_t(y)] = 1;
  p.test_key_number_x = 2;
  p.test_key_number_y = 2;
  // Of the 2x2 key crossings, only the first carries a key. So X 30, Y 50 is a key node, while X
  // 31, Y 51 lies in the key region with no key.
  p.multikey_matrix[0][0] = 1;  // only the first key crossing carries a key
  // RebuildKeyNodeMap is called once the key areas, the key counts and the matrix have been set.
  p.RebuildKeyNodeMap();
  // The key range 20000..22000 is separate from the VA range 19000..28000 used in the value tests.
  p.rawdata_key_min = 20000;
  p.rawdata_key_max = 22000;
  // X 3 is not shown: its cells read "    0", yet they are still judged on their value.
  p.display_area_x[3] = 0;
  return p;
}

}  // namespace

class NodeCellsTest : public QObject {
  Q_OBJECT

 private slots:
  // Column 0 holds the row labels, and column n is headed X n-1 with the number right-aligned in
  // two places: 1 gives " X 0" and 11 gives " X10". Row labels are three characters wide.
  void headersAndLabels() {
    QCOMPARE(ColumnHeader(0), std::string());
    QCOMPARE(ColumnHeader(1), std::string(" X 0"));
    QCOMPARE(ColumnHeader(11), std::string(" X10"));
    QCOMPARE(ColumnHeader(32), std::string(" X31"));
    QCOMPARE(RowLabel(0), std::string("Y 0"));
    QCOMPARE(RowLabel(51), std::string("Y51"));
  }

  // With 32 channels, 1920 gives 59. The node width never goes below 43 (1366 and 800), and at 800
  // the label column drops to 25. With 10 channels at 1920, the node width is capped at 60.
  void columnWidths_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("xChannels");
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("node");
    QTest::newRow("1920, 32") << 1920 << 32 << 30 << 59;
    QTest::newRow("1366, 32: node at least 43") << 1366 << 32 << 30 << 43;
    QTest::newRow("800, 32: label below 30") << 800 << 32 << 25 << 43;
    QTest::newRow("1920, 10: node at most 60") << 1920 << 10 << 30 << 60;
  }
  void columnWidths() {
    QFETCH(int, screen);
    QFETCH(int, xChannels);
    QFETCH(int, label);
    QFETCH(int, node);
    QCOMPARE(NodeColumnWidths(screen, xChannels), (ColumnWidths{label, node}));
  }

  // Texts are right-aligned to five characters. X 30, Y 7 is empty because X 30 is a key column
  // but Y 7 is no key row, and X 30 was taken out of the VA area.
  void cellText_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("VA node") << 5 << 7 << 21000 << "21000";
    QTest::newRow("small value padded to five") << 5 << 7 << 7 << "    7";
    QTest::newRow("not shown: 0") << 3 << 7 << 21000 << "    0";
    QTest::newRow("key node") << 30 << 50 << 21000 << "21000";
    QTest::newRow("key region without a key: empty") << 31 << 51 << 21000 << "";
    QTest::newRow("outside both regions: empty") << 30 << 7 << 21000 << "";
  }
  void cellText() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(NodeCellText(Parameters(), x, y, value)), text);
  }

  // Criterion 0 rows are judged on 19000..28000 inclusive, so 18999 and 28001 are red. Criterion 1
  // rows use the sample limits set below.
  void valueColour_data() {
    QTest::addColumn<int>("criterion");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("faultX");
    QTest::addColumn<int>("faultY");
    QTest::addColumn<CellColour>("colour");
    QTest::newRow("VA in range") << 0 << 5 << 7 << 21000 << 0 << 0 << CellColour::Black;
    QTest::newRow("VA lower limit passes") << 0 << 5 << 7 << 19000 << 0 << 0 << CellColour::Black;
    QTest::newRow("VA upper limit passes") << 0 << 5 << 7 << 28000 << 0 << 0 << CellColour::Black;
    QTest::newRow("VA below") << 0 << 5 << 7 << 18999 << 0 << 0 << CellColour::Red;
    QTest::newRow("VA above") << 0 << 5 << 7 << 28001 << 0 << 0 << CellColour::Red;
    QTest::newRow("open node") << 0 << 5 << 7 << 1200 << 0 << 0 << CellColour::Red;
    QTest::newRow("key judged on the key range") << 0 << 30 << 50 << 23000 << 0 << 0 << CellColour::Red;
    QTest::newRow("key in its range") << 0 << 30 << 50 << 21000 << 0 << 0 << CellColour::Black;
    QTest::newRow("untested never red") << 0 << 31 << 51 << 1 << 0 << 0 << CellColour::Black;
    QTest::newRow("not shown, judged on its value") << 0 << 3 << 7 << 21000 << 0 << 0 << CellColour::Black;
    QTest::newRow("not shown, failing value") << 0 << 3 << 7 << 100 << 0 << 0 << CellColour::Red;
    // The fault value is one more than the blamed channel: 4 blames X 3, 11 blames Y 10, and 0
    // blames nothing. Blue beats red, but the untested X 31, Y 51 stays black even when its column
    // is blamed.
    QTest::newRow("fault column X 3 (fault value 4)") << 0 << 3 << 9 << 21000 << 4 << 0 << CellColour::Blue;
    QTest::newRow("fault column beats red") << 0 << 3 << 9 << 100 << 4 << 0 << CellColour::Blue;
    QTest::newRow("next column not blue") << 0 << 4 << 9 << 21000 << 4 << 0 << CellColour::Black;
    QTest::newRow("fault row Y 10 (fault value 11)") << 0 << 20 << 10 << 21000 << 0 << 11 << CellColour::Blue;
    QTest::newRow("key node in fault row") << 0 << 30 << 50 << 21000 << 0 << 51 << CellColour::Blue;
    QTest::newRow("untested in fault column stays black") << 0 << 31 << 51 << 21000 << 32 << 0 << CellColour::Black;
    QTest::newRow("sample limits: inside") << 1 << 5 << 7 << 21000 << 0 << 0 << CellColour::Black;
    QTest::newRow("sample limits: above") << 1 << 5 << 7 << 21101 << 0 << 0 << CellColour::Red;
  }
  void valueColour() {
    QFETCH(int, criterion);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, value);
    QFETCH(int, faultX);
    QFETCH(int, faultY);
    QFETCH(CellColour, colour);
    const TestParameters p = Parameters();
    SampleLimits limits;
    // Sample limits are set only for node 5,7: 20900..21100, so 21101 is red.
    limits.lower[NodeIndex(5, 7)] = 20900;
    limits.upper[NodeIndex(5, 7)] = 21100;
    const ValueBasis basis{p, static_cast<Criterion>(criterion), limits};
    const ValueColourRule rule{basis, std::uint8_t(faultX), std::uint8_t(faultY)};
    QCOMPARE(ValueCellColour(rule, x, y, value), colour);
    // A red cell and the judgement agree.
    if (colour != CellColour::Blue)
      QCOMPARE(colour == CellColour::Red,
               NodeValueFails(basis, ClassifyNode(p, std::uint8_t(x), std::uint8_t(y)), std::uint8_t(x),
                              std::uint8_t(y), value));
  }

  // With a margin (pct:10 of 19000..28000 is 900; the key range 20000..22000
  // gives 200) a passing value near a limit is amber; failing values stay
  // red, blamed channels blue, and without a margin nothing is amber.
  void marginalValueColour_data() {
    // With pct:10 the VA bands are 27100..28000 and 19000..19900, so 27099 is black. The key band
    // is 21800..22000, so 21850 is amber and 21700 is black. With abs:500 the upper band starts at
    // 27500.
    QTest::addColumn<QString>("margin");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("faultX");
    QTest::addColumn<bool>("judged");
    QTest::addColumn<CellColour>("colour");
    QTest::newRow("VA inside the upper band") << "pct:10" << 5 << 7 << 27100 << 0 << true << CellColour::Amber;
    QTest::newRow("VA at the upper limit") << "pct:10" << 5 << 7 << 28000 << 0 << true << CellColour::Amber;
    QTest::newRow("VA inside the lower band") << "pct:10" << 5 << 7 << 19900 << 0 << true << CellColour::Amber;
    QTest::newRow("VA just outside the band") << "pct:10" << 5 << 7 << 27099 << 0 << true << CellColour::Black;
    QTest::newRow("VA above: red, not amber") << "pct:10" << 5 << 7 << 28001 << 0 << true << CellColour::Red;
    QTest::newRow("key band of its own range") << "pct:10" << 30 << 50 << 21850 << 0 << true << CellColour::Amber;
    QTest::newRow("key outside its band") << "pct:10" << 30 << 50 << 21700 << 0 << true << CellColour::Black;
    QTest::newRow("untested never amber") << "pct:10" << 31 << 51 << 19000 << 0 << true << CellColour::Black;
    QTest::newRow("blamed column wins") << "pct:10" << 5 << 7 << 27900 << 6 << true << CellColour::Blue;
    QTest::newRow("absolute band") << "abs:500" << 5 << 7 << 27500 << 0 << true << CellColour::Amber;
    QTest::newRow("margin off") << "off" << 5 << 7 << 27900 << 0 << true << CellColour::Black;
    QTest::newRow("a capture is judged by nothing") << "pct:10" << 5 << 7 << 27900 << 0 << false << CellColour::Black;
  }
  void marginalValueColour() {
    QFETCH(QString, margin);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, value);
    QFETCH(int, faultX);
    QFETCH(bool, judged);
    QFETCH(CellColour, colour);
    const TestParameters p = Parameters();
    const SampleLimits limits;
    const ValueBasis basis{p, Criterion::ValueRange, limits};
    // ParseMarginSetting returns an empty optional on text it rejects, so the test checks it
    // before dereferencing.
    const std::optional<MarginSetting> setting = ParseMarginSetting(margin.toStdString());
    QVERIFY(setting.has_value());
    // The fields are the basis, the blamed X, the blamed Y (0, none), whether the values are
    // judged, and the margin. With judged false nothing turns amber.
    const ValueColourRule rule{basis, std::uint8_t(faultX), 0, judged, *setting};
    QCOMPARE(ValueCellColour(rule, x, y, value), colour);
  }

  // After a reference verification red marks the drifted nodes, whatever the criterion says.
  void driftedNodesAreRedAfterAVerification() {
    const TestParameters p = Parameters();
    const SampleLimits limits;
    const ValueBasis basis{p, Criterion::ValueRange, limits};
    NodeFlags drifted;
    drifted.set(NodeIndex(5, 7));
    // With judged false, only the drift flags can make a cell red; the margin is given but no
    // amber follows.
    const ValueColourRule rule{basis, 0, 0, false, *ParseMarginSetting("pct:10"), &drifted};
    QCOMPARE(ValueCellColour(rule, 5, 7, 21000), CellColour::Red);
    QCOMPARE(ValueCellColour(rule, 5, 8, 100), CellColour::Black);    // not drifted, though out of range
    QCOMPARE(ValueCellColour(rule, 5, 8, 27900), CellColour::Black);  // no amber either
  }

  // Node x sits in model column x + 1. The amber cell gets black text on the background
  // (255,191,0), while the other node and the label column stay white.
  void amberCellsHaveBlackTextOnAmber() {
    NodeGridModel model;
    model.SetGrid(NodeGrid(2, 1));
    NodeGrid grid(2, 1);
    grid.Cell(0, 0) = {"27900", 27900, true};
    grid.Cell(1, 0) = {"21000", 21000, true};
    // The second SetGrid replaces the empty grid that was set first.
    model.SetGrid(grid);
    model.SetColourRule([](int x, int, std::int64_t) { return x == 0 ? CellColour::Amber : CellColour::Black; });
    QCOMPARE(model.ColourAt(0, 0), CellColour::Amber);
    QCOMPARE(model.data(model.index(0, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 0));
    QCOMPARE(model.data(model.index(0, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 191, 0));
    QCOMPARE(model.data(model.index(0, 2), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 255));
    QCOMPARE(model.data(model.index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 255));
  }

  // The VA difference limits are 3000..10000 inclusive, so negatives are red; key nodes use their
  // own upper limit of 12000, set below.
  void differenceColour_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("difference");
    QTest::addColumn<CellColour>("colour");
    QTest::newRow("VA inside") << true << 5 << 7 << 5000 << CellColour::Black;
    QTest::newRow("VA below") << true << 5 << 7 << 2999 << CellColour::Red;
    QTest::newRow("VA negative") << true << 5 << 7 << -100 << CellColour::Red;
    QTest::newRow("VA upper limit") << true << 5 << 7 << 10000 << CellColour::Black;
    QTest::newRow("key above its own limit") << true << 30 << 50 << 12001 << CellColour::Red;
    QTest::newRow("key inside its own limit") << true << 30 << 50 << 12000 << CellColour::Black;
    QTest::newRow("criterion off: never red") << false << 5 << 7 << 2999 << CellColour::Black;
    QTest::newRow("untested") << true << 31 << 51 << 0 << CellColour::Black;
  }
  void differenceColour() {
    QFETCH(bool, enabled);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, difference);
    QFETCH(CellColour, colour);
    const TestParameters p = Parameters();
    DifferenceLimits limits;
    limits.keyDiffUpper = 12000;
    // The basis is built in place from the parameters, the enabled switch and the limits.
    QCOMPARE(DifferenceCellColour({p, enabled, limits}, x, y, difference), colour);
  }

  void gridFollowsTheChannelsInUse() {
    TestParameters p = Parameters();
    p.x_channel_valid = 10;
    p.y_channel_valid = 20;
    // ForParameters sizes the grid from x_channel_valid and y_channel_valid rather than from the
    // full matrix.
    NodeGrid grid = NodeGrid::ForParameters(p);
    QCOMPARE(grid.xChannels(), 10);
    QCOMPARE(grid.yChannels(), 20);
    NodeMatrix values;
    values.At(5, 7) = 23456;
    FillValueGrid(grid, p, values);
    QCOMPARE(grid.Cell(5, 7).text, std::string("23456"));
    // Node 0,0 was never written, so it shows its zero padded to five, and even the last cell,
    // 9,19, is filled.
    QCOMPARE(grid.Cell(0, 0).text, std::string("    0"));
    QVERIFY(grid.Cell(9, 19).filled);
  }

  void differencesKeepTheirSign() {
    const TestParameters p = Parameters();
    NodeGrid grid = NodeGrid::ForParameters(p);
    DifferenceMatrix differences;
    differences.At(5, 7) = -1234;
    FillDifferenceGrid(grid, p, differences);
    // The minus sign stays in both the text and the stored value, so the colour rule can see
    // negative differences.
    QCOMPARE(grid.Cell(5, 7).text, std::string("-1234"));
    QCOMPARE(grid.Cell(5, 7).value, std::int64_t(-1234));
  }

  void modelShapeAndRoles() {
    TestParameters p = Parameters();
    p.x_channel_valid = 4;
    p.y_channel_valid = 3;
    NodeGridModel model;
    NodeGrid grid = NodeGrid::ForParameters(p);
    NodeMatrix values;
    values.At(2, 1) = 100;  // below the VA range
    FillValueGrid(grid, p, values);
    model.SetGrid(grid);
    model.SetColourRule([](int x, int y, std::int64_t value) {
      return x == 2 && y == 1 && value == 100 ? CellColour::Red : CellColour::Black;
    });
    QCOMPARE(model.rowCount(), 3);
    // 4 channels give 5 columns because of the label column, and 3 rows. Model index (1,3) is node
    // X 2, Y 1, which shows "  100" in red.
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    QCOMPARE(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral(" X 2"));
    QCOMPARE(model.data(model.index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("Y 2"));
    QCOMPARE(model.data(model.index(1, 3), Qt::DisplayRole).toString(), QStringLiteral("  100"));
    QCOMPARE(model.data(model.index(1, 3), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QCOMPARE(model.data(model.index(1, 2), Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 0));
    QCOMPARE(model.data(model.index(1, 2), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 255));
  }

  void unwrittenCellsAreBlack() {
    NodeGridModel model;
    model.SetGrid(NodeGrid(2, 2));
    model.SetColourRule([](int, int, std::int64_t) { return CellColour::Red; });
    // An unfilled cell reports black and has no text, even though the rule answers red for every
    // cell.
    QCOMPARE(model.ColourAt(0, 0), CellColour::Black);
    QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QString());
  }
};

QTEST_MAIN(NodeCellsTest)
#include "node_cells_test.moc"
