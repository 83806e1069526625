// The command line of the tester window.
#include <QStringList>
#include <QTest>

#include "app/app_options.h"
#include "results/line_server.h"

using namespace vn::app;

namespace {

// Checks the tester window's command-line parser. ParseAppOptions takes the arguments as
// std::strings and returns a result: ok() and error report whether parsing succeeded, and options
// holds the parsed values. The accepted and refused sets are Qt data-driven rows, and Args turns
// each row's QStringList into the vector the parser expects. The line-server options are checked
// only when vn::LineServerSupported() reports that the build has one.
std::vector<std::string> Args(const QStringList& list) {
  std::vector<std::string> args;
  for (const QString& a : list) args.push_back(a.toStdString());
  return args;
}

}  // namespace

class AppOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  void noArguments() {
    // With no arguments the parse succeeds and leaves the checked options at their defaults: no
    // simulation, no run count and no screenshot file.
    const AppOptionsResult r = ParseAppOptions({});
    QVERIFY(r.ok());
    QVERIFY(!r.options.simulate);
    QVERIFY(!r.options.runCount);
    QVERIFY(r.options.screenshotFile.empty());
  }

  void accepted_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("simulate");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("runs");  // -1: none
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("screenshot");
    QTest::addColumn<QString>("workdir");
    QTest::addColumn<QString>("sampleDir");
    // A bare --simulate turns simulation on with the profile "good". The runs column stays -1
    // because no --run is given.
    QTest::newRow("simulate") << QStringList{"--simulate"} << true << "good" << -1 << "" << "" << "" << "";
    QTest::newRow("simulate=profile") << QStringList{"--simulate=open-node"} << true << "open-node" << -1 << ""
                                      << "" << "" << "";
    // An option takes its value either as the next argument or after '=', and both forms must give
    // the same result. 0 is an accepted run count.
    QTest::newRow("run with space") << QStringList{"--run", "3"} << false << "good" << 3 << "" << "" << "" << "";
    QTest::newRow("run with =") << QStringList{"--run=0"} << false << "good" << 0 << "" << "" << "" << "";
    // All the options at once, mixing both value forms, checks that no option overwrites another.
    QTest::newRow("everything") << QStringList{"--simulate=diff-fail", "--config", "a.txt", "--run", "2",
                                               "--screenshot=s.png", "--workdir", "w", "--sample-dir", "s"}
                                << true << "diff-fail" << 2 << "a.txt" << "s.png" << "w" << "s";
  }
  void accepted() {
    QFETCH(QStringList, args);
    QFETCH(bool, simulate);
    QFETCH(QString, profile);
    QFETCH(int, runs);
    QFETCH(QString, config);
    QFETCH(QString, screenshot);
    QFETCH(QString, workdir);
    QFETCH(QString, sampleDir);
    const AppOptionsResult r = ParseAppOptions(Args(args));
    // QVERIFY2 prints the parser's error text when a row that should pass is refused.
    QVERIFY2(r.ok(), r.error.c_str());
    QCOMPARE(r.options.simulate, simulate);
    QCOMPARE(QString::fromStdString(r.options.simulateProfile), profile);
    // runCount is optional, and value_or(-1) maps an absent count to the -1 that the data rows use
    // for none.
    QCOMPARE(r.options.runCount.value_or(-1), runs);
    QCOMPARE(QString::fromStdString(r.options.configFile), config);
    QCOMPARE(QString::fromStdString(r.options.screenshotFile), screenshot);
    QCOMPARE(QString::fromStdString(r.options.workdir), workdir);
    QCOMPARE(QString::fromStdString(r.options.sampleDir), sampleDir);
  }

  void refused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown option") << QStringList{"--frobnicate"};
    QTest::newRow("run without count") << QStringList{"--run"};
    QTest::newRow("run not a number") << QStringList{"--run", "x"};
    // A count must be a whole, non-negative number with nothing after it, so -1 and "3x" fail just
    // as "x" does.
    QTest::newRow("run negative") << QStringList{"--run", "-1"};
    QTest::newRow("run with trailing text") << QStringList{"--run=3x"};
    QTest::newRow("config without file") << QStringList{"--config"};
    // An '=' with nothing after it is refused rather than read as an empty file or profile name.
    QTest::newRow("empty screenshot") << QStringList{"--screenshot="};
    QTest::newRow("empty profile") << QStringList{"--simulate="};
    // A word without leading dashes is not taken as a positional argument; it is refused.
    QTest::newRow("stray word") << QStringList{"run"};
    // --outbox is refused when --results names a plain folder, and also when no folder follows it.
    QTest::newRow("outbox without a line server") << QStringList{"--results", "records", "--outbox", "box"};
    QTest::newRow("outbox without its folder") << QStringList{"--results", "postgresql://vn@line/db", "--outbox"};
  }
  void refused() {
    QFETCH(QStringList, args);
    // Only ok() is checked here; the error text of a refused set is not pinned down.
    QVERIFY(!ParseAppOptions(Args(args)).ok());
  }

  void lineServer() {
    // Builds without PostgreSQL client support skip this check instead of failing it.
    if (!vn::LineServerSupported()) QSKIP("this build has no line server (no PostgreSQL client)");
    const AppOptionsResult r = ParseAppOptions({"--results", "postgresql://vn@line/db", "--outbox=box"});
    QVERIFY2(r.ok(), r.error.c_str());
    QCOMPARE(QString::fromStdString(r.options.resultsFolder), QString("postgresql://vn@line/db"));
    QCOMPARE(QString::fromStdString(r.options.outbox), QString("box"));
  }

  // --help only has to set the help flag; whether the result also counts as ok is left open.
  void help() { QVERIFY(ParseAppOptions({"--help"}).options.help); }
};

QTEST_APPLESS_MAIN(AppOptionsTest)
#include "app_options_test.moc"
