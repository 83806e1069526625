// The record store of a results folder: one SQLite database,
// DIR/records.sqlite, that several station processes (on one PC or sharing
// the folder) write at once. Each film is one transaction: its row and its
// failing nodes are there whole or not at all, and a failed write never
// touches what other writers committed. The database is the truth; the CSV
// for spreadsheets is exported from it (report --csv).
//
// The schema carries its version in PRAGMA user_version and is migrated
// forward when an older store is opened.
//
// A build without SQLite (the Windows cross build, whose toolchain has none)
// keeps the daily files "results-YYYYMMDD.csv" and ".jsonl" instead, which
// the report reads in every build (records of stations from before the store).
//
// A station that sends its records to a line server keeps them first in a
// store of its own, the outbox: a record added for the server is also listed
// as unsent, in the same transaction, until the server has committed it.
// Then it is noted as delivered (or as conflicting, when the server holds
// other content under its id), and delivered records are trimmed after the
// station's retention. The outbox's tables for this (delivered, conflicts,
// trims) are added where they are first needed, without a new schema
// version: a program that does not know them reads and writes the store as
// before, so stations of two program versions can share a results folder.
//
// Thread rule: one RecordStore per thread; processes coordinate through SQLite's locks.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "results/film_record.h"
#include "results/record_files.h"

namespace vn {

inline constexpr char kRecordStoreName[] = "records.sqlite";
inline constexpr int kRecordStoreVersion = 2;
// Long enough for a busy line of stations sharing a folder: a write waits, it does not fail.
inline constexpr std::chrono::milliseconds kStoreBusyWait{30000};

std::string RecordStorePath(const std::string& folder);

// A fresh id for a record: 32 hex digits from the system's random source,
// unique across stations without asking anyone.
std::string NewRecordId();

// A failure of the store itself, beyond what the system said (error).
enum class StoreFault {
  None,
  Busy,          // another process held the store longer than this one would wait
  NewerVersion,  // written by a newer program: left as it is, neither read nor written
};

struct StoreResult {
  bool ok = false;
  int error = 0;         // when not ok, as an errno value: ENOSPC full, EACCES no permission, EIO other
  std::string message;   // the store's own text, for the log
  StoreFault fault = StoreFault::None;
};

// A failing node as the store keeps it: its position and "value" or "difference".
struct StoredNode {
  int x = 0;
  int y = 0;
  std::string kind;
};

// A record as the store keeps it, whole, for sending to the line server.
struct StoredFilm {
  std::string id;
  std::string time;
  int day = 0;  // YYYYMMDD
  std::string station;
  std::string serial;
  std::string verdict;
  bool judged = false;
  std::string csvRow;
  std::string json;
  std::vector<StoredNode> failingNodes;
};

// What an outbox holds: the days of its records, and what it keeps.
struct OutboxSpan {
  int oldestDay = 0;  // YYYYMMDD of its records, 0 when it holds none
  int newestDay = 0;
  int unsent = 0;
  int conflicting = 0;     // records the line server holds other content for
  int retentionDays = 0;   // delivered records are kept this long; 0 when never trimmed yet
  int trimmedBefore = 0;   // YYYYMMDD: records delivered before it are gone; 0 none
};

// Whether a record added to the store waits for the line server as well.
enum class ServerQueue { None, Unsent };

class RecordStore {
 public:
  // Opens (creating the folder's store when create is set) and migrates the
  // schema. A store another process holds is waited for at most busyWait at a
  // time, then the call fails with StoreFault::Busy.
  static std::unique_ptr<RecordStore> Open(const std::string& folder, bool create, StoreResult& result,
                                           std::chrono::milliseconds busyWait = kStoreBusyWait);
  // Opens the folder's store for reading only: nothing in it is written or
  // migrated, so an archive, a read-only folder or a store of an older
  // program reads as it stands. A store of a newer program is refused.
  static std::unique_ptr<RecordStore> OpenForReading(const std::string& folder, StoreResult& result);
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  // Adds the film under the given id, in one transaction; with ServerQueue::Unsent
  // it is listed as unsent in the same transaction.
  StoreResult Add(const FilmRecord& record, const std::string& id, ServerQueue queue = ServerQueue::None);

  // The oldest unsent records, at most limit of them, each with its failing nodes.
  StoreResult TakeUnsent(int limit, std::vector<StoredFilm>& films);
  // The records the server has committed leave the unsent list, noted as
  // delivered on the day (YYYYMMDD); those under whose ids the server holds
  // other content leave it too, noted as conflicting and kept. One transaction.
  StoreResult MarkSent(const std::vector<std::string>& delivered, int day,
                       const std::vector<std::string>& conflicting = {});
  int unsentCount();
  // The records delivered before the day leave the outbox, whole; the outbox
  // notes the retention it keeps. Records never delivered stay.
  StoreResult TrimDelivered(int beforeDay, int retentionDays);
  // What the outbox holds, for its report; nullopt for a store that has delivered nothing.
  std::optional<OutboxSpan> outboxSpan();

  // The JSON line of every record whose day lies in the range, oldest first.
  using LineVisitor = std::function<void(const std::string& jsonLine)>;
  StoreResult ForEachJsonLine(const DayRange& range, const LineVisitor& visit);
  // The CSV row of every record in the range, oldest first.
  StoreResult ForEachCsvRow(const DayRange& range, const LineVisitor& visit);

  int recordCount();
  int distinctIdCount();
  // The database file is whole (SQLite's integrity check) and every failing
  // node belongs to a film; problem says what is not.
  bool Consistent(std::string& problem);
  // For tests of a full disk: the store may not grow beyond this many pages.
  void LimitPages(int pages);

  struct Connection;

 private:
  explicit RecordStore(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection_;
};

// Whether this build keeps its records in the SQLite store.
bool RecordStoreIsDatabase();

}  // namespace vn
