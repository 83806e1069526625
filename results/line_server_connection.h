// A connection to the line server through libpq in which every wait is
// bounded: the server may stay silent for at most `answer` at a time (in the
// connect and in every statement), and a stop flag ends any wait at once.
// A connection whose wait ended so is broken and must be dropped.
//
// Thread rule: one connection per thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct pg_conn;

namespace vn {

class ServerConnection {
 public:
  // nullptr and error when the server cannot be reached or refuses the connection.
  static std::unique_ptr<ServerConnection> Open(const std::string& uri, std::chrono::milliseconds answer,
                                                const std::atomic<bool>* stop, std::string& error);
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  using RowVisitor = std::function<void(const std::vector<std::string>& columns)>;
  // One statement with text parameters ($1, $2, ...), or without parameters
  // any number of statements; each row goes to onRow as it arrives.
  bool Run(const std::string& sql, const std::vector<std::string>& parameters = {}, const RowVisitor& onRow = {});
  // The rows the last statement inserted, changed or deleted.
  long long affectedRows() const { return affected_; }
  const std::string& error() const { return error_; }
  bool broken() const { return broken_; }

 private:
  ServerConnection(pg_conn* connection, std::chrono::milliseconds answer, const std::atomic<bool>* stop);
  bool Fail(const std::string& message);
  bool Abandon(const std::string& message);  // fails and breaks the connection
  bool Flush();
  bool CollectResults(const RowVisitor& onRow);

  pg_conn* connection_;
  std::chrono::milliseconds answer_;
  const std::atomic<bool>* stop_;
  long long affected_ = 0;
  std::string error_;
  bool broken_ = false;
};

}  // namespace vn
