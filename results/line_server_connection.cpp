/*
 * ServerConnection::Open starts libpq's asynchronous connect, drives PQconnectPoll with socket
 * waits, then switches the connection to nonblocking mode. Run sends a statement, Flush pushes its
 * bytes out while reading input, and CollectResults drains results until libpq has none left,
 * handing rows to the visitor. Every wait goes through WaitForSocket, which polls in slices of at
 * most 100 ms so the stop flag is seen. Waits that end early or socket errors go through Abandon,
 * which sets broken_ so later Runs refuse. An error the server reports for a statement goes
 * through Fail only, and the connection stays usable.
 */
#include "results/line_server_connection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <cstdlib>

namespace vn {

namespace {

// How often a wait looks at the stop flag.
constexpr auto kStopLook = std::chrono::milliseconds(100);

// The server's notices ("relation already exists, skipping") are no news to the operator.
void IgnoreNotice(void*, const char*) {}

// libpq's message on one line: its line breaks and tabs become single blanks.
std::string Trimmed(const char* message) {
  // Runs of blanks collapse to one blank, so "FATAL:  bad\n" becomes "FATAL: bad". A null or
  // all-blank message gives the fixed text.
  std::string text;
  for (const char* c = message != nullptr ? message : ""; *c != '\0'; ++c) {
    const bool blank = *c == '\n' || *c == '\t' || *c == ' ';
    if (!blank) text += *c;
    else if (!text.empty() && text.back() != ' ') text += ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text.empty() ? std::string("the line server gave no reason") : text;
}

enum class Ready { Yes, Stopped, Silent, Failed };

// Waits until the connection's socket is ready for the events, the server has
// been silent for `answer`, or stop is set.
Ready WaitForSocket(PGconn* connection, short events, std::chrono::milliseconds answer, const std::atomic<bool>* stop) {
  const int socket = PQsocket(connection);
  if (socket < 0) return Ready::Failed;
  // The deadline covers only this one wait. Each call starts a fresh `answer`, so a long statement
  // survives as long as the server keeps answering within it.
  const auto deadline = std::chrono::steady_clock::now() + answer;
  for (;;) {
    if (stop != nullptr && stop->load()) return Ready::Stopped;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Ready::Silent;
    pollfd watched{socket, events, 0};
    // Each poll lasts at most kStopLook, so a stop is noticed within about 100 ms. EINTR just
    // loops again.
    const int ready = ::poll(&watched, 1, static_cast<int>(std::min(left, std::chrono::milliseconds(kStopLook)).count()));
    if (ready > 0) return Ready::Yes;
    if (ready < 0 && errno != EINTR) return Ready::Failed;
  }
}

std::string WaitFailure(Ready ready, std::chrono::milliseconds answer) {
  switch (ready) {
    case Ready::Stopped: return "stopped";
    case Ready::Silent:
      // 10000 ms reads "10 s" and 1500 ms reads "1500 ms".
      return "the line server did not answer within " +
             (answer.count() % 1000 == 0 ? std::to_string(answer.count() / 1000) + " s"
                                         : std::to_string(answer.count()) + " ms");
    default: return "the connection to the line server failed";
  }
}

}  // namespace

std::unique_ptr<ServerConnection> ServerConnection::Open(const std::string& uri, std::chrono::milliseconds answer,
                                                         const std::atomic<bool>* stop, std::string& error) {
  // The URI's own settings come after the application name, so they win.
  const char* keys[] = {"application_name", "dbname", nullptr};
  const char* values[] = {"vn4820", uri.c_str(), nullptr};
  // With expand_dbname set to 1, libpq parses the dbname value as a whole connection string or
  // URI.
  PGconn* connection = PQconnectStartParams(keys, values, 1);
  if (connection == nullptr) {
    error = "out of memory";
    return nullptr;
  }
  // From here `opened` owns the PGconn, so every early return below releases it through PQfinish.
  std::unique_ptr<ServerConnection> opened(new ServerConnection(connection, answer, stop));
  PQsetNoticeProcessor(connection, IgnoreNotice, nullptr);
  // libpq's asynchronous connect starts as if the poll had asked to write.
  PostgresPollingStatusType status = PQstatus(connection) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
  while (status != PGRES_POLLING_OK) {
    if (status == PGRES_POLLING_FAILED) {
      error = Trimmed(PQerrorMessage(connection));
      return nullptr;
    }
    const Ready ready = WaitForSocket(connection, status == PGRES_POLLING_READING ? POLLIN : POLLOUT, answer, stop);
    if (ready != Ready::Yes) {
      error = WaitFailure(ready, answer);
      return nullptr;
    }
    status = PQconnectPoll(connection);
  }
  // In nonblocking mode sending and flushing never block, so all waiting happens in WaitForSocket
  // under the deadline and stop flag.
  if (PQsetnonblocking(connection, 1) != 0) {
    error = Trimmed(PQerrorMessage(connection));
    return nullptr;
  }
  return opened;
}

ServerConnection::ServerConnection(pg_conn* connection, std::chrono::milliseconds answer, const std::atomic<bool>* stop)
    : connection_(connection), answer_(answer), stop_(stop) {}

ServerConnection::~ServerConnection() { PQfinish(connection_); }

bool ServerConnection::Fail(const std::string& message) {
  error_ = message;
  return false;
}

bool ServerConnection::Abandon(const std::string& message) {
  broken_ = true;
  return Fail(message);
}

// Sends what libpq holds; the server's answers are read meanwhile so neither side blocks.
bool ServerConnection::Flush() {
  for (;;) {
    // PQflush gives 1 while bytes remain, 0 when all are sent and -1 on error.
    const int left = PQflush(connection_);
    if (left == 0) return true;
    if (left < 0) return Abandon(Trimmed(PQerrorMessage(connection_)));
    const Ready ready = WaitForSocket(connection_, POLLIN | POLLOUT, answer_, stop_);
    if (ready != Ready::Yes) return Abandon(WaitFailure(ready, answer_));
    if (PQconsumeInput(connection_) == 0) return Abandon(Trimmed(PQerrorMessage(connection_)));
  }
}

bool ServerConnection::CollectResults(const RowVisitor& onRow) {
  bool ok = true;
  std::vector<std::string> columns;
  for (;;) {
    while (PQisBusy(connection_) != 0) {
      const Ready ready = WaitForSocket(connection_, POLLIN, answer_, stop_);
      if (ready != Ready::Yes) return Abandon(WaitFailure(ready, answer_));
      if (PQconsumeInput(connection_) == 0) return Abandon(Trimmed(PQerrorMessage(connection_)));
    }
    PGresult* result = PQgetResult(connection_);
    // A null result ends the call. Several statements sent together yield several results before
    // it.
    if (result == nullptr) return ok;
    const ExecStatusType status = PQresultStatus(result);
    // In single-row mode each row arrives as its own PGRES_SINGLE_TUPLE, followed by a
    // PGRES_TUPLES_OK with no rows. Without a visitor, rows are skipped.
    if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
      for (int row = 0; onRow && row < PQntuples(result); ++row) {
        columns.clear();
        for (int column = 0; column < PQnfields(result); ++column)
          columns.emplace_back(PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column)));
        onRow(columns);
      }
    } else if (status == PGRES_COMMAND_OK) {
      // PQcmdTuples gives an empty string for commands without a count, which atoll turns into 0.
      affected_ = std::atoll(PQcmdTuples(result));
    } else if (ok) {
      // Only the first error is kept, and the remaining results are still drained so the next Run
      // starts in step with the server.
      ok = Fail(Trimmed(PQresultErrorMessage(result)));
    }
    PQclear(result);
  }
}

bool ServerConnection::Run(const std::string& sql, const std::vector<std::string>& parameters, const RowVisitor& onRow) {
  // A broken connection is refused without touching libpq.
  if (broken_) return Fail("the connection to the line server was given up");
  // The count is reset so that a statement producing no command result reports 0.
  affected_ = 0;
  std::vector<const char*> values;
  // The pointers point into `parameters`, which outlives the send call.
  for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
  // PQsendQuery accepts several statements separated by semicolons, whereas PQsendQueryParams
  // takes exactly one. The null types, lengths and formats mean text parameters and text results.
  const int sent = parameters.empty() ? PQsendQuery(connection_, sql.c_str())
                                      : PQsendQueryParams(connection_, sql.c_str(), static_cast<int>(values.size()),
                                                          nullptr, values.data(), nullptr, nullptr, 0);
  if (sent == 0) return Abandon(Trimmed(PQerrorMessage(connection_)));
  // Single-row mode has to be chosen right after sending, before any result is read.
  if (onRow) PQsetSingleRowMode(connection_);
  // A wait that ended early leaves the statement's answer unread: the connection is abandoned.
  return Flush() && CollectResults(onRow);
}

}  // namespace vn
