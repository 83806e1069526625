#include "results/record_store.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <iterator>

#include "platform/native_path.h"
#include "platform/paths.h"
#include "platform/regular_file.h"

#include "results/record_csv.h"
#include "results/record_json.h"

namespace vn {

namespace {

// Each step brings the schema from version N to N + 1.
constexpr const char* kMigrations[] = {
    "CREATE TABLE films ("
    "  id TEXT PRIMARY KEY,"
    "  time TEXT NOT NULL,"
    "  day INTEGER NOT NULL,"
    "  station TEXT NOT NULL,"
    "  serial TEXT NOT NULL,"
    "  verdict TEXT NOT NULL,"
    "  judged INTEGER NOT NULL,"
    "  csv_row TEXT NOT NULL,"
    "  json TEXT NOT NULL);"
    "CREATE INDEX films_by_day ON films(day, time);"
    "CREATE TABLE failing_nodes ("
    "  film_id TEXT NOT NULL REFERENCES films(id),"
    "  x INTEGER NOT NULL, y INTEGER NOT NULL,"
    "  kind TEXT NOT NULL);",
    // The outbox of a station that sends to a line server; the failing nodes found by their film.
    "CREATE TABLE unsent (film_id TEXT PRIMARY KEY REFERENCES films(id));"
    "CREATE INDEX failing_nodes_by_film ON failing_nodes(film_id);",
};
// Index N holds the step from version N to N + 1, so a new step needs kRecordStoreVersion raised
// with it.
static_assert(std::size(kMigrations) == kRecordStoreVersion);

// The system's own reason where SQLite has one (a path too long, a folder
// without permission), else the nearest error number.
int ErrorNumber(sqlite3* db, int code) {
  // Masking with 0xFF reduces an extended result code to its primary code. A failed open reports
  // the OS error number when there is one.
  if (db != nullptr && (code & 0xFF) == SQLITE_CANTOPEN && sqlite3_system_errno(db) != 0) return sqlite3_system_errno(db);
  switch (code & 0xFF) {
    case SQLITE_FULL: return ENOSPC;
    case SQLITE_BUSY: return EBUSY;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: return EACCES;
    default: return EIO;
  }
}

StoreResult Outcome(sqlite3* db, int code) {
  StoreResult result;
  // DONE and ROW are what sqlite3_step returns on success, so both count as ok.
  result.ok = code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW;
  if (!result.ok) {
    result.error = ErrorNumber(db, code);
    // Without a handle only the generic text for the code is available.
    result.message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if ((code & 0xFF) == SQLITE_BUSY) result.fault = StoreFault::Busy;
  }
  return result;
}

// sqlite3_exec runs each statement of a multi-statement string in order, stopping at the first
// failure; the migration steps depend on this.
StoreResult Execute(sqlite3* db, const char* sql) { return Outcome(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr)); }

// A prepared statement that finalises itself.
class Statement {
 public:
  // On a failed prepare statement_ stays null, and finalising null is a no-op.
  Statement(sqlite3* db, const char* sql) { code_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool prepared() const { return code_ == SQLITE_OK; }
  int code() const { return code_; }
  void Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string passed in may die right
    // after the call.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void Bind(int index, long long number) { sqlite3_bind_int64(statement_, index, number); }
  int Step() { return sqlite3_step(statement_); }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The length comes from sqlite3_column_bytes, called after sqlite3_column_text, so embedded
    // NUL bytes are kept. SQL NULL reads as an empty string.
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                           : std::string();
  }
  long long Number(int column) const { return sqlite3_column_int64(statement_, column); }
  // Reset lets the statement be stepped again with new bindings, as the insert loops do per row.
  void Reset() { sqlite3_reset(statement_); }

 private:
  sqlite3_stmt* statement_ = nullptr;
  int code_ = SQLITE_OK;
};

// The schema version, or the failure of reading it.
StoreResult ReadSchemaVersion(sqlite3* db, int& version) {
  Statement pragma(db, "PRAGMA user_version");
  if (!pragma.prepared()) return Outcome(db, pragma.code());
  const int code = pragma.Step();
  // A fresh database reads 0; without a row, version keeps its prior value.
  if (code == SQLITE_ROW) version = static_cast<int>(pragma.Number(0));
  return Outcome(db, code);
}

int SchemaVersion(sqlite3* db) {
  // -1 marks a version that could not be read; Migrate treats it as a failure.
  int version = -1;
  return ReadSchemaVersion(db, version).ok ? version : -1;
}

StoreResult NewerVersion(int version) {
  return {false, EIO,
          "the record store is of a newer version (" + std::to_string(version) + "); this program knows version " +
              std::to_string(kRecordStoreVersion),
          StoreFault::NewerVersion};
}

// Every migration runs in the transaction that also sets the new version, so
// two processes opening an old store together migrate it once.
StoreResult Migrate(sqlite3* db) {
  // Each pass applies one step. A version 0 store runs kMigrations[0] and sets 1, then runs
  // kMigrations[1] and sets 2, and the third pass sees 2 and returns ok.
  for (;;) {
    // BEGIN IMMEDIATE takes the write lock before the version is read. A second process waits,
    // then reads the raised version and skips the step.
    if (StoreResult begun = Execute(db, "BEGIN IMMEDIATE"); !begun.ok) return begun;
    const int version = SchemaVersion(db);
    if (version < 0 || version >= kRecordStoreVersion) {
      // Commits only to end the transaction and release the lock; nothing was written.
      Execute(db, "COMMIT");
      StoreResult result;
      result.ok = version >= 0;
      // Equal to the known version is ok, a newer one gets StoreFault::NewerVersion, and an
      // unreadable one returns not ok.
      if (version > kRecordStoreVersion) result = NewerVersion(version);
      return result;
    }
    StoreResult step = Execute(db, kMigrations[version]);
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(version + 1);
    // The version is raised inside the step's transaction, so the schema and its number change
    // together.
    if (step.ok) step = Execute(db, setVersion.c_str());
    if (!step.ok) {
      // Rolling back leaves the store whole at the older version.
      Execute(db, "ROLLBACK");
      return step;
    }
    if (StoreResult committed = Execute(db, "COMMIT"); !committed.ok) return committed;
  }
}

// Any kind other than Difference is stored as "value".
const char* KindName(FailureKind kind) { return kind == FailureKind::Difference ? "difference" : "value"; }

StoreResult InsertFailingNodes(sqlite3* db, const std::string& id, const FilmRecord& record) {
  Statement insert(db, "INSERT INTO failing_nodes (film_id, x, y, kind) VALUES (?, ?, ?, ?)");
  if (!insert.prepared()) return Outcome(db, insert.code());
  for (const FailingNode& node : record.failingNodes) {
    insert.Reset();
    insert.Bind(1, id);
    insert.Bind(2, static_cast<long long>(node.node.x));
    insert.Bind(3, static_cast<long long>(node.node.y));
    insert.Bind(4, std::string(KindName(node.kind)));
    // The first failed node returns at once; Add then rolls back the whole film.
    if (const int code = insert.Step(); code != SQLITE_DONE) return Outcome(db, code);
  }
  return Outcome(db, SQLITE_OK);
}

StoreResult ListUnsent(sqlite3* db, const std::string& id) {
  // film_id is the table's primary key, so listing one id twice fails.
  Statement insert(db, "INSERT INTO unsent (film_id) VALUES (?)");
  if (!insert.prepared()) return Outcome(db, insert.code());
  insert.Bind(1, id);
  return Outcome(db, insert.Step());
}

StoreResult InsertFilm(sqlite3* db, const std::string& id, const FilmRecord& record) {
  Statement insert(db,
                   "INSERT INTO films (id, time, day, station, serial, verdict, judged, csv_row, json)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  if (!insert.prepared()) return Outcome(db, insert.code());
  insert.Bind(1, id);
  insert.Bind(2, record.time);
  // The day comes from the first ten characters of time, for example "2024-02-29 08:15:00" gives
  // 20240229. A time that does not parse stores day 0.
  insert.Bind(3, static_cast<long long>(ParseIsoDay(record.time.substr(0, 10)).value_or(0)));
  insert.Bind(4, record.station);
  insert.Bind(5, record.serial);
  insert.Bind(6, record.verdict);
  insert.Bind(7, static_cast<long long>(record.judged ? 1 : 0));
  insert.Bind(8, CsvRecordRow(record));
  insert.Bind(9, JsonRecordLine(record));
  // id is the primary key, so adding an existing id fails and Add rolls the film back.
  return Outcome(db, insert.Step());
}

}  // namespace

struct RecordStore::Connection {
  sqlite3* db = nullptr;
  bool empty = false;  // read only: a database without the schema holds no records
  // A handle that sqlite3_open_v2 returned with a failure is also closed here when the Connection
  // is dropped; closing null is a no-op.
  ~Connection() { sqlite3_close(db); }
};

RecordStore::RecordStore(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

bool RecordStoreIsDatabase() { return true; }

namespace {

StoreResult ForEachColumn(sqlite3* db, const char* column, const DayRange& range,
                          const RecordStore::LineVisitor& visit) {
  // column is pasted into the SQL, and the callers pass only "json" or "csv_row". Records with the
  // same time come in insertion order (rowid).
  const std::string sql = std::string("SELECT ") + column + " FROM films WHERE day >= ? AND day <= ? ORDER BY time, rowid";
  Statement select(db, sql.c_str());
  if (!select.prepared()) return Outcome(db, select.code());
  // A missing bound becomes 0 or 99999999, which between them cover every YYYYMMDD, day 0
  // included.
  select.Bind(1, static_cast<long long>(range.from.value_or(0)));
  select.Bind(2, static_cast<long long>(range.to.value_or(99999999)));
  int code;
  while ((code = select.Step()) == SQLITE_ROW) visit(select.Text(0));
  return Outcome(db, code);
}

}  // namespace

std::unique_ptr<RecordStore> RecordStore::Open(const std::string& folder, bool create, StoreResult& result,
                                               std::chrono::milliseconds busyWait) {
  // A FIFO or device under the store's name would block or feed SQLite garbage.
  const std::string path = RecordStorePath(folder);
  // Checked before opening, so SQLite never opens such a file.
  if (FileExists(path) && !IsRegularFileAt(path)) {
    result = {false, EIO, path + ": not a regular file"};
    return nullptr;
  }
  auto connection = std::make_unique<Connection>();
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
  // Without create, a missing store fails here and is reported as EACCES or the OS error.
  const int code = sqlite3_open_v2(RecordStorePath(folder).c_str(), &connection->db, flags, nullptr);
  sqlite3* db = connection->db;
  if (code != SQLITE_OK) {
    result = Outcome(db, code);
    return nullptr;
  }
  // The timeout applies to each lock wait, including every later BEGIN IMMEDIATE.
  sqlite3_busy_timeout(db, static_cast<int>(busyWait.count()));
  std::unique_ptr<RecordStore> store(new RecordStore(std::move(connection)));
  // WAL lets readers (a report) run beside the writers; synchronous FULL makes a commit survive a power cut.
  Execute(db, "PRAGMA journal_mode = WAL");
  Execute(db, "PRAGMA synchronous = FULL");
  // Foreign key enforcement is set per connection, so every open sets it; after this a failing
  // node must name an existing film.
  Execute(db, "PRAGMA foreign_keys = ON");
  // If Migrate fails, store is destroyed on return, closing the database.
  result = Migrate(db);
  if (!result.ok) return nullptr;
  return store;
}

namespace {

// "file:" URI of a path, for the open options only a URI can carry.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  // A drive path gets a leading slash: "C:\data" becomes "file:/C:/data".
  if (path.size() > 1 && path[1] == ':') uri += '/';  // a Windows drive
  static const char hex[] = "0123456789ABCDEF";
  for (const unsigned char c : path) {
    // Letters, digits and "/-._~:" pass as they are. Everything else, such as a space, '?' or '#',
    // is percent-encoded so SQLite does not read it as URI syntax.
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~' || c == ':') {
      uri += static_cast<char>(c);
    } else if (c == '\\') {
      uri += '/';
    } else {
      uri += '%';
      // Two hex digits, high nibble first: a space (0x20) becomes "%20".
      uri += hex[c >> 4];
      uri += hex[c & 0xF];
    }
  }
  return uri;
}

// A store in WAL mode needs its shared-memory file to be read; where that
// cannot be made (a read-only folder) and no journal is pending, the file
// alone holds every record and is read as it stands.
bool JournalPending(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(NativePath(path + "-wal"), error);
  // A missing "-wal" file gives an error and counts as nothing pending.
  return !error && size > 0;
}

std::unique_ptr<RecordStore::Connection> OpenReadOnly(const std::string& path, bool asItStands, StoreResult& result) {
  auto connection = std::make_unique<RecordStore::Connection>();
  // immutable=1 makes SQLite assume the file never changes, so it takes no locks and needs no
  // shared-memory file.
  const std::string uri = FileUri(path) + (asItStands ? "?mode=ro&immutable=1" : "?mode=ro");
  const int code = sqlite3_open_v2(uri.c_str(), &connection->db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (code != SQLITE_OK) {
    result = Outcome(connection->db, code);
    return nullptr;
  }
  sqlite3_busy_timeout(connection->db, static_cast<int>(kStoreBusyWait.count()));
  int version = 0;
  // Reading the version is the first real access, where a failure to share the file shows.
  result = ReadSchemaVersion(connection->db, version);
  if (!result.ok) return nullptr;
  if (version > kRecordStoreVersion) {
    result = NewerVersion(version);
    return nullptr;
  }
  // Version 0 means no schema; reads then return nothing instead of failing on missing tables.
  connection->empty = version == 0;
  return connection;
}

}  // namespace

std::unique_ptr<RecordStore> RecordStore::OpenForReading(const std::string& folder, StoreResult& result) {
  const std::string path = RecordStorePath(folder);
  if (!IsRegularFileAt(path)) {
    // A missing store gives ENOENT; anything else that is not a regular file gives EIO.
    result = {false, FileExists(path) ? EIO : ENOENT, path + (FileExists(path) ? ": not a regular file" : ": no store")};
    return nullptr;
  }
  std::unique_ptr<Connection> connection = OpenReadOnly(path, false, result);
  // Only an access or I/O failure with no store fault qualifies. NewerVersion carries EIO but also
  // its fault, so it is not retried.
  const bool cannotShare = (result.error == EACCES || result.error == EIO) && result.fault == StoreFault::None;
  // A read-only folder with no "-wal" retries as immutable. A non-empty "-wal" holds commits the
  // main file lacks, which an immutable open would miss.
  if (!connection && cannotShare && !JournalPending(path)) connection = OpenReadOnly(path, true, result);
  if (!connection) return nullptr;
  return std::unique_ptr<RecordStore>(new RecordStore(std::move(connection)));
}

RecordStore::~RecordStore() = default;

StoreResult RecordStore::Add(const FilmRecord& record, const std::string& id, ServerQueue queue) {
  sqlite3* db = connection_->db;
  // Taking the write lock up front makes a second writer wait the busy timeout at BEGIN, not fail
  // midway through the film.
  if (StoreResult begun = Execute(db, "BEGIN IMMEDIATE"); !begun.ok) return begun;
  StoreResult written = InsertFilm(db, id, record);
  if (written.ok) written = InsertFailingNodes(db, id, record);
  if (written.ok && queue == ServerQueue::Unsent) written = ListUnsent(db, id);
  if (written.ok) written = Execute(db, "COMMIT");
  if (!written.ok) Execute(db, "ROLLBACK");  // takes back only this film
  return written;
}

namespace {

StoreResult ReadFailingNodes(sqlite3* db, StoredFilm& film) {
  // rowid order returns the nodes in the order InsertFailingNodes wrote them, that of
  // record.failingNodes.
  Statement select(db, "SELECT x, y, kind FROM failing_nodes WHERE film_id = ? ORDER BY rowid");
  if (!select.prepared()) return Outcome(db, select.code());
  select.Bind(1, film.id);
  int code;
  while ((code = select.Step()) == SQLITE_ROW)
    film.failingNodes.push_back({static_cast<int>(select.Number(0)), static_cast<int>(select.Number(1)), select.Text(2)});
  return Outcome(db, code);
}

// The column indices follow the SELECT list in TakeUnsent; change both together.
StoredFilm StoredFilmAt(const Statement& row) {
  StoredFilm film;
  film.id = row.Text(0);
  film.time = row.Text(1);
  film.day = static_cast<int>(row.Number(2));
  film.station = row.Text(3);
  film.serial = row.Text(4);
  film.verdict = row.Text(5);
  film.judged = row.Number(6) != 0;
  film.csvRow = row.Text(7);
  film.json = row.Text(8);
  return film;
}

}  // namespace

StoreResult RecordStore::TakeUnsent(int limit, std::vector<StoredFilm>& films) {
  sqlite3* db = connection_->db;
  films.clear();
  Statement select(db,
                   "SELECT id, time, day, station, serial, verdict, judged, csv_row, json FROM films"
                   " WHERE id IN (SELECT film_id FROM unsent) ORDER BY rowid LIMIT ?");
  if (!select.prepared()) return Outcome(db, select.code());
  select.Bind(1, static_cast<long long>(limit));
  int code;
  while ((code = select.Step()) == SQLITE_ROW) films.push_back(StoredFilmAt(select));
  if (code != SQLITE_DONE) return Outcome(db, code);
  // Nodes are read once every film row has been stepped, one query per film.
  for (StoredFilm& film : films)
    if (StoreResult read = ReadFailingNodes(db, film); !read.ok) return read;
  return Outcome(db, SQLITE_OK);
}

namespace {

// The outbox's own tables, made where first needed (see record_store.h).
constexpr char kOutboxTables[] =
    "CREATE TABLE IF NOT EXISTS delivered (film_id TEXT PRIMARY KEY, day INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS delivered_by_day ON delivered(day);"
    "CREATE TABLE IF NOT EXISTS conflicts (film_id TEXT PRIMARY KEY, day INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS trims (retention_days INTEGER NOT NULL, before_day INTEGER NOT NULL);";

// Each id leaves the unsent list and is noted in the table with the day.
StoreResult MoveFromUnsent(sqlite3* db, const char* table, const std::vector<std::string>& ids, int day) {
  Statement remove(db, "DELETE FROM unsent WHERE film_id = ?");
  // INSERT OR REPLACE lets an id noted again take the newer day instead of failing. table is
  // pasted in and is only "delivered" or "conflicts".
  const std::string noteSql = std::string("INSERT OR REPLACE INTO ") + table + " (film_id, day) VALUES (?, ?)";
  Statement note(db, noteSql.c_str());
  if (!remove.prepared()) return Outcome(db, remove.code());
  if (!note.prepared()) return Outcome(db, note.code());
  for (const std::string& id : ids) {
    remove.Reset();
    remove.Bind(1, id);
    // An id not in unsent deletes nothing, which still returns DONE, and it is noted all the same.
    if (const int code = remove.Step(); code != SQLITE_DONE) return Outcome(db, code);
    note.Reset();
    note.Bind(1, id);
    note.Bind(2, static_cast<long long>(day));
    if (const int code = note.Step(); code != SQLITE_DONE) return Outcome(db, code);
  }
  return Outcome(db, SQLITE_OK);
}

bool TableExists(sqlite3* db, const char* table) {
  Statement exists(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
  if (!exists.prepared()) return false;
  exists.Bind(1, std::string(table));
  return exists.Step() == SQLITE_ROW && exists.Number(0) > 0;
}

long long Count(sqlite3* db, const char* sql) {
  Statement count(db, sql);
  // Every failure reads as 0, the same as an empty count.
  return count.prepared() && count.Step() == SQLITE_ROW ? count.Number(0) : 0;
}

}  // namespace

StoreResult RecordStore::MarkSent(const std::vector<std::string>& delivered, int day,
                                  const std::vector<std::string>& conflicting) {
  sqlite3* db = connection_->db;
  if (StoreResult begun = Execute(db, "BEGIN IMMEDIATE"); !begun.ok) return begun;
  // The tables are made inside the write transaction, so a store made by an older program gains
  // them on its first MarkSent; IF NOT EXISTS makes later runs no-ops.
  StoreResult done = Execute(db, kOutboxTables);
  if (done.ok) done = MoveFromUnsent(db, "delivered", delivered, day);
  if (done.ok) done = MoveFromUnsent(db, "conflicts", conflicting, day);
  if (done.ok) done = Execute(db, "COMMIT");
  if (!done.ok) Execute(db, "ROLLBACK");
  return done;
}

StoreResult RecordStore::TrimDelivered(int beforeDay, int retentionDays) {
  sqlite3* db = connection_->db;
  if (StoreResult begun = Execute(db, "BEGIN IMMEDIATE"); !begun.ok) return begun;
  StoreResult done = Execute(db, kOutboxTables);
  // failing_nodes go before films because they reference them, and delivered goes after both
  // because the first two select through it. trims is emptied and refilled, so it keeps one row.
  constexpr const char* kSteps[] = {
      "DELETE FROM failing_nodes WHERE film_id IN (SELECT film_id FROM delivered WHERE day < ?1)",
      "DELETE FROM films WHERE id IN (SELECT film_id FROM delivered WHERE day < ?1)",
      "DELETE FROM delivered WHERE day < ?1",
      "DELETE FROM trims",
      "INSERT INTO trims (retention_days, before_day) VALUES (?2, ?1)",
  };
  for (const char* sql : kSteps) {
    if (!done.ok) break;
    Statement step(db, sql);
    if (!step.prepared()) {
      done = Outcome(db, step.code());
      break;
    }
    step.Bind(1, static_cast<long long>(beforeDay));
    // Only the trims insert has ?2. For example, beforeDay 20240301 drops films delivered on
    // 20240229 and keeps those delivered on 20240301.
    if (std::string(sql).find("?2") != std::string::npos) step.Bind(2, static_cast<long long>(retentionDays));
    done = Outcome(db, step.Step());
  }
  if (done.ok) done = Execute(db, "COMMIT");
  if (!done.ok) Execute(db, "ROLLBACK");
  return done;
}

std::optional<OutboxSpan> RecordStore::outboxSpan() {
  sqlite3* db = connection_->db;
  // nullopt until MarkSent or TrimDelivered has made the delivered table, and for a store without
  // schema.
  if (connection_->empty || !TableExists(db, "delivered")) return std::nullopt;
  OutboxSpan span;
  // coalesce makes an empty films table read 0, as OutboxSpan expects.
  span.oldestDay = static_cast<int>(Count(db, "SELECT coalesce(min(day), 0) FROM films"));
  span.newestDay = static_cast<int>(Count(db, "SELECT coalesce(max(day), 0) FROM films"));
  span.unsent = static_cast<int>(Count(db, "SELECT count(*) FROM unsent"));
  span.conflicting = static_cast<int>(Count(db, "SELECT count(*) FROM conflicts"));
  span.retentionDays = static_cast<int>(Count(db, "SELECT coalesce(max(retention_days), 0) FROM trims"));
  span.trimmedBefore = static_cast<int>(Count(db, "SELECT coalesce(max(before_day), 0) FROM trims"));
  return span;
}

int RecordStore::unsentCount() {
  Statement count(connection_->db, "SELECT count(*) FROM unsent");
  // -1 when the query fails, for example on a store without the unsent table.
  return count.prepared() && count.Step() == SQLITE_ROW ? static_cast<int>(count.Number(0)) : -1;
}

StoreResult RecordStore::ForEachJsonLine(const DayRange& range, const LineVisitor& visit) {
  // A store without schema succeeds with no visits.
  if (connection_->empty) return Outcome(connection_->db, SQLITE_OK);
  return ForEachColumn(connection_->db, "json", range, visit);
}

StoreResult RecordStore::ForEachCsvRow(const DayRange& range, const LineVisitor& visit) {
  if (connection_->empty) return Outcome(connection_->db, SQLITE_OK);
  return ForEachColumn(connection_->db, "csv_row", range, visit);
}

int RecordStore::recordCount() {
  Statement count(connection_->db, "SELECT count(*) FROM films");
  return count.prepared() && count.Step() == SQLITE_ROW ? static_cast<int>(count.Number(0)) : -1;
}

int RecordStore::distinctIdCount() {
  Statement count(connection_->db, "SELECT count(DISTINCT id) FROM films");
  return count.prepared() && count.Step() == SQLITE_ROW ? static_cast<int>(count.Number(0)) : -1;
}

bool RecordStore::Consistent(std::string& problem) {
  Statement integrity(connection_->db, "PRAGMA integrity_check");
  // A whole database answers with one row "ok"; otherwise the first row names the first problem
  // found.
  if (!integrity.prepared() || integrity.Step() != SQLITE_ROW || integrity.Text(0) != "ok") {
    problem = "integrity check: " + (integrity.prepared() ? integrity.Text(0) : std::string("cannot run"));
    return false;
  }
  // Counts nodes whose film_id matches no film, for example nodes written while foreign keys were
  // off.
  Statement orphans(connection_->db, "SELECT count(*) FROM failing_nodes WHERE film_id NOT IN (SELECT id FROM films)");
  if (!orphans.prepared() || orphans.Step() != SQLITE_ROW || orphans.Number(0) != 0) {
    problem = "failing nodes without their film";
    return false;
  }
  return true;
}

void RecordStore::LimitPages(int pages) {
  // Growth past this page count fails with SQLITE_FULL, which ErrorNumber reports as ENOSPC.
  const std::string sql = "PRAGMA max_page_count = " + std::to_string(pages);
  Execute(connection_->db, sql.c_str());
}

}  // namespace vn
