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
//
// Thread rule: one RecordStore per thread; processes coordinate through SQLite's locks.
#pragma once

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

std::string RecordStorePath(const std::string& folder);

// A fresh id for a record: 32 hex digits from the system's random source,
// unique across stations without asking anyone.
std::string NewRecordId();

struct StoreResult {
  bool ok = false;
  int error = 0;         // when not ok, as an errno value: ENOSPC full, EACCES no permission, EIO other
  std::string message;   // the store's own text, for the log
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

// Whether a record added to the store waits for the line server as well.
enum class ServerQueue { None, Unsent };

class RecordStore {
 public:
  // Opens (creating the folder's store when create is set) and migrates the schema.
  static std::unique_ptr<RecordStore> Open(const std::string& folder, bool create, StoreResult& result);
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  // Adds the film under the given id, in one transaction; with ServerQueue::Unsent
  // it is listed as unsent in the same transaction.
  StoreResult Add(const FilmRecord& record, const std::string& id, ServerQueue queue = ServerQueue::None);

  // The oldest unsent records, at most limit of them, each with its failing nodes.
  StoreResult TakeUnsent(int limit, std::vector<StoredFilm>& films);
  // The records the server has committed leave the unsent list, in one transaction.
  StoreResult MarkSent(const std::vector<std::string>& ids);
  int unsentCount();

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
