/*
 * Keeps the line server's records in PostgreSQL. Open connects and then migrates the schema in one
 * transaction under an advisory lock. OpenForReading only reads the schema version, in a read-only
 * session. Send inserts a batch in one transaction; when an id is already held, the held row is
 * compared field by field with what was sent, and only different content counts as a conflict. The
 * readers walk one text column of films over a day range in time order.
 */
#include "results/line_server_store.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "platform/valid_utf8.h"

namespace vn {

namespace {

// Each step brings the schema from version N to N + 1.
constexpr const char* kServerMigrations[] = {
    "CREATE TABLE films ("
    "  id text PRIMARY KEY,"
    "  time text NOT NULL,"
    "  day integer NOT NULL,"
    "  station text NOT NULL,"
    "  serial text NOT NULL,"
    "  verdict text NOT NULL,"
    "  judged integer NOT NULL,"
    "  csv_row text NOT NULL,"
    "  json text NOT NULL);"
    "CREATE INDEX films_by_day ON films(day, time);"
    "CREATE TABLE failing_nodes ("
    "  film_id text NOT NULL REFERENCES films(id),"
    "  x integer NOT NULL, y integer NOT NULL,"
    "  kind text NOT NULL);"
    "CREATE INDEX failing_nodes_by_film ON failing_nodes(film_id);",
};
// Migration N is at index N, so adding a schema step means growing both the array and
// kServerSchemaVersion; a mismatch fails to compile.
static_assert(std::size(kServerMigrations) == kServerSchemaVersion);

// The advisory lock that one station at a time migrates under ("VN4820" in ASCII).
constexpr char kMigrationLock[] = "SELECT pg_advisory_xact_lock(95034294858288)";

// A film and its failing nodes in one statement; nothing at all when the
// server holds the id. The one row says whether the film was added.
constexpr char kInsertFilm[] =
    "WITH film AS ("
    "  INSERT INTO films (id, time, day, station, serial, verdict, judged, csv_row, json)"
    "  VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT (id) DO NOTHING RETURNING id),"
    " nodes AS ("
    "  INSERT INTO failing_nodes (film_id, x, y, kind)"
    "  SELECT film.id, node.x, node.y, node.kind FROM film,"
    "   unnest($10::integer[], $11::integer[], $12::text[]) AS node(x, y, kind))"
    " SELECT count(*) FROM film";

// The server's record under an id, in the order of the film's parameters,
// its failing nodes as "x,y,kind;..." in a fixed order.
constexpr char kHeldFilm[] =
    "SELECT time, day, station, serial, verdict, judged, csv_row, json,"
    " (SELECT coalesce(string_agg(x || ',' || y || ',' || kind, ';' ORDER BY x, y, kind), '')"
    "  FROM failing_nodes WHERE film_id = $1)"
    " FROM films WHERE id = $1";

// coalesce gives 0 when schema_version has no row yet, as just after the table is created. ok
// carries the query's success back to the caller.
int ReadVersion(ServerConnection& connection, bool& ok) {
  int version = 0;
  ok = connection.Run("SELECT coalesce(max(version), 0) FROM schema_version", {},
                      [&](const std::vector<std::string>& row) { version = std::atoi(row[0].c_str()); });
  return version;
}

std::string NewerVersionText(int version) {
  return "the line server's records are of a newer version (" + std::to_string(version) + ")";
}

// For reading: the version as it stands, 0 without the schema.
bool ReadVersionAsItStands(ServerConnection& connection, int& version, std::string& error) {
  // to_regclass yields NULL for a missing table, and PostgreSQL renders the boolean result as "t"
  // or "f".
  bool exists = false;
  // The session is made read only before any query, so nothing in this path can write.
  bool ok = connection.Run("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY") &&
            connection.Run("SELECT to_regclass('schema_version') IS NOT NULL", {},
                           [&](const std::vector<std::string>& row) { exists = row[0] == "t"; });
  version = 0;
  // A server without schema_version counts as version 0, which OpenForReading treats as holding no
  // records.
  if (ok && exists) version = ReadVersion(connection, ok);
  if (!ok) error = connection.error();
  else if (version > kServerSchemaVersion) error = NewerVersionText(version);
  // Returns true only when the queries ran and the version is at most the program's own. For
  // example, version 2 against kServerSchemaVersion 1 gives false with the newer-version text.
  return ok && version <= kServerSchemaVersion;
}

bool Migrate(ServerConnection& connection, std::string& error) {
  // The transaction-scoped lock is held until COMMIT or ROLLBACK. A second station connecting at
  // the same time blocks here, then reads the version the first one committed, so it runs no
  // steps.
  bool ok = connection.Run("BEGIN") && connection.Run(kMigrationLock) &&
            connection.Run("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
  // Without the table's first row, this reads 0. On a new server, the loop below then runs step 0
  // and writes version 1.
  int version = ok ? ReadVersion(connection, ok) : 0;
  if (ok && version > kServerSchemaVersion) {
    connection.Run("ROLLBACK");
    error = NewerVersionText(version);
    return false;
  }
  // Each step replaces the single version row (DELETE, then INSERT), so max(version) always reads
  // the step just applied. Any failure stops the loop with the transaction still open.
  for (; ok && version < kServerSchemaVersion; ++version)
    ok = connection.Run(kServerMigrations[version]) && connection.Run("DELETE FROM schema_version") &&
         connection.Run("INSERT INTO schema_version (version) VALUES ($1)", {std::to_string(version + 1)});
  if (ok) ok = connection.Run("COMMIT");
  if (!ok) {
    error = connection.error();
    // A broken connection gets no ROLLBACK, since there is no session left to send it on.
    if (!connection.broken()) connection.Run("ROLLBACK");
  }
  return ok;
}

// "{1,2,3}": a PostgreSQL array literal of numbers or of plain words.
template <typename Field>
std::string ArrayLiteral(const std::vector<StoredNode>& nodes, Field field) {
  // Example: nodes (3,4,a) and (5,6,b) give "{3,5}" for x, "{4,6}" for y and "{a,b}" for kind.
  std::string text = "{";
  for (const StoredNode& node : nodes) {
    if (text.size() > 1) text += ',';
    text += field(node);
  }
  return text + "}";
}

// The server refuses text that is not UTF-8: a serial number scanned in
// another encoding would otherwise hold up every record after it.
std::vector<std::string> FilmParameters(const StoredFilm& film) {
  // The order matches $1 to $12 of kInsertFilm. judged goes as "1" or "0", and the three node
  // arrays line up index by index.
  return {ValidUtf8(film.id),
          ValidUtf8(film.time),
          std::to_string(film.day),
          ValidUtf8(film.station),
          ValidUtf8(film.serial),
          ValidUtf8(film.verdict),
          film.judged ? "1" : "0",
          ValidUtf8(film.csvRow),
          ValidUtf8(film.json),
          ArrayLiteral(film.failingNodes, [](const StoredNode& n) { return std::to_string(n.x); }),
          ArrayLiteral(film.failingNodes, [](const StoredNode& n) { return std::to_string(n.y); }),
          ArrayLiteral(film.failingNodes, [](const StoredNode& n) { return n.kind; })};
}

// The film's failing nodes as kHeldFilm gives the server's.
std::string NodeList(std::vector<StoredNode> nodes) {
  // Sorting by x, y, kind mirrors the ORDER BY in kHeldFilm. Example: (2,1,b),(1,5,a) becomes
  // "1,5,a;2,1,b".
  std::sort(nodes.begin(), nodes.end(), [](const StoredNode& a, const StoredNode& b) {
    return std::tie(a.x, a.y, a.kind) < std::tie(b.x, b.y, b.kind);
  });
  std::string text;
  for (const StoredNode& node : nodes)
    text += (text.empty() ? "" : ";") + std::to_string(node.x) + "," + std::to_string(node.y) + "," + node.kind;
  return text;
}

// Whether the server holds the very record the station sends under its id
// (sent before); false for other content (a damaged or forged row).
bool HoldsTheSame(ServerConnection& connection, const StoredFilm& film, const std::vector<std::string>& parameters,
                  bool& ok) {
  std::vector<std::string> held;
  // With no row under the id, held stays empty and the comparison below is false.
  ok = connection.Run(kHeldFilm, {parameters[0]}, [&](const std::vector<std::string>& row) { held = row; });
  // Parameters 1 to 8 (time through json) line up with kHeldFilm's first eight columns. The id and
  // the three arrays are left out, and the node list is appended in the server's text form.
  std::vector<std::string> sent(parameters.begin() + 1, parameters.begin() + 9);
  sent.push_back(NodeList(film.failingNodes));
  return held == sent;
}

}  // namespace

std::unique_ptr<ServerStore> ServerStore::Open(const std::string& uri, std::chrono::milliseconds answer,
                                               const std::atomic<bool>* stop, std::string& error) {
  std::unique_ptr<ServerConnection> connection = ServerConnection::Open(uri, answer, stop, error);
  // The ServerStore owns the connection only after both the connection and the migration succeed;
  // otherwise error holds the reason.
  if (!connection || !Migrate(*connection, error)) return nullptr;
  return std::unique_ptr<ServerStore>(new ServerStore(std::move(connection)));
}

std::unique_ptr<ServerStore> ServerStore::OpenForReading(const std::string& uri, std::chrono::milliseconds answer,
                                                         std::string& error) {
  // No stop flag is passed, so a reading connection cannot be cut short by the sender's stop.
  std::unique_ptr<ServerConnection> connection = ServerConnection::Open(uri, answer, nullptr, error);
  int version = 0;
  if (!connection || !ReadVersionAsItStands(*connection, version, error)) return nullptr;
  std::unique_ptr<ServerStore> store(new ServerStore(std::move(connection)));
  // Version 0 means no films table exists, so ForEachColumn returns no rows without querying.
  store->empty_ = version == 0;
  return store;
}

bool ServerStore::Send(const std::vector<StoredFilm>& films, std::vector<std::string>& conflicts, std::string& error) {
  ServerConnection& connection = *connection_;
  // Cleared first so that a failed batch never reports a conflict left over from an earlier call.
  conflicts.clear();
  bool ok = connection.Run("BEGIN");
  for (std::size_t i = 0; ok && i < films.size(); ++i) {
    const std::vector<std::string> parameters = FilmParameters(films[i]);
    bool added = false;
    // kInsertFilm returns count(*) of inserted films, so "1" means added and "0" means the id was
    // already held.
    ok = connection.Run(kInsertFilm, parameters, [&](const std::vector<std::string>& row) { added = row[0] == "1"; });
    // HoldsTheSame sets ok itself. The trailing ok check keeps a failed lookup from being counted
    // as a conflict.
    if (ok && !added && !HoldsTheSame(connection, films[i], parameters, ok) && ok) conflicts.push_back(films[i].id);
  }
  if (ok) ok = connection.Run("COMMIT");
  // The whole batch is undone on failure, so no conflict may be reported for rows that were not
  // committed.
  if (!ok) conflicts.clear();
  if (!ok) {
    error = connection.error();
    if (!connection.broken()) connection.Run("ROLLBACK");
  }
  return ok;
}

bool ServerStore::ForEachColumn(const char* column, const DayRange& range, const LineVisitor& visit,
                                std::string& error) {
  // A read-only store opened on a server without the schema holds nothing, which counts as
  // success.
  if (empty_) return true;
  const std::string sql =
      std::string("SELECT ") + column + " FROM films WHERE day >= $1 AND day <= $2 ORDER BY time, id";
  // column is only ever "json" or "csv_row", passed by the two callers below. An open end of the
  // range becomes 0 or 99999999, which bounds every YYYYMMDD day. Sorting by time, then id, keeps
  // films of the same second in a fixed order.
  const bool ok = connection_->Run(sql, {std::to_string(range.from.value_or(0)), std::to_string(range.to.value_or(99999999))},
                                   [&](const std::vector<std::string>& row) { visit(row[0]); });
  if (!ok) error = connection_->error();
  return ok;
}

bool ServerStore::ForEachJsonLine(const DayRange& range, const LineVisitor& visit, std::string& error) {
  return ForEachColumn("json", range, visit, error);
}

bool ServerStore::ForEachCsvRow(const DayRange& range, const LineVisitor& visit, std::string& error) {
  return ForEachColumn("csv_row", range, visit, error);
}

}  // namespace vn
