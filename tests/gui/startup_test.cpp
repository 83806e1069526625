// Start-up of the application: one copy at a time, the command-line script
// (configuration, runs, screenshot) in-process and through the executable.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "app/main_window/main_window.h"
#include "config/config_file.h"
#include "config/criterion_setting.h"
#include "platform/single_instance.h"

using namespace vn;
using namespace vn::app;

namespace {

// Outcome of one child process. exitCode stays -1 on a timeout and is -2 after an abnormal exit.
// errors and output hold stderr and stdout, decoded as UTF-8.
struct ProcessResult {
  int exitCode = -1;
  QString errors;
  QString output;
};

// Starts the tester executable with the given arguments and waits up to 40 seconds. TMPDIR and
// XDG_RUNTIME_DIR both point at lockDir, so the single-instance lock is looked for only there and
// cannot collide with copies started by other tests. largeScreen selects the offscreen platform
// with the VN_GUI_SCREEN_CONFIG screen file. noDisplay removes the platform and display variables,
// so the child has no display to open.
ProcessResult RunTester(const QStringList& arguments, const QString& lockDir, bool largeScreen = false,
                        bool noDisplay = false) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("TMPDIR", lockDir);  // the single-instance lock of this test only
  environment.insert("XDG_RUNTIME_DIR", lockDir);
  environment.insert("QT_QPA_PLATFORM", largeScreen ? QStringLiteral("offscreen:configfile=") + VN_GUI_SCREEN_CONFIG
                                                    : QStringLiteral("offscreen"));
  // Removing QT_QPA_PLATFORM undoes the insert above, so noDisplay overrides largeScreen.
  if (noDisplay)
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(name);
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(lockDir);  // where relative paths of the arguments start
  process.start(VN_TESTER_EXECUTABLE, arguments);
  // After a timeout the child is killed and reaped before returning, so it does not keep holding
  // the lock. The result then has -1 and "timed out", with empty output.
  if (!process.waitForFinished(40000)) {
    process.kill();
    process.waitForFinished();
    return {-1, "timed out"};
  }
  // A crashed or killed child gives -2 instead of its exit code, so it can never match an expected
  // 0, 1 or 2.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
          QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
}

// Counts pixels whose red, green and blue equal those of colour. The 0xFFFFFF mask drops alpha on
// both sides. Every pixel is read, so the cost grows with the image area.
int CountPixels(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return count;
}

// The default configuration as a file, for --config.
QString DefaultConfigFile(const QTemporaryDir& dir) {
  // Writes default TestParameters to the file. If the write fails, it returns an empty string,
  // which callers then pass on as the --config value.
  const QString path = dir.filePath("default-config.txt");
  return WriteConfigFile(path.toStdString(), TestParameters{}).ok() ? path : QString();
}

// True when any top-level widget is the main window. Used to prove that a refused start built no
// window.
bool AnyMainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<CMyUsbHidTestAppDlg*>(widget) != nullptr) return true;
  return false;
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Holds the lock in-process first. A second application using the same lock directory must then
  // return kExitAlreadyRunning, build no window and show nothing through its message callback. The
  // callback records each request and answers Ok.
  void secondCopySaysSoAndEndsNonZero() {
    QTemporaryDir locks;
    const SingleInstanceGuard first(kSingleInstanceName, locks.path().toStdString());
    QVERIFY(first.acquired());
    std::vector<MessageRequest> messages;
    // The callback captures messages by reference, so the application must not outlive this scope.
    CMyUsbHidTestAppApp second({locks.path().toStdString(), [&](const MessageRequest& r) {
                                  messages.push_back(r);
                                  return MessageResult::Ok;
                                }});
    QCOMPARE(second.Run({"--simulate"}), CMyUsbHidTestAppApp::kExitAlreadyRunning);
    QVERIFY(!AnyMainWindow());
    QVERIFY(messages.empty());
  }

  // The same refusal across processes. The guard here holds the lock in locks, and RunTester
  // points the child at that same directory. Both a screenshot request and a run request must end
  // with kExitAlreadyRunning and the message on stderr.
  void secondProcessEndsWhileTheFirstRuns() {
    QTemporaryDir locks;
    const SingleInstanceGuard first(kSingleInstanceName, locks.path().toStdString());
    for (const QStringList& args : {QStringList{"--simulate", "--screenshot", locks.filePath("never.png")},
                                    QStringList{"--simulate", "--run", "1"}}) {
      const ProcessResult r = RunTester(args, locks.path());
      QCOMPARE(r.exitCode, CMyUsbHidTestAppApp::kExitAlreadyRunning);
      QVERIFY2(r.errors.contains("程序已在运行"), qPrintable(r.errors));
    }
    // The refused screenshot request must not have written its file.
    QVERIFY(!QFile::exists(locks.filePath("never.png")));
  }

  // A --config that does not exist gives one message and exit code 1, because the two requested
  // runs did not happen. The screenshot is still taken, and the working directory still gets its
  // Config and Sample folders.
  void failedConfigurationIsReportedAndNoTestRuns() {
    QTemporaryDir dir;
    std::vector<MessageRequest> messages;
    CMyUsbHidTestAppApp app({dir.path().toStdString(), [&](const MessageRequest& r) {
                               messages.push_back(r);
                               return MessageResult::Ok;
                             }});
    const QString png = dir.filePath("shot.png");
    const int code = app.Run({"--simulate", "--config", dir.filePath("missing.txt").toStdString(), "--run", "2",
                              "--screenshot", png.toStdString(), "--workdir", dir.filePath("work").toStdString()});
    QCOMPARE(code, 1);  // the runs asked for did not happen
    QCOMPARE(messages.size(), std::size_t(1));
    QVERIFY(QFile::exists(png));
    QVERIFY(QDir(dir.filePath("work/Config")).exists());
    QVERIFY(QDir(dir.filePath("work/Sample")).exists());
  }

  // Each row pairs a simulated profile with the verdict colour expected on screen. The colour is a
  // uint to match its QFETCH type.
  void screenshotAfterTheRuns_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<uint>("verdictColour");
    QTest::newRow("PASS on green") << "good" << 0x00FF00u;
    QTest::newRow("NG on red") << "open-node" << 0xFF0000u;
  }
  void screenshotAfterTheRuns() {
    QFETCH(QString, profile);
    QFETCH(uint, verdictColour);
    QTemporaryDir dir;
    const QString png = dir.filePath("shot.png");
    // The profile is attached to --simulate with "=". The configuration is the default one written
    // to a file, and one run precedes the screenshot.
    const ProcessResult r = RunTester({"--simulate=" + profile, "--config", DefaultConfigFile(dir), "--run", "1",
                                       "--screenshot", png, "--workdir", dir.filePath("work"), "--sample-dir",
                                       dir.filePath("samples")},
                                      dir.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    QImage image(png);
    QVERIFY(!image.isNull());
    // Conversion to RGB32 makes pixel() comparisons independent of the format the PNG loaded in.
    image = image.convertToFormat(QImage::Format_RGB32);
    // The verdict box is 20 % of the screen wide and 10 % high; its text covers part of it.
    QVERIFY(CountPixels(image, verdictColour) > image.width() * image.height() / 100);
    // The run must have created the --sample-dir folder.
    QVERIFY(QDir(dir.filePath("samples")).exists());
  }

  // The picture of marginal nodes in the docs is made this way
  // (scripts/screenshots): the station file of the working directory sets
  // the margin, and the creeping films show amber cells on a PASS; without
  // the file the same films show none.
  void marginalNodesInTheScreenshot_data() {
    QTest::addColumn<bool>("margin");
    QTest::newRow("Margin=pct:10") << true;
    QTest::newRow("no station file") << false;
  }
  // Sixteen runs with the creep-high profile on the large screen. Only the presence of Station.ini
  // differs between the two rows.
  void marginalNodesInTheScreenshot() {
    QFETCH(bool, margin);
    QTemporaryDir dir;
    if (margin) {
      QVERIFY(QDir().mkpath(dir.filePath("work/Config")));
      QFile station(dir.filePath("work/Config/Station.ini"));
      QVERIFY(station.open(QIODevice::WriteOnly));
      // The QFile is flushed and closed when it is destroyed at the end of this block, before
      // RunTester starts the process.
      station.write("[Station]\nMargin=pct:10\n");
    }
    const QString png = dir.filePath("shot.png");
    const ProcessResult r = RunTester({"--simulate=creep-high", "--config", DefaultConfigFile(dir), "--run", "16",
                                       "--screenshot", png, "--workdir", dir.filePath("work"), "--sample-dir",
                                       dir.filePath("samples")},
                                      dir.path(), /*largeScreen=*/true);
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    const QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    // Amber is matched exactly as RGB 255,191,0. The margin row needs more than 1000 such pixels,
    // and the row without the file needs none.
    const int amber = CountPixels(image, qRgb(255, 191, 0));
    if (margin)
      QVERIFY2(amber > 1000, qPrintable(QString::number(amber)));
    else
      QCOMPARE(amber, 0);
    // In both rows the verdict box must still be green.
    QVERIFY(CountPixels(image, 0x00FF00u) > image.width() * image.height() / 100);  // PASS on green
  }

  // In-process run with a configuration whose channel counts are changed to 12 and 30. Loading it
  // through --config, one run and a screenshot must together end with exit code 0.
  void configurationFromTheCommandLine() {
    QTemporaryDir dir;
    TestParameters p;
    p.x_channel_valid = 12;
    p.y_channel_valid = 30;
    const QString config = dir.filePath("film.txt");
    QVERIFY(WriteConfigFile(config.toStdString(), p).ok());
    CMyUsbHidTestAppApp app({dir.path().toStdString(), {}});
    const QString png = dir.filePath("shot.png");
    QCOMPARE(app.Run({"--simulate", "--config", config.toStdString(), "--run", "1", "--screenshot",
                      png.toStdString(), "--workdir", dir.filePath("work").toStdString()}),
             0);
    QVERIFY(QFile::exists(png));
  }

  // --run tests no film while Start is disabled: it says why and exits 2,
  // with or without a screenshot; a relative --results is a folder of the
  // directory started in, as for the CLI.
  void runWithoutAConfirmedConfigurationTestsNothing() {
    // Two passes, without and with --screenshot, each in a fresh directory. A file left by the
    // first pass therefore cannot satisfy the second.
    for (const bool screenshot : {false, true}) {
      QTemporaryDir dir;
      const QStringList arguments = {"--simulate", "--run", "2", "--workdir", dir.filePath("work"), "--results",
                                     "records"};
      const QStringList shot = {"--screenshot", dir.filePath("shot.png")};
      const ProcessResult r = RunTester(screenshot ? arguments + shot : arguments, dir.path());
      QCOMPARE(r.exitCode, 2);
      QVERIFY2(r.errors.contains("Start is disabled"), qPrintable(r.errors));
      QCOMPARE(QFile::exists(dir.filePath("shot.png")), screenshot);
      // Neither the started-in directory nor the working directory may receive a results database.
      QVERIFY(!QFile::exists(dir.filePath("records/records.sqlite")));
      QVERIFY(!QFile::exists(dir.filePath("work/records/records.sqlite")));
    }
    // The contrast case. With --config, the same relative --results records must land under the
    // started-in directory, which RunTester sets as the process's working directory, and not under
    // --workdir.
    QTemporaryDir dir;
    const ProcessResult tested =
        RunTester({"--simulate", "--config", DefaultConfigFile(dir), "--run", "2", "--workdir", dir.filePath("work"),
                   "--results", "records", "--screenshot", dir.filePath("shot.png")},
                  dir.path());
    QVERIFY2(tested.exitCode == 0, qPrintable(tested.errors));
    QVERIFY2(QFile::exists(dir.filePath("records/records.sqlite")), "the folder of the directory started in");
    QVERIFY(!QDir(dir.filePath("work/records")).exists());
  }

  // A station whose files name its configuration starts ready: --run tests
  // without --config.
  void runOnAStationWhoseFilesNameItsConfiguration() {
    // Writes a configuration into work/Config and records it as the one in use, then runs without
    // --config. Exit 0 and a written screenshot show the station started ready.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("work/Config"));
    const std::string work = dir.filePath("work").toStdString();
    const std::string config = dir.filePath("work/Config/station.txt").toStdString();
    QVERIFY(WriteConfigFile(config, TestParameters{}).ok());
    QVERIFY(WriteConfigurationInUse(work, config));
    const ProcessResult r = RunTester(
        {"--simulate", "--run", "1", "--workdir", dir.filePath("work"), "--screenshot", dir.filePath("shot.png")},
        dir.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    QVERIFY(QFile::exists(dir.filePath("shot.png")));
  }

  // --help ends with 0, while an unknown option or an unknown simulated profile ends with 2.
  void refusedCommandLines_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2;
    QTest::newRow("unknown profile") << QStringList{"--simulate=no-such-film"} << 2;
  }
  void helpNeedsNoDisplay() {
    QTemporaryDir dir;
    // The last argument removes every display variable, so --help must succeed without any
    // platform. On failure, both streams are printed.
    const ProcessResult r = RunTester({"--help"}, dir.path(), false, true);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.output.contains("--simulate"), qPrintable(r.output + r.errors));
  }

  void refusedCommandLines() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    QCOMPARE(RunTester(arguments, dir.path()).exitCode, exitCode);
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
