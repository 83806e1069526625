// The record store's schema and transactions, looked at in the database itself.
#include <gtest/gtest.h>

#if defined(VN_HAVE_SQLITE)

#include <sqlite3.h>

#include "results/record_store.h"
#include "results_folder.h"

namespace vn {
namespace {

class RecordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::FreshFolder("record-store"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs SQL on the store's file beside the store; the first column of the first row.
  std::string Query(const std::string& sql) const {
    sqlite3* db = nullptr;
    sqlite3_open(RecordStorePath(dir.string()).c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
  }

  static FilmRecord Film(const std::string& time, int failing) {
    FilmRecord record;
    record.time = time;
    record.station = "line-1";
    record.verdict = failing > 0 ? "NG" : "PASS";
    record.judged = true;
    for (int i = 0; i < failing; ++i) record.failingNodes.push_back({{static_cast<std::uint8_t>(i), 7}});
    return record;
  }

  std::filesystem::path dir;
};

TEST_F(RecordStoreTest, AFilmAndItsFailingNodesAreOneRecord) {
  StoreResult opened;
  auto store = RecordStore::Open(dir.string(), true, opened);
  ASSERT_TRUE(store) << opened.message;
  EXPECT_EQ(Query("PRAGMA user_version"), std::to_string(kRecordStoreVersion));
  EXPECT_EQ(Query("PRAGMA journal_mode"), "wal");
  ASSERT_TRUE(store->Add(Film("2024-05-01 10:00:00", 0), NewRecordId()).ok);
  ASSERT_TRUE(store->Add(Film("2024-05-02 10:00:00", 3), "the-id").ok);
  EXPECT_EQ(Query("SELECT count(*) FROM failing_nodes WHERE film_id = 'the-id'"), "3");
  EXPECT_FALSE(store->Add(Film("2024-05-02 11:00:00", 1), "the-id").ok) << "an id is recorded once";
  EXPECT_EQ(Query("SELECT count(*) FROM failing_nodes"), "3") << "the refused film left no node behind";
  std::vector<std::string> days;
  store->ForEachJsonLine({20240502, 20240502}, [&](const std::string& line) { days.push_back(line.substr(0, 40)); });
  ASSERT_EQ(days.size(), 1u);
  EXPECT_NE(days[0].find("2024-05-02 10:00:00"), std::string::npos);
}

TEST_F(RecordStoreTest, AStoreOfANewerTesterIsRefusedUnchanged) {
  StoreResult opened;
  ASSERT_TRUE(RecordStore::Open(dir.string(), true, opened));
  Query("PRAGMA user_version = 99");
  EXPECT_FALSE(RecordStore::Open(dir.string(), false, opened));
  EXPECT_NE(opened.message.find("newer version (99)"), std::string::npos) << opened.message;
  EXPECT_EQ(Query("PRAGMA user_version"), "99");
}

TEST_F(RecordStoreTest, AnEmptyDatabaseIsBroughtToTheCurrentSchema) {
  Query("PRAGMA user_version = 0");  // creates the empty database file
  StoreResult opened;
  auto store = RecordStore::Open(dir.string(), false, opened);
  ASSERT_TRUE(store) << opened.message;
  EXPECT_EQ(Query("PRAGMA user_version"), std::to_string(kRecordStoreVersion));
  EXPECT_TRUE(store->Add(Film("2024-05-01 10:00:00", 1), NewRecordId()).ok);
}

// A store of the first schema (a results folder from before the line server)
// is brought forward with its records, none of them waiting for a server.
TEST_F(RecordStoreTest, AFirstVersionStoreIsBroughtForwardWithItsRecords) {
  Query("CREATE TABLE films (id TEXT PRIMARY KEY, time TEXT NOT NULL, day INTEGER NOT NULL, station TEXT NOT NULL,"
        " serial TEXT NOT NULL, verdict TEXT NOT NULL, judged INTEGER NOT NULL, csv_row TEXT NOT NULL,"
        " json TEXT NOT NULL)");
  Query("CREATE TABLE failing_nodes (film_id TEXT NOT NULL REFERENCES films(id), x INTEGER NOT NULL,"
        " y INTEGER NOT NULL, kind TEXT NOT NULL)");
  Query("INSERT INTO films VALUES ('old', '2024-05-01 10:00:00', 20240501, 'line-1', '', 'PASS', 1, 'row', '{}')");
  Query("PRAGMA user_version = 1");
  StoreResult opened;
  auto store = RecordStore::Open(dir.string(), false, opened);
  ASSERT_TRUE(store) << opened.message;
  EXPECT_EQ(Query("PRAGMA user_version"), std::to_string(kRecordStoreVersion));
  EXPECT_EQ(store->recordCount(), 1);
  EXPECT_EQ(store->unsentCount(), 0);
}

// An outbox: a record added for the server waits, whole with its failing
// nodes, until it is noted as sent; one added without is never sent.
TEST_F(RecordStoreTest, UnsentRecordsWaitWholeUntilNotedAsSent) {
  StoreResult opened;
  auto store = RecordStore::Open(dir.string(), true, opened);
  ASSERT_TRUE(store) << opened.message;
  ASSERT_TRUE(store->Add(Film("2024-05-01 10:00:00", 0), "folder-only").ok);
  ASSERT_TRUE(store->Add(Film("2024-05-01 10:00:01", 2), "first", ServerQueue::Unsent).ok);
  ASSERT_TRUE(store->Add(Film("2024-05-01 10:00:02", 0), "second", ServerQueue::Unsent).ok);
  EXPECT_FALSE(store->Add(Film("2024-05-01 10:00:03", 0), "second", ServerQueue::Unsent).ok);
  EXPECT_EQ(store->unsentCount(), 2);

  std::vector<StoredFilm> films;
  ASSERT_TRUE(store->TakeUnsent(1, films).ok);
  ASSERT_EQ(films.size(), 1u) << "at most the limit, oldest first";
  EXPECT_EQ(films[0].id, "first");
  EXPECT_EQ(films[0].day, 20240501);
  EXPECT_EQ(films[0].verdict, "NG");
  ASSERT_EQ(films[0].failingNodes.size(), 2u);
  EXPECT_EQ(films[0].failingNodes[1].x, 1);
  EXPECT_EQ(films[0].failingNodes[1].kind, "value");
  EXPECT_NE(films[0].json.find("2024-05-01 10:00:01"), std::string::npos);

  ASSERT_TRUE(store->MarkSent({"first", "not-there"}).ok);
  ASSERT_TRUE(store->TakeUnsent(10, films).ok);
  ASSERT_EQ(films.size(), 1u);
  EXPECT_EQ(films[0].id, "second");
  EXPECT_EQ(store->recordCount(), 3) << "a sent record stays in the outbox";
}

}  // namespace
}  // namespace vn

#endif
