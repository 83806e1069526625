/*
 * Formats a local calendar time as the record's day stamp and time text, parses that time text
 * back with range checks, and counts seconds between two times on the calendar.
 */
#include "results/local_time.h"

#include <chrono>
#include <cstdio>

namespace vn {

std::string DayStamp(const LocalDateTime& t) {
  char text[16];
  // Each field is taken modulo its width, so the text always fits. For example, year 12345 is
  // written as 2345.
  std::snprintf(text, sizeof text, "%04d%02d%02d", t.year % 10000, t.month % 100, t.day % 100);
  return text;
}

std::string RecordTimeText(const LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year % 10000, t.month % 100, t.day % 100,
                t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

std::optional<LocalDateTime> ParseRecordTime(const std::string& text) {
  LocalDateTime t;
  char tail = 0;
  // The length must be exactly 19 and exactly six fields must convert; tail is matched only when
  // something follows.
  if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                                       &t.minute, &t.second, &tail) != 6)
    return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year{t.year}, std::chrono::month{unsigned(t.month)},
                                        std::chrono::day{unsigned(t.day)}};
  // year_month_day::ok rejects impossible dates such as February 30, and the hour, minute and
  // second are range checked.
  if (!day.ok() || t.hour > 23 || t.minute > 59 || t.second > 59 || t.hour < 0 || t.minute < 0 || t.second < 0)
    return std::nullopt;
  return t;
}

long long SecondsBetween(const LocalDateTime& earlier, const LocalDateTime& later) {
  const auto seconds = [](const LocalDateTime& t) {
    const std::chrono::sys_days day{std::chrono::year{t.year} / std::chrono::month{unsigned(t.month)} /
                                    std::chrono::day{unsigned(t.day)}};
    // Days since the epoch times 86400, plus the time of day. For example, 23:59:59 to 00:00:01 of
    // the next day gives 2.
    return day.time_since_epoch().count() * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
  };
  return seconds(later) - seconds(earlier);
}

}  // namespace vn
