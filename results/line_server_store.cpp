#include "results/line_server_store.h"

#include <iterator>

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
static_assert(std::size(kServerMigrations) == kServerSchemaVersion);

// The advisory lock that one station at a time migrates under ("VN4820" in ASCII).
constexpr char kMigrationLock[] = "SELECT pg_advisory_xact_lock(95034294858288)";

// A film and its failing nodes in one statement; nothing at all when the server holds the id.
constexpr char kInsertFilm[] =
    "WITH film AS ("
    "  INSERT INTO films (id, time, day, station, serial, verdict, judged, csv_row, json)"
    "  VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT (id) DO NOTHING RETURNING id)"
    " INSERT INTO failing_nodes (film_id, x, y, kind)"
    " SELECT film.id, node.x, node.y, node.kind FROM film,"
    "  unnest($10::integer[], $11::integer[], $12::text[]) AS node(x, y, kind)";

int ReadVersion(ServerConnection& connection, bool& ok) {
  int version = 0;
  ok = connection.Run("SELECT coalesce(max(version), 0) FROM schema_version", {},
                      [&](const std::vector<std::string>& row) { version = std::atoi(row[0].c_str()); });
  return version;
}

bool Migrate(ServerConnection& connection, std::string& error) {
  bool ok = connection.Run("BEGIN") && connection.Run(kMigrationLock) &&
            connection.Run("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
  int version = ok ? ReadVersion(connection, ok) : 0;
  if (ok && version > kServerSchemaVersion) {
    connection.Run("ROLLBACK");
    error = "the line server's records are of a newer version (" + std::to_string(version) + ")";
    return false;
  }
  for (; ok && version < kServerSchemaVersion; ++version)
    ok = connection.Run(kServerMigrations[version]) && connection.Run("DELETE FROM schema_version") &&
         connection.Run("INSERT INTO schema_version (version) VALUES ($1)", {std::to_string(version + 1)});
  if (ok) ok = connection.Run("COMMIT");
  if (!ok) {
    error = connection.error();
    if (!connection.broken()) connection.Run("ROLLBACK");
  }
  return ok;
}

// "{1,2,3}": a PostgreSQL array literal of numbers or of plain words.
template <typename Field>
std::string ArrayLiteral(const std::vector<StoredNode>& nodes, Field field) {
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

}  // namespace

std::unique_ptr<ServerStore> ServerStore::Open(const std::string& uri, std::chrono::milliseconds answer,
                                               const std::atomic<bool>* stop, std::string& error) {
  std::unique_ptr<ServerConnection> connection = ServerConnection::Open(uri, answer, stop, error);
  if (!connection || !Migrate(*connection, error)) return nullptr;
  return std::unique_ptr<ServerStore>(new ServerStore(std::move(connection)));
}

bool ServerStore::Send(const std::vector<StoredFilm>& films, std::string& error) {
  ServerConnection& connection = *connection_;
  bool ok = connection.Run("BEGIN");
  for (std::size_t i = 0; ok && i < films.size(); ++i) ok = connection.Run(kInsertFilm, FilmParameters(films[i]));
  if (ok) ok = connection.Run("COMMIT");
  if (!ok) {
    error = connection.error();
    if (!connection.broken()) connection.Run("ROLLBACK");
  }
  return ok;
}

bool ServerStore::ForEachColumn(const char* column, const DayRange& range, const LineVisitor& visit,
                                std::string& error) {
  const std::string sql =
      std::string("SELECT ") + column + " FROM films WHERE day >= $1 AND day <= $2 ORDER BY time, id";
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
