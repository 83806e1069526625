// The record store's schema and transactions, looked at in the database itself.
#include <gtest/gtest.h>

#if defined(VN_HAVE_SQLITE)

#include <sqlite3.h>

#include "results/record_store.h"
#include "results_folder.h"
#include "store_file.h"

namespace vn {
namespace {

// Fixture whose SetUp gives each test its own folder from test::FreshFolder and whose TearDown
// deletes it, so no database carries over from one test to the next.
class RecordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::FreshFolder("record-store"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs SQL straight against the store's database in the folder, bypassing RecordStore, and
  // returns the result as text, e.g. "3" for a count or "wal" for the journal mode.
  std::string Query(const std::string& sql) const { return test::QueryStore(dir, sql); }

  // A store in a folder emptied for one case of a table.
  std::unique_ptr<RecordStore> FreshStore() {
    // Removing and recreating the folder lets a table-driven loop start each case from no database
    // at all, rather than from the records the previous case left.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    StoreResult opened;
    auto store = RecordStore::Open(dir.string(), true, opened);
    // EXPECT rather than ASSERT, because gtest's fatal ASSERT macros only compile in functions
    // returning void; callers check the returned pointer themselves.
    EXPECT_TRUE(store) << opened.message;
    return store;
  }

  // The verdict follows the failing count, so Film(t, 0) is a PASS and Film(t, 3) is an NG with
  // nodes at X0 Y7, X1 Y7 and X2 Y7.
  static FilmRecord Film(const std::string& time, int failing) {
    FilmRecord record;
    record.time = time;
    record.station = "line-1";
    record.verdict = failing > 0 ? "NG" : "PASS";
    record.judged = true;
    // The cast is needed because braced initialisation refuses the narrowing from int to
    // std::uint8_t.
    for (int i = 0; i < failing; ++i) record.failingNodes.push_back({{static_cast<std::uint8_t>(i), 7}});
    return record;
  }

  std::filesystem::path dir;
};

TEST_F(RecordStoreTest, AFilmAndItsFailingNodesAreOneRecord) {
  StoreResult opened;
  auto store = RecordStore::Open(dir.string(), true, opened);
  ASSERT_TRUE(store) << opened.message;
  // A store opened on a new folder is stamped with the current schema version and uses SQLite's
  // write-ahead journal.
  EXPECT_EQ(Query("PRAGMA user_version"), std::to_string(kRecordStoreVersion));
  EXPECT_EQ(Query("PRAGMA journal_mode"), "wal");
  ASSERT_TRUE(store->Add(Film("2024-05-01 10:00:00", 0), NewRecordId()).ok);
  // Unlike the first film, this one gets a fixed id so its failing nodes can be counted by film_id
  // below.
  ASSERT_TRUE(store->Add(Film("2024-05-02 10:00:00", 3), "the-id").ok);
  EXPECT_EQ(Query("SELECT count(*) FROM failing_nodes WHERE film_id = 'the-id'"), "3");
  // A second Add under an existing id is refused even though its time and node count differ.
  EXPECT_FALSE(store->Add(Film("2024-05-02 11:00:00", 1), "the-id").ok) << "an id is recorded once";
  // Still 3, not 4: the refused film's one failing node was not kept, so a film and its nodes are
  // written all or nothing.
  EXPECT_EQ(Query("SELECT count(*) FROM failing_nodes"), "3") << "the refused film left no node behind";
  std::vector<std::string> days;
  // The range {20240502, 20240502} selects only the second day, so only the second film's line is
  // delivered; the first 40 characters of the line are kept and searched for its time.
  store->ForEachJsonLine({20240502, 20240502}, [&](const std::string& line) { days.push_back(line.substr(0, 40)); });
  ASSERT_EQ(days.size(), 1u);
  EXPECT_NE(days[0].find("2024-05-02 10:00:00"), std::string::npos);
}

TEST_F(RecordStoreTest, AStoreOfANewerTesterIsRefusedUnchanged) {
  StoreResult opened;
  ASSERT_TRUE(RecordStore::Open(dir.string(), true, opened));
  // The version is raised behind the store's back to imitate a database written by a newer
  // program.
  Query("PRAGMA user_version = 99");
  // Opening must fail rather than downgrade or rewrite the database.
  EXPECT_FALSE(RecordStore::Open(dir.string(), false, opened));
  EXPECT_NE(opened.message.find("newer version (99)"), std::string::npos) << opened.message;
  // Still 99: the refusal left the version as it was.
  EXPECT_EQ(Query("PRAGMA user_version"), "99");
}

TEST_F(RecordStoreTest, AnEmptyDatabaseIsBroughtToTheCurrentSchema) {
  Query("PRAGMA user_version = 0");  // creates the empty database file
  StoreResult opened;
  // A database with version 0 and no tables is not refused but migrated to the current schema.
  auto store = RecordStore::Open(dir.string(), false, opened);
  ASSERT_TRUE(store) << opened.message;
  EXPECT_EQ(Query("PRAGMA user_version"), std::to_string(kRecordStoreVersion));
  // The migrated database takes records, failing nodes included.
  EXPECT_TRUE(store->Add(Film("2024-05-01 10:00:00", 1), NewRecordId()).ok);
}

// A store of the first schema (a results folder from before the line server)
// is brought forward with its records, none of them waiting for a server.
TEST_F(RecordStoreTest, AFirstVersionStoreIsBroughtForwardWithItsRecords) {
  // Builds the version-1 tables by hand: films and failing_nodes only, with no outbox table.
  Query("CREATE TABLE films (id TEXT PRIMARY KEY, time TEXT NOT NULL, day INTEGER NOT NULL, station TEXT NOT NULL,"
        " serial TEXT NOT NULL, verdict TEXT NOT NULL, judged INTEGER NOT NULL, csv_row TEXT NOT NULL,"
        " json TEXT NOT NULL)");
  Query("CREATE TABLE failing_nodes (film_id TEXT NOT NULL REFERENCES films(id), x INTEGER NOT NULL,"
        " y INTEGER NOT NULL, kind TEXT NOT NULL)");
  Query("INSERT INTO films VALUES ('old', '2024-05-01 10:00:00', 20240501, 'line-1', '', 'PASS', 1, 'row', '{}')");
  // Marks the hand-built tables as schema version 1 so that Open migrates them.
  Query("PRAGMA user_version = 1");
  StoreResult opened;
  auto store = RecordStore::Open(dir.string(), false, opened);
  ASSERT_TRUE(store) << opened.message;
  EXPECT_EQ(Query("PRAGMA user_version"), std::to_string(kRecordStoreVersion));
  EXPECT_EQ(store->recordCount(), 1);
  // Zero: the migrated record was written before any server, so migration does not queue it.
  EXPECT_EQ(store->unsentCount(), 0);
}

// An outbox: a record added for the server waits, whole with its failing
// nodes, until it is noted as sent; one added without is never sent.
TEST_F(RecordStoreTest, UnsentRecordsWaitWholeUntilNotedAsSent) {
  StoreResult opened;
  auto store = RecordStore::Open(dir.string(), true, opened);
  ASSERT_TRUE(store) << opened.message;
  ASSERT_TRUE(store->Add(Film("2024-05-01 10:00:00", 0), "folder-only").ok);
  // ServerQueue::Unsent puts the record in the outbox; the two-argument Add on the line above
  // leaves it out.
  ASSERT_TRUE(store->Add(Film("2024-05-01 10:00:01", 2), "first", ServerQueue::Unsent).ok);
  ASSERT_TRUE(store->Add(Film("2024-05-01 10:00:02", 0), "second", ServerQueue::Unsent).ok);
  // A duplicate id is refused for outbox records too, so "second" is queued only once.
  EXPECT_FALSE(store->Add(Film("2024-05-01 10:00:03", 0), "second", ServerQueue::Unsent).ok);
  EXPECT_EQ(store->unsentCount(), 2);

  std::vector<StoredFilm> films;
  // A limit of 1 with two waiting records returns only the older, "first".
  ASSERT_TRUE(store->TakeUnsent(1, films).ok);
  ASSERT_EQ(films.size(), 1u) << "at most the limit, oldest first";
  EXPECT_EQ(films[0].id, "first");
  EXPECT_EQ(films[0].day, 20240501);
  EXPECT_EQ(films[0].verdict, "NG");
  ASSERT_EQ(films[0].failingNodes.size(), 2u);
  // X is 1 because Film numbers its failing nodes by position, X0 then X1.
  EXPECT_EQ(films[0].failingNodes[1].x, 1);
  EXPECT_EQ(films[0].failingNodes[1].kind, "value");
  EXPECT_NE(films[0].json.find("2024-05-01 10:00:01"), std::string::npos);

  // An id that is not in the store ("not-there") does not make MarkSent fail; 20240501 is the day
  // the delivery is noted on.
  ASSERT_TRUE(store->MarkSent({"first", "not-there"}, 20240501).ok);
  // The same vector is passed again and ends with one film, so TakeUnsent replaces its contents
  // rather than appending to them.
  ASSERT_TRUE(store->TakeUnsent(10, films).ok);
  ASSERT_EQ(films.size(), 1u);
  EXPECT_EQ(films[0].id, "second");
  // MarkSent takes a record off the waiting list without deleting it; only TrimDelivered removes
  // records.
  EXPECT_EQ(store->recordCount(), 3) << "a sent record stays in the outbox";
}

// Delivered records leave the outbox after the retention, whole; records that
// wait, that conflict with the server or that were never for a server stay,
// and the outbox says what it covers.
TEST_F(RecordStoreTest, DeliveredRecordsAreTrimmedAfterTheRetention) {
  // Each case trims at a different beforeDay and lists the ids expected to remain, in id order to
  // match the group_concat query below.
  const struct {
    const char* name;
    int beforeDay;
    const char* remaining;
    int oldestDay;
  } cases[] = {
      {"nothing delivered before the day", 20240402, "conflict,folder-only,old-delivered,recent-delivered,waiting",
       20240301},
      {"the old delivery", 20240403, "conflict,folder-only,recent-delivered,waiting", 20240301},
      {"every delivery", 20240501, "conflict,folder-only,waiting", 20240301},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh store per case, because trimming in one case would change what the next case starts
    // from.
    auto store = FreshStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Add(Film("2024-04-01 10:00:00", 2), "folder-only").ok);
    ASSERT_TRUE(store->Add(Film("2024-04-01 10:00:01", 2), "old-delivered", ServerQueue::Unsent).ok);
    ASSERT_TRUE(store->Add(Film("2024-04-20 10:00:00", 2), "recent-delivered", ServerQueue::Unsent).ok);
    ASSERT_TRUE(store->Add(Film("2024-03-01 10:00:00", 2), "waiting", ServerQueue::Unsent).ok);
    ASSERT_TRUE(store->Add(Film("2024-03-01 10:00:01", 2), "conflict", ServerQueue::Unsent).ok);
    // "old-delivered" is delivered on 20240402 and "conflict" is passed as the third argument,
    // which leaves it conflicting rather than delivered.
    ASSERT_TRUE(store->MarkSent({"old-delivered"}, 20240402, {"conflict"}).ok);
    ASSERT_TRUE(store->MarkSent({"recent-delivered"}, 20240425).ok);

    // Traced on the cases: old-delivered, delivered on 20240402, survives beforeDay 20240402 and
    // goes at 20240403, and recent-delivered (20240425) goes at 20240501, so a record is trimmed
    // only when delivered strictly before beforeDay; the 30 comes back as the span's
    // retentionDays.
    ASSERT_TRUE(store->TrimDelivered(c.beforeDay, 30).ok);
    // Sorting by id before group_concat makes the comma-joined list independent of insertion
    // order.
    EXPECT_EQ(Query("SELECT group_concat(id) FROM (SELECT id FROM films ORDER BY id)"), c.remaining);
    std::string problem;
    EXPECT_TRUE(store->Consistent(problem)) << problem;
    // Every film was added with two failing nodes, so twice the film count proves each trimmed
    // film's nodes were deleted with it and none remain orphaned.
    EXPECT_EQ(Query("SELECT count(*) FROM failing_nodes"), Query("SELECT 2 * count(*) FROM films"))
        << "the trimmed records' failing nodes went with them";
    const std::optional<OutboxSpan> span = store->outboxSpan();
    ASSERT_TRUE(span);
    // 20240301 comes from "waiting" and "conflict", which no case trims.
    EXPECT_EQ(span->oldestDay, c.oldestDay);
    // The expected newest day depends on whether recent-delivered (20240420) survived the trim.
    EXPECT_EQ(span->newestDay, std::string(c.remaining).find("recent") != std::string::npos ? 20240420 : 20240401);
    // The one waiting record is "waiting"; "conflict" counts separately on the next line.
    EXPECT_EQ(span->unsent, 1);
    EXPECT_EQ(span->conflicting, 1);
    EXPECT_EQ(span->retentionDays, 30);
    EXPECT_EQ(span->trimmedBefore, c.beforeDay);
  }
}

// A results folder that no line server ever had is no outbox.
TEST_F(RecordStoreTest, AFolderThatNeverDeliveredIsNoOutbox) {
  StoreResult opened;
  auto store = RecordStore::Open(dir.string(), true, opened);
  ASSERT_TRUE(store) << opened.message;
  ASSERT_TRUE(store->Add(Film("2024-04-01 10:00:00", 0), "folder-only").ok);
  // A store whose records were all added without ServerQueue::Unsent has no outbox span at all.
  EXPECT_FALSE(store->outboxSpan());
}

// Reading never writes: an older program's store is read as it stands
// (not migrated), an empty database holds no records, and a newer program's
// store is refused, named as such.
TEST_F(RecordStoreTest, ReadingLeavesEveryStoreAsItStands) {
  // Each case turns a store of the current schema into an older, empty or newer one using raw SQL,
  // then opens it for reading.
  const struct {
    const char* name;
    const char* setup;
    bool opens;
    int records;
  } cases[] = {
      {"the first schema", "DROP TABLE unsent; DROP INDEX failing_nodes_by_film; PRAGMA user_version = 1", true, 1},
      {"an empty database", "DROP TABLE unsent; DROP TABLE failing_nodes; DROP TABLE films; PRAGMA user_version = 0",
       true, 0},
      {"a newer program's", "PRAGMA user_version = 7", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto store = FreshStore();
      ASSERT_TRUE(store);
      ASSERT_TRUE(store->Add(Film("2024-04-01 10:00:00", 1), "one").ok);
    }
    std::string setup = c.setup;
    for (std::size_t start = 0; start < setup.size();) {
      const std::size_t end = std::min(setup.find(';', start), setup.size());
      Query(setup.substr(start, end - start));
      start = end + 1;
    }
    // The version is taken before opening so that it can be compared after the reader is closed.
    const std::string version = Query("PRAGMA user_version");
    StoreResult opened;
    auto store = RecordStore::OpenForReading(dir.string(), opened);
    ASSERT_EQ(static_cast<bool>(store), c.opens) << opened.message;
    if (store) {
      int lines = 0;
      // An empty DayRange reads every day; the first-schema case still yields its one record,
      // unmigrated.
      ASSERT_TRUE(store->ForEachJsonLine({}, [&](const std::string&) { ++lines; }).ok);
      EXPECT_EQ(lines, c.records);
    } else {
      EXPECT_EQ(opened.fault, StoreFault::NewerVersion);
    }
    // The reader is closed before the version is read back, so the check sees what is actually on
    // disk.
    store.reset();
    EXPECT_EQ(Query("PRAGMA user_version"), version) << "not migrated";
  }
}

}  // namespace
}  // namespace vn

#endif
