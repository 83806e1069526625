// The record store of a build without SQLite: every film appended to the
// day's files "results-YYYYMMDD.csv" and ".jsonl" in the folder, whole or not
// at all within this process. The report loader reads the day files in
// every build, so this store hands out no lines of its own.
#include <cerrno>

#include "platform/paths.h"
#include "results/record_append.h"
#include "results/record_csv.h"
#include "results/record_json.h"
#include "results/record_store.h"

namespace vn {

struct RecordStore::Connection {
  std::string folder;
};

RecordStore::RecordStore(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

RecordStore::~RecordStore() = default;

bool RecordStoreIsDatabase() { return false; }

std::unique_ptr<RecordStore> RecordStore::Open(const std::string& folder, bool, StoreResult& result,
                                               std::chrono::milliseconds) {
  auto connection = std::make_unique<Connection>();
  connection->folder = folder;
  result.ok = true;
  return std::unique_ptr<RecordStore>(new RecordStore(std::move(connection)));
}

std::unique_ptr<RecordStore> RecordStore::OpenForReading(const std::string& folder, StoreResult& result) {
  return Open(folder, false, result, kStoreBusyWait);
}

StoreResult RecordStore::Add(const FilmRecord& record, const std::string&, ServerQueue) {
  // "YYYY-MM-DD hh:mm:ss" names the day file "results-YYYYMMDD".
  const std::string day = std::to_string(ParseIsoDay(record.time.substr(0, 10)).value_or(0));
  const std::string base = JoinPath(connection_->folder, "results-" + day);
  const AppendOutcome appended = AppendRecordLines(
      {{base + ".csv", CsvHeaderRow(), CsvRecordRow(record)}, {base + ".jsonl", {}, JsonRecordLine(record)}},
      OpenAppendFile);
  StoreResult result;
  result.ok = appended.ok;
  result.error = appended.ok ? 0 : appended.error;
  if (!appended.ok) result.message = appended.path;
  return result;
}

StoreResult RecordStore::ForEachJsonLine(const DayRange&, const LineVisitor&) { return {true, 0, {}}; }

StoreResult RecordStore::ForEachCsvRow(const DayRange&, const LineVisitor&) { return {true, 0, {}}; }

// No line server without the database: nothing ever waits to be sent.
StoreResult RecordStore::TakeUnsent(int, std::vector<StoredFilm>& films) {
  films.clear();
  return {true, 0, {}};
}

StoreResult RecordStore::MarkSent(const std::vector<std::string>&, int, const std::vector<std::string>&) {
  return {true, 0, {}};
}

StoreResult RecordStore::TrimDelivered(int, int) { return {true, 0, {}}; }

std::optional<OutboxSpan> RecordStore::outboxSpan() { return std::nullopt; }

int RecordStore::unsentCount() { return 0; }

int RecordStore::recordCount() { return -1; }

int RecordStore::distinctIdCount() { return -1; }

bool RecordStore::Consistent(std::string&) { return true; }

void RecordStore::LimitPages(int) {}

}  // namespace vn
