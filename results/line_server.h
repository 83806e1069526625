// The line server: one PostgreSQL database that the stations of a line send
// their film records to, with the record store's schema (films and their
// failing nodes under each record's own id). A station records every film in
// its outbox (a record store of its own) first; a sender thread delivers
// what waits there, each record once, and the station keeps testing while
// the server is away.
//
// Builds without the PostgreSQL client (the Windows cross build) have none of
// it: LineServerSupported() is false and the functions below say so.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "results/record_export.h"
#include "results/local_time.h"
#include "results/record_files.h"
#include "results/report_loader.h"

namespace vn {

bool LineServerSupported();
// Why a build cannot use a line server, in a message's words.
inline constexpr char kNoLineServerText[] =
    "this build has no PostgreSQL client and cannot use a line server; give a results folder instead";

struct SenderTiming {
  std::chrono::milliseconds answer{10000};       // the longest the server may stay silent in a connect or a statement
  std::chrono::milliseconds firstRetry{1000};    // after a failure, the first pause before the next try
  std::chrono::milliseconds longestRetry{30000};  // the pause doubles up to this
  std::chrono::milliseconds look{5000};          // with nothing to send, how often to look again (other processes)
  int batch = 100;                               // records per server transaction
};

// A change in the server's reachability, told once; or records the server
// holds other content for (conflicts not empty), told when found.
struct SenderNotice {
  bool serverAway = false;  // true: unreachable from now on; false: answering again
  std::string reason;       // with serverAway: what failed
  std::vector<std::string> conflicts;  // ids whose records stay in the outbox only
};

// How long an outbox keeps what the server has, by the station's clock.
inline constexpr int kDefaultOutboxRetentionDays = 30;
struct OutboxKeeping {
  int retentionDays = kDefaultOutboxRetentionDays;  // 0: delivered records are kept for ever
  LocalClock clock;                                 // empty: CurrentLocalDateTime
};

// Delivers the outbox's unsent records from a thread of its own.
class LineSender {
 public:
  virtual ~LineSender() = default;
  // A record was added to the outbox.
  virtual void Wake() = 0;
  // The changes since the last call, oldest first.
  virtual std::vector<SenderNotice> TakeNotices() = 0;
  // Waits, at most within, until the first try to reach the server has its
  // answer (it is tried at once, with or without records to send), so that a
  // wrong password or a missing database is told with the first film.
  virtual void AwaitFirstAnswer(std::chrono::milliseconds within) = 0;
  // Sends what waits for at most within (giving up early when a try fails),
  // then stops the thread. How many records still wait; -1 when the outbox
  // cannot be read.
  virtual int Finish(std::chrono::milliseconds within) = 0;
};

// Starts the sender of the outbox folder to the server; nullptr in a build without a line server.
std::unique_ptr<LineSender> StartLineSender(const std::string& outbox, const std::string& uri,
                                            const SenderTiming& timing = {}, OutboxKeeping keeping = {});

// The report and the CSV export over the server's records, as over a folder.
ReportLoad LoadServerReport(const std::string& uri, const DayRange& range,
                            std::optional<ProcessTrends> trends = std::nullopt);
CsvExport ExportServerCsv(const std::string& uri, const DayRange& range);

}  // namespace vn
