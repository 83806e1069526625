/*
 * Decides whether a film passes, keeps the OK and NG counters with their yield, and builds the
 * result texts. Every formatted number goes through the local Printf, which caps its output at 63
 * characters.
 */
#include "engine/verdict.h"

#include <cmath>
#include <cstdio>

namespace vn {

namespace {

template <typename... Args>
std::string Printf(const char* format, Args... args) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, format, args...);
  if (n < 0) return {};
  // snprintf returns the length it wanted to write, so a 70-character result is cut to the 63
  // characters that fit before the terminator.
  return std::string(buffer, static_cast<std::size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

}  // namespace

bool FilmPasses(bool selfTestPassed, bool filmNg, bool differenceNg) {
  return selfTestPassed && !filmNg && !differenceNg;
}

std::string VerdictText(bool passed) { return passed ? "PASS" : "NG"; }

std::string SampleCaptureReason(bool selfTestPassed, const std::string& selfTestText) {
  if (selfTestPassed) return "已获取样本（不计入统计）";
  return "已获取样本（不计入统计），但自检未通过：" + (selfTestText.empty() ? std::string("通道异常") : selfTestText);
}

void CountFilm(Counters& counters, bool passed) {
  // The check runs before counting: a counter at 9001 makes the next film clear everything without
  // being counted, while a counter at 9000 still counts up to 9001.
  if (counters.okCount > kCounterLimit || counters.ngCount > kCounterLimit) {
    ClearStatistics(counters);
    return;
  }
  ++(passed ? counters.okCount : counters.ngCount);
  const double total = static_cast<double>(counters.okCount) + counters.ngCount;
  // The film just counted keeps the total above zero; OK 120 and NG 3 give 120 / 123 * 100 =
  // 97.56.
  counters.yieldPercent = static_cast<float>(counters.okCount / total * 100.0);
}

void ClearStatistics(Counters& counters) { counters = Counters{}; }

std::string ClearedStatisticsLine(const Counters& counters) {
  return "统计清零：OK " + std::to_string(counters.okCount) + "，NG " + std::to_string(counters.ngCount) + "，良率 " +
         Printf("%.2f", static_cast<double>(counters.yieldPercent));
}

CounterTexts FormatCounters(const Counters& counters) {
  return {Printf("%5d", counters.okCount), Printf("%5d", counters.ngCount),
          Printf("%6.2f", static_cast<double>(counters.yieldPercent))};
}

std::string ElapsedTimeLine(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  return "共花费时间：" + Printf("%.2g", seconds) + " 秒";
}

std::string AbortedReason(const std::string& abortLine) { return abortLine + "：请重新测试这片膜片"; }

}  // namespace vn
