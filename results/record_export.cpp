#include "results/record_export.h"

#include "platform/paths.h"
#include "platform/regular_file.h"
#include "results/csv_field.h"
#include "results/record_csv.h"
#include "results/record_store.h"

namespace vn {

namespace {

// The day file's rows without its header; CSV rows hold no line ends of their own.
bool AddDayFileRows(const std::string& jsonPath, CsvExport& out) {
  const std::string csvPath = jsonPath.substr(0, jsonPath.size() - 6) + ".csv";  // ".jsonl" -> ".csv"
  if (!FileExists(csvPath)) return true;
  bool first = true;
  const std::string header = CsvHeaderRow();
  const FileReadResult read = ReadRegularFileLines(csvPath, kRecordLineLimit, [&](std::string_view line) {
    const bool isHeader = first && header.rfind(std::string(line), 0) == 0;
    first = false;
    if (isHeader || line.empty()) return;
    out.text += SpreadsheetSafeRow(line);
    ++out.rows;
  });
  if (!read) out.problem = DescribeFileRefusal(csvPath, read, kRecordLineLimit);
  return static_cast<bool>(read);
}

}  // namespace

CsvExport ExportRecordsCsv(const std::string& folder, const DayRange& range) {
  CsvExport out;
  out.text = std::string(kUtf8ByteOrderMark) + CsvHeaderRow();
  const RecordFileList files = RecordFilesInRange(folder, range);
  if (!files.ok) {
    out.problem = folder + ": cannot be read";
    return out;
  }
  for (const std::string& path : files.paths)
    if (!AddDayFileRows(path, out)) return out;
  if (RecordStoreIsDatabase() && FileExists(RecordStorePath(folder))) {
    StoreResult opened;
    const std::unique_ptr<RecordStore> store = RecordStore::Open(folder, false, opened);
    const StoreResult read = store ? store->ForEachCsvRow(range, [&](const std::string& row) {
      out.text += SpreadsheetSafeRow(row);
      ++out.rows;
    })
                                   : opened;
    if (!read.ok) {
      out.problem = RecordStorePath(folder) + ": cannot be read (" + read.message + ")";
      return out;
    }
  }
  out.ok = true;
  return out;
}

}  // namespace vn
