// The records of a results folder as one CSV file for spreadsheets, with the
// columns of the daily files: the header once, then every record of the
// days in range, oldest first (day files of stations from before the store,
// then the store).
#pragma once

#include <string>

#include "results/record_files.h"

namespace vn {

struct CsvExport {
  bool ok = false;
  std::string text;
  int rows = 0;
  std::string problem;  // when not ok: what could not be read
};

CsvExport ExportRecordsCsv(const std::string& folder, const DayRange& range);

// Why a file may not be replaced by an export, empty when it may: an export
// never replaces a database (a record store, an outbox or any other SQLite
// file, found by its content) nor a file the stations keep records in (found
// by its name: the store and its journal files, the day files).
std::string ExportTargetRefusal(const std::string& path);

}  // namespace vn
