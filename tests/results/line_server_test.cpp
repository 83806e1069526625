// The line server against a real PostgreSQL server of the test's own: its
// schema, records sent exactly once, the sender through the server's going
// away and coming back, a server that never answers, and reports over the
// server that match the same records in a folder.
#include <gtest/gtest.h>

#if defined(VN_HAVE_LINE_SERVER)

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "cli/cli.h"
#include "results/line_server.h"
#include "results/line_server_store.h"
#include "results/report_summary.h"
#include "results/results_recorder.h"
#include "results/throwaway_postgres.h"
#include "results_folder.h"
#include "store_file.h"
#include "support/tester_rig.h"
#include "support/wait_for.h"

namespace vn {
namespace {

// Healthy exchanges get the production answer limit; retries come soon so the tests do not idle.
SenderTiming QuickRetries() {
  SenderTiming timing;
  timing.firstRetry = std::chrono::milliseconds(100);
  timing.longestRetry = std::chrono::milliseconds(400);
  return timing;
}

constexpr auto kProductionAnswer = std::chrono::seconds(10);
constexpr auto kPatience = std::chrono::seconds(60);  // the longest a sender may take to finish

using test::WaitFor;

class LineServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new test::ThrowawayPostgres(); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  void SetUp() override {
    if (!server->problem().empty()) GTEST_SKIP() << "no PostgreSQL server for the test: " << server->problem();
    static int databases = 0;
    database = "line" + std::to_string(++databases);
    ASSERT_TRUE(server->CreateDatabase(database));
    uri = server->Uri(database);
    dir = test::FreshFolder("line-server");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string Query(const std::string& sql) const { return server->Query(database, sql); }

  // A fresh database and outbox folder, for the next case of a table.
  bool NextDatabase() {
    database += "_";
    uri = server->Uri(database);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return server->CreateDatabase(database);
  }

  static FilmRecord Film(const std::string& time, const std::string& station, const std::string& serial, int failing) {
    FilmRecord record;
    record.time = time;
    record.station = station;
    record.serial = serial;
    record.criterion = "range";
    record.verdict = failing > 0 ? "NG" : "PASS";
    record.judged = true;
    record.filmNg = failing > 0 ? 1 : 0;
    record.selfTestPassed = 1;
    for (int i = 0; i < failing; ++i) {
      FailingNode node;
      node.node = {static_cast<std::uint8_t>(i), 7};
      node.kind = i % 2 == 0 ? FailureKind::Value : FailureKind::Difference;
      record.failingNodes.push_back(node);
    }
    return record;
  }

  // Films of three stations over two hours, some NG, one serial tested twice.
  std::vector<FilmRecord> LineFilms() const {
    std::vector<FilmRecord> films;
    for (int i = 0; i < 12; ++i) {
      const std::string time = "2024-05-0" + std::to_string(1 + i % 2) + " 1" + std::to_string(i % 3) + ":00:0" +
                               std::to_string(i % 10);
      films.push_back(Film(time, "line-" + std::to_string(i % 3), "S" + std::to_string(i % 11), i % 4 == 0 ? 3 : 0));
    }
    return films;
  }

  // The films put into an outbox folder as a station records them.
  void FillOutbox(const std::vector<FilmRecord>& films) {
    StoreResult opened;
    const auto outbox = RecordStore::Open(dir.string(), true, opened);
    ASSERT_TRUE(outbox) << opened.message;
    for (const FilmRecord& film : films) ASSERT_TRUE(outbox->Add(film, NewRecordId(), ServerQueue::Unsent).ok);
  }

  int Unsent() const {
    StoreResult opened;
    const auto outbox = RecordStore::Open(dir.string(), false, opened);
    return outbox ? outbox->unsentCount() : -1;
  }

  static test::ThrowawayPostgres* server;
  std::string database;
  std::string uri;
  std::filesystem::path dir;
};

test::ThrowawayPostgres* LineServerTest::server = nullptr;

TEST_F(LineServerTest, TheSchemaIsMadeOnceAndANewerOneIsRefusedUnchanged) {
  // Stations connecting at once to an empty database make the schema once.
  std::vector<std::thread> stations;
  std::vector<std::string> errors(4);
  for (std::string& error : errors)
    stations.emplace_back([&] {
      if (!ServerStore::Open(uri, kProductionAnswer, nullptr, error)) error = "refused: " + error;
      else error.clear();
    });
  for (std::thread& station : stations) station.join();
  for (const std::string& error : errors) EXPECT_EQ(error, "");
  EXPECT_EQ(Query("SELECT count(*) || ':' || max(version) FROM schema_version"),
            "1:" + std::to_string(kServerSchemaVersion));
  EXPECT_EQ(Query("SELECT count(*) FROM films"), "0");

  Query("UPDATE schema_version SET version = 99");
  std::string error;
  EXPECT_FALSE(ServerStore::Open(uri, kProductionAnswer, nullptr, error));
  EXPECT_NE(error.find("newer version (99)"), std::string::npos) << error;
  EXPECT_EQ(Query("SELECT max(version) FROM schema_version"), "99");
}

// A batch sent again (the station died before noting it as sent) adds nothing.
TEST_F(LineServerTest, ARecordSentTwiceIsOnTheServerOnce) {
  FillOutbox(LineFilms());
  StoreResult opened;
  const auto outbox = RecordStore::Open(dir.string(), false, opened);
  std::vector<StoredFilm> films;
  ASSERT_TRUE(outbox->TakeUnsent(100, films).ok);
  ASSERT_EQ(films.size(), 12u);
  std::string error;
  const auto store = ServerStore::Open(uri, kProductionAnswer, nullptr, error);
  ASSERT_TRUE(store) << error;
  for (int round = 0; round < 2; ++round) {
    std::vector<std::string> conflicts;
    ASSERT_TRUE(store->Send(films, conflicts, error)) << error;
    EXPECT_TRUE(conflicts.empty()) << "the same records are no conflict";
  }
  EXPECT_EQ(Query("SELECT count(*) || ':' || count(DISTINCT id) FROM films"), "12:12");
  EXPECT_EQ(Query("SELECT count(*) FROM failing_nodes"), "9");  // three NG films of three nodes
  EXPECT_EQ(Query("SELECT string_agg(kind, ',' ORDER BY x) FROM failing_nodes WHERE film_id = '" + films[0].id + "'"),
            "value,difference,value");
}

// Everything a station recorded reaches the server once, also records that
// waited from before the server answered, and the outbox holds none unsent.
TEST_F(LineServerTest, TheSenderDeliversThroughTheServersAbsence) {
  test::TesterRig rig;
  ASSERT_TRUE(rig.ConnectAndConfirm());
  RecorderEnvironment environment;
  environment.senderTiming = QuickRetries();
  std::vector<SenderNotice> notices;
  const auto record = [&](ResultsRecorder& recorder) {
    const RecordResult result = recorder.Record(rig.tester, rig.tester.RunTest());
    notices.insert(notices.end(), result.serverNotices.begin(), result.serverNotices.end());
    return result.written;
  };
  {
    // The server is away: wrong database host, the films are kept.
    ResultsRecorder away(ResultsTarget{dir.string(), server->Uri(database) + "?host=/nonexistent"}, "line-1",
                         rig.tester.log(), environment);
    for (int film = 0; film < 5; ++film) ASSERT_TRUE(record(away));
    ASSERT_TRUE(WaitFor([&] { return record(away) && !notices.empty(); }));
    EXPECT_TRUE(notices[0].serverAway);
    EXPECT_NE(notices[0].reason.find("nonexistent"), std::string::npos) << notices[0].reason;
    EXPECT_EQ(away.FinishSending(kProductionAnswer), Unsent());
  }
  const int waited = Unsent();
  EXPECT_GE(waited, 6);
  ResultsRecorder station(ResultsTarget{dir.string(), uri}, "line-1", rig.tester.log(), environment);
  for (int film = 0; film < 20; ++film) ASSERT_TRUE(record(station));
  EXPECT_EQ(station.FinishSending(kProductionAnswer), 0);
  EXPECT_EQ(Query("SELECT count(DISTINCT id) || ':' || count(*) FROM films"),
            std::to_string(waited + 20) + ":" + std::to_string(waited + 20));
  EXPECT_EQ(Unsent(), 0);
  const auto aways = std::count_if(notices.begin(), notices.end(), [](const SenderNotice& n) { return n.serverAway; });
  EXPECT_EQ(aways, 1) << "one line while the server is away, not one per film";
}

// A server that takes the connection and never answers ends the wait at the
// answer limit: the sender gives up and says how many records wait.
TEST_F(LineServerTest, AServerThatNeverAnswersHoldsNothingUp) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string silent = "postgresql://vn@127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/line";

  std::string error;
  EXPECT_FALSE(ServerStore::Open(silent, std::chrono::milliseconds(200), nullptr, error));
  EXPECT_NE(error.find("did not answer within 200 ms"), std::string::npos) << error;

  FillOutbox(LineFilms());
  SenderTiming timing = QuickRetries();
  timing.answer = std::chrono::milliseconds(200);
  const auto sender = StartLineSender(dir.string(), silent, timing);
  EXPECT_EQ(sender->Finish(kPatience), 12);
  ::close(listener);
}

// The same records give the same report and the same CSV rows from the server as from a folder.
TEST_F(LineServerTest, AReportOverTheServerMatchesTheFolder) {
  FillOutbox(LineFilms());
  ASSERT_EQ(StartLineSender(dir.string(), uri, QuickRetries())->Finish(kPatience), 0);
  const DayRange all;
  ReportLoad folder = LoadReport(dir.string(), all);
  const ReportLoad line = LoadServerReport(uri, all);
  ASSERT_TRUE(line.ok) << line.problem;
  ASSERT_TRUE(folder.data.outbox) << "the folder is the station's outbox";
  folder.data.outbox.reset();  // what it keeps is the outbox's own
  EXPECT_EQ(ReportSummaryText(line.data), ReportSummaryText(folder.data));
  EXPECT_EQ(line.data.byStation.size(), 3u);
  EXPECT_EQ(line.data.byHour.size(), 6u);
  EXPECT_FALSE(line.data.reasons.empty());

  for (const DayRange& range : {all, DayRange{20240502, 20240502}}) {
    const CsvExport fromFolder = ExportRecordsCsv(dir.string(), range);
    const CsvExport fromServer = ExportServerCsv(uri, range);
    ASSERT_TRUE(fromServer.ok) << fromServer.problem;
    EXPECT_EQ(fromServer.rows, fromFolder.rows);
    auto lines = [](const std::string& text) {
      std::vector<std::string> rows;
      std::istringstream in(text);
      for (std::string row; std::getline(in, row);) rows.push_back(row);
      std::sort(rows.begin(), rows.end());
      return rows;
    };
    EXPECT_EQ(lines(fromServer.text), lines(fromFolder.text));
  }
}

// A serial scanned in another encoding (GBK bytes) is no UTF-8, which the
// server refuses: it arrives with replacement characters and holds up nothing.
TEST_F(LineServerTest, TextThatIsNoUtf8HoldsUpNoRecord) {
  std::vector<FilmRecord> films = LineFilms();
  films[0].serial = "\xB2\xE2\xCA\xD4";
  films[1].station = std::string("line\0", 5);
  FillOutbox(films);
  ASSERT_EQ(StartLineSender(dir.string(), uri, QuickRetries())->Finish(kPatience), 0);
  EXPECT_EQ(Query("SELECT count(*) FROM films"), "12");
  EXPECT_EQ(Query("SELECT count(*) FROM films WHERE serial = repeat(chr(65533), 4)"), "1");
}

// A row under a station's id with other content (damaged, or forged) is no
// delivery: send names the id and fails, the outbox keeps the station's
// record (not as delivered, never trimmed), and the server's row is left to
// be looked at. The same record sent again is a delivery.
TEST_F(LineServerTest, ARowWithOtherContentUnderTheSameIdIsNoDelivery) {
  const struct {
    const char* name;
    const char* change;  // applied to the server's copy of the first film; ID is its id
    bool conflict;
  } cases[] = {
      {"the same record, sent before", "", false},
      {"serial altered", "UPDATE films SET serial = 'FORGED' WHERE id = 'ID'", true},
      {"a failing node taken away", "DELETE FROM failing_nodes WHERE film_id = 'ID' AND x = 1", true},
      {"verdict altered", "UPDATE films SET verdict = 'PASS' WHERE id = 'ID'", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(NextDatabase());
    FillOutbox(LineFilms());
    std::vector<StoredFilm> films;
    {
      StoreResult opened;
      const auto outbox = RecordStore::Open(dir.string(), false, opened);
      ASSERT_TRUE(outbox->TakeUnsent(100, films).ok);
      std::string error;
      std::vector<std::string> conflicts;
      ASSERT_TRUE(ServerStore::Open(uri, kProductionAnswer, nullptr, error)->Send(films, conflicts, error)) << error;
    }
    const std::string id = films[0].id;
    ASSERT_EQ(films[0].failingNodes.size(), 3u);
    std::string change = c.change;
    if (const std::size_t at = change.find("ID"); at != std::string::npos) change.replace(at, 2, id);
    if (!change.empty()) Query(change);

    std::ostringstream out, err;
    const int exitCode = cli::Run({"--workdir", dir.string(), "--results", uri, "--outbox", dir.string(), "send"}, out, err);
    EXPECT_EQ(exitCode, c.conflict ? 1 : 0) << err.str();
    EXPECT_EQ(err.str().find(id) != std::string::npos, c.conflict) << err.str();
    EXPECT_EQ(Unsent(), 0);
    EXPECT_EQ(test::QueryStore(dir, "SELECT count(*) FROM films WHERE id = '" + id + "'"), "1") << "the station's record stays";
    EXPECT_EQ(test::QueryStore(dir, "SELECT count(*) FROM conflicts"), c.conflict ? "1" : "0");
    EXPECT_EQ(test::QueryStore(dir, "SELECT count(*) FROM delivered"), c.conflict ? "11" : "12");
    if (c.conflict) {
      EXPECT_NE(out.str().find("conflicting: 1\n"), std::string::npos) << out.str();
    }
  }
}

// The outbox keeps what the server has for the station's retention, by the
// station's clock, and its report says what period it covers.
TEST_F(LineServerTest, TheOutboxKeepsDeliveredRecordsForTheStationsRetention) {
  const struct {
    const char* name;
    int retentionDays;
    LocalDateTime secondDelivery;
    int keptOfTheFirst;
    const char* reportLine;
  } cases[] = {
      {"within the retention", 30, {2024, 5, 31, 9, 0, 0}, 12, "delivered records are kept 30 days; those delivered before 2024-05-01"},
      {"past the retention", 30, {2024, 6, 1, 9, 0, 0}, 0, "delivered records are kept 30 days; those delivered before 2024-05-02"},
      {"kept for ever", 0, {2025, 6, 1, 9, 0, 0}, 12, "delivered records are all kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(NextDatabase());
    FillOutbox(LineFilms());
    const LocalDateTime firstDelivery{2024, 5, 1, 9, 0, 0};
    ASSERT_EQ(StartLineSender(dir.string(), uri, QuickRetries(), {c.retentionDays, [&] { return firstDelivery; }})
                  ->Finish(kPatience), 0);
    FillOutbox({Film("2024-05-31 10:00:00", "line-0", "S-late", 0)});
    ASSERT_EQ(StartLineSender(dir.string(), uri, QuickRetries(), {c.retentionDays, [&] { return c.secondDelivery; }})
                  ->Finish(kPatience), 0);
    EXPECT_EQ(test::QueryStore(dir, "SELECT count(*) FROM films"), std::to_string(c.keptOfTheFirst + 1));
    EXPECT_EQ(Query("SELECT count(*) FROM films"), "13") << "the line server keeps every record";
    const std::string summary = ReportSummaryText(LoadReport(dir.string(), {}).data);
    EXPECT_NE(summary.find(c.reportLine), std::string::npos) << summary;
    EXPECT_NE(summary.find("outbox: records from "), std::string::npos) << summary;
  }
}

// A user who may only SELECT (a quality engineer's account) gets the report
// and the export: reading makes and migrates nothing.
TEST_F(LineServerTest, AUserWhoMayOnlyReadGetsTheReport) {
  const std::string reader = "reader_" + database;
  const struct {
    const char* name;
    bool withRecords;
    int rows;
  } cases[] = {
      {"a line's records", true, 12},
      {"a server no station has sent to yet", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.withRecords) {
      FillOutbox(LineFilms());
      ASSERT_EQ(StartLineSender(dir.string(), uri, QuickRetries())->Finish(kPatience), 0);
    }
    Query("DROP ROLE IF EXISTS " + reader);
    Query("CREATE ROLE " + reader + " LOGIN");
    Query("GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + reader);
    Query("REVOKE CREATE ON SCHEMA public FROM PUBLIC");
    std::string readerUri = uri;
    readerUri.replace(readerUri.find("vn@"), 3, reader + "@");
    const ReportLoad load = LoadServerReport(readerUri, {});
    ASSERT_TRUE(load.ok) << load.problem;
    const CsvExport exported = ExportServerCsv(readerUri, {});
    ASSERT_TRUE(exported.ok) << exported.problem;
    EXPECT_EQ(exported.rows, c.rows);
    EXPECT_EQ(Query("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), c.withRecords ? "3" : "0")
        << "reading made no table";
    Query("DROP OWNED BY " + reader);
    Query("DROP ROLE " + reader);
    ASSERT_TRUE(NextDatabase());
  }
}

TEST_F(LineServerTest, AnUnreachableServerIsNamedWithoutItsPassword) {
  const std::string secret = "postgresql://vn:secret@" + std::string("127.0.0.1:1") + "/line";
  const ReportLoad load = LoadServerReport(secret, {});
  EXPECT_FALSE(load.ok);
  EXPECT_EQ(load.problem.find("secret"), std::string::npos) << load.problem;
  EXPECT_NE(load.problem.find("postgresql://vn@127.0.0.1:1/line"), std::string::npos) << load.problem;
}

}  // namespace
}  // namespace vn

#else

TEST(LineServerTest, NeedsTheLineServer) { GTEST_SKIP() << "this build has no line server (no PostgreSQL client)"; }

#endif
