/*
 * Builds a CSV export of a record folder: a byte order mark and the header, then the rows of each
 * day file in range, then the store's rows when the store is a database. Every row is passed
 * through SpreadsheetSafeRow. A read failure stops the export with ok left false and a problem
 * text. ExportTargetRefusal keeps an export from overwriting a database or a station record file.
 */
#include "results/record_export.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/native_path.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "results/csv_field.h"
#include "results/record_csv.h"
#include "results/record_store.h"

namespace vn {

namespace {

// The day file's rows without its header, each made spreadsheet-safe whole.
bool AddDayFileRows(const std::string& jsonPath, CsvExport& out) {
  const std::string csvPath = jsonPath.substr(0, jsonPath.size() - 6) + ".csv";  // ".jsonl" -> ".csv"
  if (!FileExists(csvPath)) return true;
  bool first = true;
  const std::string header = CsvHeaderRow();
  std::string row;  // a field holding a line end spans lines of the file
  const FileReadResult read = ReadRegularFileLines(csvPath, kRecordLineLimit, [&](std::string_view line) {
    // Only the first line can be skipped as the header, and only when the header text starts with
    // that line, so a header without its line end still matches.
    const bool isHeader = first && header.rfind(std::string(line), 0) == 0;
    first = false;
    if (isHeader || (line.empty() && row.empty())) return;
    row += line;
    // When the gathered text is not yet a whole row, the line end is put back as "\r\n" and the
    // next line is appended.
    if (!CsvRowFields(row)) {
      row += "\r\n";
      return;
    }
    out.text += SpreadsheetSafeRow(row);
    row.clear();
    ++out.rows;
  });
  if (!row.empty()) {  // a quote left open at the end: the row as it stands
    out.text += SpreadsheetSafeRow(row);
    ++out.rows;
  }
  // Rows read before a refusal stay in the export; the return value tells the caller to stop.
  if (!read) out.problem = DescribeFileRefusal(csvPath, read, kRecordLineLimit);
  return static_cast<bool>(read);
}

// Every SQLite database starts with these 16 bytes.
constexpr std::string_view kDatabaseHeader{"SQLite format 3\0", 16};

bool IsDatabaseFile(const std::string& path) {
  if (!IsRegularFileAt(path)) return false;
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) return false;
  // A file shorter than 16 bytes reads fewer bytes, so the comparison below fails.
  char start[kDatabaseHeader.size()] = {};
  const std::size_t read = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  return std::string_view(start, read) == kDatabaseHeader;
}

// The store, its journal files ("records.sqlite-wal", "-shm", "-journal") and the day files.
bool IsRecordFileName(const std::string& name) {
  const std::string store = kRecordStoreName;
  if (name == store) return true;
  for (const char* journal : {"-wal", "-shm", "-journal"})
    if (name == store + journal) return true;
  const std::size_t dot = name.rfind('.');
  // Both extensions of a day file are checked by the rule for its ".jsonl" name. For example,
  // "X.csv" passes only when "X.jsonl" names a day.
  return dot != std::string::npos && (name.substr(dot) == ".csv" || name.substr(dot) == ".jsonl") &&
         RecordFileDay(name.substr(0, dot) + ".jsonl").has_value();
}

}  // namespace

std::string ExportTargetRefusal(const std::string& path) {
  // The check is on content, so a database is refused under any name. An empty result means the
  // path may be written.
  if (IsDatabaseFile(path)) return path + " is a database; an export never replaces it (give a new .csv file)";
  if (IsRecordFileName(Utf8Path(NativePath(path).filename())))
    return path + " is a file the stations keep their records in; an export never replaces it (give a new .csv file)";
  return {};
}

CsvExport ExportRecordsCsv(const std::string& folder, const DayRange& range) {
  CsvExport out;
  // The header is written before any folder check, so even a failed export begins with it.
  out.text = std::string(kUtf8ByteOrderMark) + CsvHeaderRow();
  const RecordFileList files = RecordFilesInRange(folder, range);
  if (!files.ok) {
    out.problem = folder + ": cannot be read";
    return out;
  }
  for (const std::string& path : files.paths)
    if (!AddDayFileRows(path, out)) return out;
  // Rows of the store's database follow the day files' rows, and range selects the days in both.
  if (RecordStoreIsDatabase() && FileExists(RecordStorePath(folder))) {
    StoreResult opened;
    const std::unique_ptr<RecordStore> store = RecordStore::OpenForReading(folder, opened);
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
