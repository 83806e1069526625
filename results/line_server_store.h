// The line server's records: the record store's schema in PostgreSQL, its
// version kept in the table schema_version and brought forward at connect
// (under an advisory lock, so stations connecting together migrate once).
// Sending is idempotent: a record the server already holds is left as it is,
// so a batch sent twice (a station that died before it could note the first
// success) adds nothing.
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

  // The films in one transaction; false and error when the server did not commit it.
  bool Send(const std::vector<StoredFilm>& films, std::string& error);

  using LineVisitor = std::function<void(const std::string& line)>;
  bool ForEachJsonLine(const DayRange& range, const LineVisitor& visit, std::string& error);
  bool ForEachCsvRow(const DayRange& range, const LineVisitor& visit, std::string& error);

  ServerConnection& connection() { return *connection_; }
  bool broken() const { return connection_->broken(); }

 private:
  explicit ServerStore(std::unique_ptr<ServerConnection> connection) : connection_(std::move(connection)) {}
  bool ForEachColumn(const char* column, const DayRange& range, const LineVisitor& visit, std::string& error);
  std::unique_ptr<ServerConnection> connection_;
};

}  // namespace vn
