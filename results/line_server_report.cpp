// The report and the CSV export over the line server: the records read as
// from a folder's store, so the figures are the same.
#include "results/line_server.h"
#include "results/csv_field.h"
#include "results/line_server_store.h"
#include "results/record_csv.h"
#include "results/results_target.h"

namespace vn {

namespace {

// A report may read a whole line's year: the server may take a while before its first row.
constexpr std::chrono::milliseconds kReportAnswerLimit{60000};

std::unique_ptr<ServerStore> OpenForReading(const std::string& uri, std::string& problem) {
  std::string error;
  std::unique_ptr<ServerStore> server = ServerStore::OpenForReading(uri, kReportAnswerLimit, error);
  if (!server) problem = ServerLabel(uri) + ": " + error;
  return server;
}

}  // namespace

ReportLoad LoadServerReport(const std::string& uri, const DayRange& range, std::optional<ProcessTrends> trends) {
  ReportLoad load;
  load.data.trends = std::move(trends);
  const std::unique_ptr<ServerStore> server = OpenForReading(uri, load.problem);
  if (!server) return load;
  std::string error;
  if (!server->ForEachJsonLine(range, [&](const std::string& line) { AddRecordJsonLine(load.data, line); }, error)) {
    load.problem = ServerLabel(uri) + ": " + error;
    return load;
  }
  load.data.files = 1;
  load.ok = true;
  return load;
}

CsvExport ExportServerCsv(const std::string& uri, const DayRange& range) {
  CsvExport out;
  out.text = std::string(kUtf8ByteOrderMark) + CsvHeaderRow();
  const std::unique_ptr<ServerStore> server = OpenForReading(uri, out.problem);
  if (!server) return out;
  std::string error;
  const bool read = server->ForEachCsvRow(range, [&](const std::string& row) {
    out.text += SpreadsheetSafeRow(row);
    ++out.rows;
  }, error);
  if (!read) {
    out.problem = ServerLabel(uri) + ": " + error;
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace vn
