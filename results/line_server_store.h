// The line server's records: the record store's schema in PostgreSQL, its
// version kept in the table schema_version and brought forward at connect
// (under an advisory lock, so stations connecting together migrate once).
// Sending is idempotent: a record the server already holds is left as it is,
// so a batch sent twice (a station that died before it could note the first
// success) adds nothing. A row under the same id with other content (damaged,
// or forged) is no delivery: the sender is told the id, and the server's row
// is left for an engineer to look at.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "results/line_server.h"
#include "results/line_server_connection.h"
#include "results/record_store.h"

namespace vn {

inline constexpr int kServerSchemaVersion = 1;

class ServerStore {
 public:
  // Connects and migrates; nullptr and error when either fails.
  static std::unique_ptr<ServerStore> Open(const std::string& uri, std::chrono::milliseconds answer,
                                           const std::atomic<bool>* stop, std::string& error);

  // Connects for reading only: the session is read only and nothing is made
  // or migrated, so a user who may only SELECT reads the records. A server
  // without the schema holds none; one of a newer program is refused.
  static std::unique_ptr<ServerStore> OpenForReading(const std::string& uri, std::chrono::milliseconds answer,
                                                     std::string& error);

  // The films in one transaction; false and error when the server did not
  // commit it. conflicts: the ids under which the server holds other content.
  bool Send(const std::vector<StoredFilm>& films, std::vector<std::string>& conflicts, std::string& error);

  using LineVisitor = std::function<void(const std::string& line)>;
  bool ForEachJsonLine(const DayRange& range, const LineVisitor& visit, std::string& error);
  bool ForEachCsvRow(const DayRange& range, const LineVisitor& visit, std::string& error);

  ServerConnection& connection() { return *connection_; }
  bool broken() const { return connection_->broken(); }

 private:
  explicit ServerStore(std::unique_ptr<ServerConnection> connection) : connection_(std::move(connection)) {}
  bool ForEachColumn(const char* column, const DayRange& range, const LineVisitor& visit, std::string& error);
  std::unique_ptr<ServerConnection> connection_;
  bool empty_ = false;  // read only: no schema, no records
};

}  // namespace vn
