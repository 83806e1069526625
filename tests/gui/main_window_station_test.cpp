// Beyond PASS and NG in the window, as Config/Station.ini asks for it: amber
// marginal cells with their legend on passing films (creep-high), the menu
// item "参考膜片验证" (a good board verifies, the drifted one fails, both are
// recorded) and the policy "verification required every N hours", under
// which Start tests no film but asks for the reference film. Without the
// station file the window is as it always was.
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/colorref.h"
#include "app/dialogs/verification_result_dialog.h"
#include "app/main_window/verdict_reason_line.h"
#include "app/widgets/digi_static.h"
#include "app/widgets/node_grid_model.h"
#include "app/widgets/node_list_view.h"
#include "app/widgets/static_text.h"
#include "config/setup_in_force.h"
#include "gui_test_support.h"
#include "samples/sample_file.h"

using namespace vn;
using namespace vn::app;
using vn::gui_test::WaitFor;
using vn::gui_test::WindowRig;

namespace {

QString Text(const CDigiStatic* display) { return QString::fromStdString(display->displayText()); }

// What the result panel says under "WAIT" about the configuration in force.
QString SetupOnly(WindowRig& rig) { return QString::fromStdString(SetupInForceText(rig.tester().state())); }

// Writes the station file into the window's working directory before the window reads it.
std::function<void(MainWindowOptions&)> StationFile(const std::string& text) {
  return [text](MainWindowOptions& options) {
    const QDir config(QString::fromStdString(options.tester.appDirectory + "/Config"));
    QDir().mkpath(config.path());
    QFile file(config.filePath(QStringLiteral("Station.ini")));
    if (file.open(QIODevice::WriteOnly)) file.write(text.data(), qint64(text.size()));
  };
}

int CellsOf(const NodeGridModel& model, CellColour colour) {
  int count = 0;
  for (int y = 0; y < model.grid().yChannels(); ++y)
    for (int x = 0; x < model.grid().xChannels(); ++x)
      if (model.ColourAt(x, y) == colour) ++count;
  return count;
}

std::optional<NodePosition> FirstCellOf(const NodeGridModel& model, CellColour colour) {
  for (int x = 0; x < model.grid().xChannels(); ++x)
    for (int y = 0; y < model.grid().yChannels(); ++y)
      if (model.ColourAt(x, y) == colour) return NodePosition{std::uint8_t(x), std::uint8_t(y)};
  return std::nullopt;
}

QColor Role(const NodeGridModel& model, NodePosition node, int role) {
  return model.data(model.index(node.y, node.x + 1), role).value<QBrush>().color();
}

std::vector<nlohmann::json> Verifications(WindowRig& rig) {
  QFile file(rig.workdir.filePath(QStringLiteral("Config/verifications.jsonl")));
  std::vector<nlohmann::json> records;
  if (!file.open(QIODevice::ReadOnly)) return records;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (!line.isEmpty()) records.push_back(nlohmann::json::parse(line.toStdString()));
  return records;
}

// The log of the last film without its elapsed time.
QStringList FilmLog(WindowRig& rig) {
  QStringList lines = rig.LogText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("共花费时间")); });
  return lines;
}

constexpr int kCreepFilms = 16;  // creep-high: the first marginal PASS comes at about film 13, the first NG at 22

}  // namespace

class MainWindowStationTest : public QObject {
  Q_OBJECT

 private slots:
  // The reference film: the good board captured as a golden sample.
  void initTestCase() {
    QVERIFY(references_.isValid());
    WindowRig rig("good");
    QVERIFY(rig.ShowConnectAndConfirm());
    QVERIFY(rig.window().RunTest(RunPurpose::SampleCapture).judged);
    const SampleWriteResult written = WriteCapturedSample(rig.tester().state());
    QVERIFY(written.ok());
    reference_ = references_.filePath(QStringLiteral("reference.ini")).toStdString();
    QVERIFY(QFile::copy(QString::fromStdString(written.record.path), QString::fromStdString(reference_)));
  }

  void marginalCellsAreAmberOnAPassingFilm() {
    WindowRig rig("creep-high", true, StationFile("[Station]\nMargin=pct:10\n"));
    QVERIFY(rig.ShowConnectAndConfirm());
    CMyUsbHidTestAppDlg& w = rig.window();
    QVERIFY(w.colourLegend() != nullptr);
    QVERIFY(w.colourLegend()->isVisible());
    const QString legend = w.colourLegend()->text();
    QVERIFY2(legend.contains(QStringLiteral("琥珀色 临界节点（合格，但距上限或下限不超过范围的 10%）")), qPrintable(legend));
    QVERIFY(legend.contains(ToQColor(kAmber).name()));
    QVERIFY(!w.verificationAction()->isVisible());  // no reference film named

    const NodeGridModel& model = *w.valueModel();
    int films = 0;
    while (films < kCreepFilms && CellsOf(model, CellColour::Amber) == 0) {
      QVERIFY(w.RunTest().passed);
      ++films;
      if (films == 1) QCOMPARE(CellsOf(model, CellColour::Amber), 0);  // nothing near a limit yet
    }
    QVERIFY2(CellsOf(model, CellColour::Amber) > 0, "no passing film had marginal nodes");
    QVERIFY(films > 1);
    QCOMPARE(w.verdictBox()->text(), QStringLiteral("PASS"));  // PASS stays PASS
    QCOMPARE(w.verdictBox()->backgroundColour(), kGreen);
    QCOMPARE(Text(w.okCountDisplay()), QString::number(films).rightJustified(5));
    QCOMPARE(CellsOf(model, CellColour::Red), 0);
    const NodePosition amber = *FirstCellOf(model, CellColour::Amber);
    QCOMPARE(Role(model, amber, Qt::BackgroundRole), QColor(255, 191, 0));
    QCOMPARE(Role(model, amber, Qt::ForegroundRole), QColor(0, 0, 0));
    QVERIFY(model.grid().Cell(amber.x, amber.y).value >= 27100);  // within 900 of the VA maximum 28000
    // The result panel names the first one, and it is in view.
    QVERIFY(w.verdictReason()->isVisible());
    const QString reason = w.verdictReason()->reason();
    QVERIFY2(reason.startsWith(QStringLiteral("临界节点 %1 个：X%2 Y%3 = ")
                                   .arg(CellsOf(model, CellColour::Amber))
                                   .arg(amber.x)
                                   .arg(amber.y)),
             qPrintable(reason));
    NodeListView& list = *w.valueList();
    QVERIFY(list.viewport()->rect().contains(list.visualRect(model.index(amber.y, amber.x + 1)).center()));
  }

  // Without a margin (no station file, or Margin=off) the window is as it
  // always was: no amber, no legend, no status bar, no reason under PASS,
  // and the log of a film is the same as with the margin on.
  void withoutAMarginNothingChanges_data() {
    QTest::addColumn<QString>("station");
    QTest::newRow("no station file") << QString();
    QTest::newRow("Margin=off") << QStringLiteral("[Station]\nMargin=off\n");
  }
  void withoutAMarginNothingChanges() {
    QFETCH(QString, station);
    QStringList marginLog;
    {
      WindowRig rig("creep-high", true, StationFile("[Station]\nMargin=pct:10\n"));
      QVERIFY(rig.ShowConnectAndConfirm());
      for (int film = 0; film < kCreepFilms; ++film) QVERIFY(rig.window().RunTest().passed);
      QVERIFY(CellsOf(*rig.window().valueModel(), CellColour::Amber) > 0);
      marginLog = FilmLog(rig);
    }
    WindowRig rig("creep-high", true,
                  station.isEmpty() ? std::function<void(MainWindowOptions&)>() : StationFile(station.toStdString()));
    QVERIFY(rig.ShowConnectAndConfirm());
    CMyUsbHidTestAppDlg& w = rig.window();
    QVERIFY(w.colourLegend() == nullptr);
    QVERIFY(w.findChild<QStatusBar*>() == nullptr);
    QVERIFY(!w.verificationAction()->isVisible());
    QCOMPARE(w.verdictReason()->reason(), SetupOnly(rig));  // under WAIT: what is in force, nothing more
    const NodeGridModel& model = *w.valueModel();
    for (int film = 0; film < kCreepFilms; ++film) {
      QVERIFY(w.RunTest().passed);
      QCOMPARE(CellsOf(model, CellColour::Amber), 0);
      QVERIFY(!w.verdictReason()->isVisible());
    }
    for (int y = 0; y < 52; ++y)
      for (int x = 0; x < 32; ++x)
        QCOMPARE(Role(model, {std::uint8_t(x), std::uint8_t(y)}, Qt::BackgroundRole), QColor(Qt::white));
    QCOMPARE(FilmLog(rig), marginLog);
    QVERIFY(!rig.LogText().contains(QStringLiteral("临界")));
    QVERIFY(rig.messages.empty());
  }

  void verificationFromTheMenu_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("passed");
    QTest::newRow("good board verifies") << "good" << true;
    QTest::newRow("drifted board fails") << "drifted" << false;
  }
  void verificationFromTheMenu() {
    QFETCH(QString, profile);
    QFETCH(bool, passed);
    WindowRig rig(profile.toStdString(), true, StationFile(ReferenceStation()));
    QVERIFY(rig.ShowConnectAndConfirm());
    CMyUsbHidTestAppDlg& w = rig.window();
    QAction* action = w.verificationAction();
    QVERIFY(action->isVisible());
    QCOMPARE(action->text(), QStringLiteral("参考膜片验证"));
    QVERIFY(ToolsMenu(w)->actions().contains(action));
    QVERIFY(!w.verificationDue().due);  // no policy
    QCOMPARE(w.verdictReason()->reason(), SetupOnly(rig));  // no verification notice

    action->trigger();
    QVERIFY(rig.messages.empty());
    QCOMPARE(w.verdictBox()->text(), passed ? QStringLiteral("验证通过") : QStringLiteral("验证失败"));
    QCOMPARE(w.verdictBox()->backgroundColour(), passed ? kGreen : kRed);
    const QString reason = w.verdictReason()->reason();
    QVERIFY2(reason.startsWith(passed ? QStringLiteral("最大偏移 ") : QStringLiteral("1664 个节点偏移，最大 +")),
             qPrintable(reason));
    QVERIFY2(reason.endsWith(QStringLiteral("，允许 300")), qPrintable(reason));
    QCOMPARE(Text(w.okCountDisplay()), QStringLiteral("    0"));  // the reference film is no production film
    QCOMPARE(Text(w.ngCountDisplay()), QStringLiteral("    0"));
    QVERIFY(rig.LogHasLine(passed ? QStringLiteral("参考膜片验证通过") : QStringLiteral("参考膜片验证失败")));
    QVERIFY(rig.LogHasLine(QStringLiteral("验证记录：") + rig.workdir.filePath(QStringLiteral("Config/verifications.jsonl"))));

    // Recorded as the CLI records it.
    const std::vector<nlohmann::json> records = Verifications(rig);
    QCOMPARE(records.size(), std::size_t(1));
    QCOMPARE(records[0]["passed"].get<bool>(), passed);
    QCOMPARE(records[0]["referenceFile"].get<std::string>(), reference_);
    QCOMPARE(records[0]["tolerance"].get<std::string>(), std::string("abs:300"));
    QCOMPARE(records[0]["comparedNodes"].get<int>(), 1664);
    QCOMPARE(records[0]["driftedNodeCount"].get<int>(), passed ? 0 : 1664);
    QCOMPARE(records[0]["referenceSha256"].get<std::string>().size(), std::size_t(64));

    // Which nodes drifted and by how much: red in the list, and the table.
    const NodeGridModel& model = *w.valueModel();
    QCOMPARE(CellsOf(model, CellColour::Red), passed ? 0 : 32 * 52);
    if (passed) {
      QVERIFY(w.verificationResultDialog() == nullptr);
    } else {
      CVerificationResultDlg* dialog = w.verificationResultDialog();
      QVERIFY(dialog != nullptr);
      QVERIFY(dialog->isVisible());
      QCOMPARE(dialog->windowTitle(), QStringLiteral("参考膜片验证结果"));
      QCOMPARE(dialog->table()->rowCount(), 1664);
      QCOMPARE(dialog->table()->item(0, 0)->text(), QStringLiteral("X0 Y0"));
      const int drift = dialog->table()->item(0, 4)->text().toInt();
      QVERIFY2(drift > 1100 && drift < 1300, qPrintable(dialog->table()->item(0, 4)->text()));
      QCOMPARE(dialog->table()->item(0, 5)->text(), QStringLiteral("300"));
      QVERIFY(dialog->summary()->text().contains(QStringLiteral("偏移节点：1664")));
    }

    // Without the policy a production film is tested as before: the drift
    // stays inside the production limits.
    QVERIFY(w.RunTest().passed);
    QCOMPARE(w.verdictBox()->text(), QStringLiteral("PASS"));
    QCOMPARE(Text(w.okCountDisplay()), QStringLiteral("    1"));
    QCOMPARE(CellsOf(model, CellColour::Red), 0);
  }

  // Verification required every 8 hours, none passed yet: the result panel
  // says so, Start and Space test no film but ask for the reference film;
  // a passed verification lets Start test again.
  void dueVerificationMakesStartAskForTheReferenceFilm() {
    WindowRig rig("good", true, StationFile(ReferenceStation() + "VerificationIntervalHours=8\n"));
    QVERIFY(rig.ShowConnectAndConfirm());
    CMyUsbHidTestAppDlg& w = rig.window();
    const QString notice = QStringLiteral("需要参考膜片验证：尚未通过验证");
    QVERIFY(w.verificationDue().due);
    QCOMPARE(w.verdictBox()->text(), QStringLiteral("WAIT"));
    QVERIFY(w.verdictReason()->isVisible());
    QCOMPARE(w.verdictReason()->reason(), notice + QStringLiteral("；") + SetupOnly(rig));
    QVERIFY(w.startButton()->isEnabled());  // Start is there to ask

    rig.answers = {MessageResult::No};
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QCOMPARE(rig.messages.size(), std::size_t(1));
    QCOMPARE(rig.messages[0].caption, std::string("参考膜片验证"));
    QCOMPARE(rig.messages[0].buttons, MessageButtons::YesNoDefaultNo);  // No unless said yes
    QVERIFY(QString::fromStdString(rig.messages[0].text).startsWith(notice));
    QVERIFY(QString::fromStdString(rig.messages[0].text)
                .contains(QStringLiteral("本工作站每 8 小时需要通过一次参考膜片验证，尚无通过的验证。")));
    QVERIFY(QString::fromStdString(rig.messages[0].text).endsWith(QStringLiteral("请放上参考膜片，现在进行参考膜片验证吗？")));
    QCOMPARE(Text(w.okCountDisplay()), QStringLiteral("    0"));  // no production film was tested
    QCOMPARE(w.verdictBox()->text(), QStringLiteral("WAIT"));
    QVERIFY(!rig.LogText().contains(QStringLiteral("calib & clear")));

    rig.answers = {MessageResult::No};
    QTest::keyClick(w.startButton(), Qt::Key_Space);
    QCOMPARE(rig.messages.size(), std::size_t(2));
    QCOMPARE(Text(w.okCountDisplay()), QStringLiteral("    0"));
    QVERIFY(Verifications(rig).empty());

    // "Yes": the film on the fixture is verified as the reference film.
    rig.answers = {MessageResult::Yes};
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QCOMPARE(rig.messages.size(), std::size_t(3));
    QCOMPARE(w.verdictBox()->text(), QStringLiteral("验证通过"));
    QCOMPARE(Text(w.okCountDisplay()), QStringLiteral("    0"));
    QCOMPARE(Verifications(rig).size(), std::size_t(1));
    QVERIFY(!w.verificationDue().due);

    // Now Start tests production films again, without asking.
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QCOMPARE(rig.messages.size(), std::size_t(3));
    QCOMPARE(w.verdictBox()->text(), QStringLiteral("PASS"));
    QCOMPARE(Text(w.okCountDisplay()), QStringLiteral("    1"));
    QVERIFY(WaitFor([&] { return w.verdictBox()->text() == QStringLiteral("WAIT"); }, 5000));
    QCOMPARE(w.verdictReason()->reason(), SetupOnly(rig));  // no notice under WAIT any more
  }

  // A verification that fails proves nothing: Start goes on asking.
  void aFailedVerificationKeepsStartAsking() {
    WindowRig rig("drifted", true, StationFile(ReferenceStation() + "VerificationIntervalHours=8\n"));
    QVERIFY(rig.ShowConnectAndConfirm());
    CMyUsbHidTestAppDlg& w = rig.window();
    rig.answers = {MessageResult::Yes};
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QCOMPARE(w.verdictBox()->text(), QStringLiteral("验证失败"));
    QCOMPARE(Verifications(rig).size(), std::size_t(1));
    QVERIFY(w.verificationDue().due);
    rig.answers = {MessageResult::No};
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QCOMPARE(rig.messages.size(), std::size_t(2));
    QCOMPARE(w.verdictBox()->text(), QStringLiteral("验证失败"));
    QCOMPARE(Text(w.okCountDisplay()), QStringLiteral("    0"));
    QCOMPARE(Text(w.ngCountDisplay()), QStringLiteral("    0"));
  }

  // The automatic repetition tests no film while a verification is due, and asks nothing.
  void automaticRepetitionWaitsWhileDue() {
    WindowRig rig("good", true, StationFile(ReferenceStation() + "VerificationIntervalHours=8\n"));
    QVERIFY(rig.ShowConnectAndConfirm());
    rig.window().StartRefreshTimer(100);
    QTest::qWait(600);
    rig.window().StopRefreshTimer();
    QVERIFY(rig.messages.empty());
    QCOMPARE(Text(rig.window().okCountDisplay()), QStringLiteral("    0"));
  }

  // What cannot start says why, and no film is tested.
  void verificationThatCannotStartSaysWhy_data() {
    QTest::addColumn<QString>("station");
    QTest::addColumn<bool>("viaStart");
    QTest::addColumn<QString>("message");
    QTest::newRow("no reference film named") << QStringLiteral("[Station]\nVerificationIntervalHours=8\n") << true
                                             << QStringLiteral("工作站没有设置参考膜片（Config/Station.ini 的 ReferenceSample）");
    QTest::newRow("reference file missing")
        << QStringLiteral("[Station]\nReferenceSample=/nonexistent/ref.ini\nReferenceTolerance=abs:300\n") << false
        << QStringLiteral("参考膜片样本文件不存在：/nonexistent/ref.ini");
    QTest::newRow("station file unreadable") << QStringLiteral("[Station]\nMargin=lots\n") << true
                                             << QStringLiteral("工作站设置文件有误：");
  }
  void verificationThatCannotStartSaysWhy() {
    QFETCH(QString, station);
    QFETCH(bool, viaStart);
    QFETCH(QString, message);
    WindowRig rig("good", true, StationFile(station.toStdString()));
    QVERIFY(rig.ShowConnectAndConfirm());
    CMyUsbHidTestAppDlg& w = rig.window();
    QVERIFY(w.verificationAction()->isVisible());
    if (viaStart) {
      rig.answers = {MessageResult::Yes};  // asked first when due: the operator says yes
      QTest::mouseClick(w.startButton(), Qt::LeftButton);
    } else
      w.verificationAction()->trigger();
    QVERIFY(!rig.messages.empty());
    QVERIFY2(QString::fromStdString(rig.messages.back().text).startsWith(message),
             rig.messages.back().text.c_str());
    QCOMPARE(Text(w.okCountDisplay()), QStringLiteral("    0"));
    QCOMPARE(w.verdictBox()->text(), QStringLiteral("WAIT"));
    QVERIFY(Verifications(rig).empty());
  }

 private:
  std::string ReferenceStation() const {
    return "[Station]\nReferenceSample=" + reference_ + "\nReferenceTolerance=abs:300\n";
  }
  static QMenu* ToolsMenu(CMyUsbHidTestAppDlg& window) {
    for (QAction* action : window.menuBar()->actions())
      if (action->text() == QStringLiteral("工具(&T)")) return action->menu();
    return nullptr;
  }

  QTemporaryDir references_;
  std::string reference_;
};

QTEST_MAIN(MainWindowStationTest)
#include "main_window_station_test.moc"
