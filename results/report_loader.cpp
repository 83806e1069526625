#include "results/report_loader.h"

#include <string_view>

#include "platform/regular_file.h"
#include "results/local_time.h"

namespace vn {

namespace {

void AddRecordLine(ReportData& data, std::string_view line) {
  if (line.find_first_not_of(" \t") == std::string_view::npos) return;
  const std::optional<RecordSummary> record = ParseRecordLine(std::string(line));
  if (!record)
    ++data.skippedLines;
  else if (!ParseRecordTime(record->time))
    ++data.badTimes;
  else
    AddRecord(data, *record);
}

}  // namespace

bool AddRecordFile(ReportData& data, const std::string& path) {
  const FileReadResult read =
      ReadRegularFileLines(path, kRecordLineLimit, [&](std::string_view line) { AddRecordLine(data, line); });
  if (!read) data.unreadableFiles.push_back(DescribeFileRefusal(path, read, kRecordLineLimit));
  return static_cast<bool>(read);
}

ReportLoad LoadReport(const std::string& folder, const DayRange& range, std::optional<ProcessTrends> trends) {
  ReportLoad load;
  load.data.trends = std::move(trends);
  const RecordFileList files = RecordFilesInRange(folder, range);
  if (!files.ok) return load;
  for (const std::string& path : files.paths)
    if (AddRecordFile(load.data, path)) ++load.data.files;
  load.ok = true;
  return load;
}

}  // namespace vn
