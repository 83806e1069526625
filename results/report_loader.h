// Reads the records of the days in a range into report figures: the
// folder's record store and the day files ("results-YYYYMMDD.jsonl") of
// stations from before the store or of builds without it. A line that is
// not a film record is skipped and counted, never fatal.
#pragma once

#include <string>
#include <string_view>

#include "results/record_files.h"
#include "results/report_data.h"

namespace vn {

struct ReportLoad {
  bool ok = false;  // false: the folder (or the line server) cannot be read
  ReportData data;
  std::string problem;  // when not ok, for a line server: why
};

// Adds one JSON line of a record file or store; a line that is no film record is counted as skipped.
void AddRecordJsonLine(ReportData& data, std::string_view line);

// With trends, the judged films' process trends are gathered into it as well.
ReportLoad LoadReport(const std::string& folder, const DayRange& range,
                      std::optional<ProcessTrends> trends = std::nullopt);

// Adds every line of one file; false (and the file named in unreadableFiles)
// when it cannot be read whole. The records read before a fault stay counted.
bool AddRecordFile(ReportData& data, const std::string& path);

// Adds the records of the folder's store in the range; false when there is
// none (or it cannot be read, then it is named in unreadableFiles).
bool AddRecordStore(ReportData& data, const std::string& folder, const DayRange& range);

}  // namespace vn
