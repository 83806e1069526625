/*
 * Turns ISO dates and record file names into YYYYMMDD integers, and lists a results folder's
 * record files for a day range. CalendarDay checks the digits and the calendar, so a name such as
 * "results-20230230.jsonl" is not a record file. RecordFilesInRange reads the folder once, keeps
 * each ".jsonl" day file whose day lies in the range, and sorts them by day. The integers order
 * like the dates, which lets a DayRange compare them directly.
 */
#include "results/record_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/native_path.h"

namespace vn {

namespace {

namespace fs = std::filesystem;

// Empty text counts as not digits, so a missing year, month or day is rejected.
bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Needs month in 1..12; CalendarDay checks that before calling.
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<int> CalendarDay(const std::string& year, const std::string& month, const std::string& day) {
  if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return std::nullopt;
  const int y = std::stoi(year), m = std::stoi(month), d = std::stoi(day);
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
  // For example "2024","02","29" gives 20240229, and "2023","02","29" is rejected.
  return y * 10000 + m * 100 + d;
}

}  // namespace

std::optional<int> ParseIsoDay(const std::string& text) {
  // Only the exact form "YYYY-MM-DD" is accepted, such as "2024-02-29"; trailing text fails the
  // size check.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  return CalendarDay(text.substr(0, 4), text.substr(5, 2), text.substr(8, 2));
}

std::optional<int> RecordFileDay(const std::string& name) {
  static const std::string prefix = "results-", suffix = ".jsonl";
  // The accepted name is "results-" + 8 digits + ".jsonl", 22 characters, so the ".csv" day files
  // are never listed.
  if (name.size() != prefix.size() + 8 + suffix.size() || name.rfind(prefix, 0) != 0 ||
      name.compare(prefix.size() + 8, suffix.size(), suffix) != 0)
    return std::nullopt;
  const std::string digits = name.substr(prefix.size(), 8);
  return CalendarDay(digits.substr(0, 4), digits.substr(4, 2), digits.substr(6, 2));
}

RecordFileList RecordFilesInRange(const std::string& folder, const DayRange& range) {
  RecordFileList list;
  std::error_code error;
  std::vector<std::pair<int, std::string>> days;
  // A folder that cannot be opened sets error at construction, so the loop does not run.
  for (fs::directory_iterator it(NativePath(folder), error), end; !error && it != end; it.increment(error)) {
    const std::optional<int> day = RecordFileDay(Utf8Path(it->path().filename()));
    // Whatever bears a record file's name is listed; the reader names what it cannot read.
    if (day && range.Contains(*day)) days.emplace_back(*day, Utf8Path(it->path()));
  }
  // A failed listing returns ok false with no paths, never a partial list.
  if (error) return list;
  std::sort(days.begin(), days.end());
  for (auto& [day, path] : days) list.paths.push_back(std::move(path));
  list.ok = true;
  return list;
}

}  // namespace vn
