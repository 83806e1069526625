/*
 * Feeds record lines into ReportData from two sources: first the day files listed for the range,
 * then the folder's record store, with every line passing through AddRecordJsonLine. A source that
 * fails is named in unreadableFiles, and what it already gave stays counted. data.files counts
 * only the sources that were read in full.
 */
#include "results/report_loader.h"

#include <string_view>

#include "platform/paths.h"
#include "platform/regular_file.h"
#include "results/local_time.h"
#include "results/record_store.h"

namespace vn {

void AddRecordJsonLine(ReportData& data, std::string_view line) {
  // Empty lines and lines of only spaces and tabs are ignored without being counted as skipped.
  if (line.find_first_not_of(" \t") == std::string_view::npos) return;
  const std::optional<RecordSummary> record = ParseRecordLine(std::string(line));
  // A line that does not parse is counted as skipped; a parsed line with an unreadable time is
  // counted in badTimes; only the rest enter the figures.
  if (!record)
    ++data.skippedLines;
  else if (!ParseRecordTime(record->time))
    ++data.badTimes;
  else
    AddRecord(data, *record);
}

bool AddRecordFile(ReportData& data, const std::string& path) {
  const FileReadResult read =
      ReadRegularFileLines(path, kRecordLineLimit, [&](std::string_view line) { AddRecordJsonLine(data, line); });
  if (!read) data.unreadableFiles.push_back(DescribeFileRefusal(path, read, kRecordLineLimit));
  return static_cast<bool>(read);
}

bool AddRecordStore(ReportData& data, const std::string& folder, const DayRange& range) {
  if (!RecordStoreIsDatabase() || !FileExists(RecordStorePath(folder))) return false;
  StoreResult opened;
  const std::unique_ptr<RecordStore> store = RecordStore::OpenForReading(folder, opened);
  // read starts as the open's result, so a store that fails to open is reported with the open's
  // own message.
  StoreResult read = opened;
  if (store) read = store->ForEachJsonLine(range, [&](const std::string& line) { AddRecordJsonLine(data, line); });
  if (store && read.ok) data.outbox = store->outboxSpan();
  if (!read.ok) data.unreadableFiles.push_back(RecordStorePath(folder) + ": cannot be read (" + read.message + ")");
  return read.ok;
}

ReportLoad LoadReport(const std::string& folder, const DayRange& range, std::optional<ProcessTrends> trends) {
  ReportLoad load;
  load.data.trends = std::move(trends);
  const RecordFileList files = RecordFilesInRange(folder, range);
  if (!files.ok) return load;
  for (const std::string& path : files.paths)
    if (AddRecordFile(load.data, path)) ++load.data.files;
  if (AddRecordStore(load.data, folder, range)) ++load.data.files;
  load.ok = true;
  return load;
}

}  // namespace vn
