// What a results folder holds, read back for tests: the CSV export and the
// JSON line of every record, whichever way this build keeps them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/regular_file.h"
#include "results/record_export.h"
#include "results/record_store.h"

namespace vn::test {

// The records of a results folder as a spreadsheet gets them (report --csv),
// for one day or all.
inline std::string StoredCsv(const std::filesystem::path& dir, std::optional<int> day = std::nullopt) {
  return ExportRecordsCsv(dir.string(), {day, day}).text;
}

inline std::vector<std::string> StoredTextLines(const std::string& path) {
  std::vector<std::string> lines;
  ReadRegularFileLines(path, kRecordLineLimit, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

// The JSON line of every record of a results folder, the day files' and the store's.
inline std::vector<std::string> StoredJsonLines(const std::filesystem::path& dir,
                                                std::optional<int> day = std::nullopt) {
  std::vector<std::string> lines;
  const DayRange range{day, day};
  for (const std::string& path : RecordFilesInRange(dir.string(), range).paths)
    for (const std::string& line : StoredTextLines(path))
      if (!line.empty()) lines.push_back(line);
  StoreResult opened;
  if (const auto store = RecordStore::Open(dir.string(), false, opened))
    store->ForEachJsonLine(range, [&](const std::string& line) { lines.push_back(line); });
  return lines;
}

}  // namespace vn::test
