/*
 * Renders the report figures as plain terminal text. Small helpers each produce a block of lines,
 * and ReportSummaryText joins them in a fixed order and passes the whole text through
 * TerminalSafeLines. The file also provides OffClockFigures and PercentText, which the HTML page
 * reuses, so both reports word off-clock films and percentages alike. Blocks for margin data,
 * serials, problems, the outbox and trends render as empty strings when their data is absent.
 */
#include "results/report_summary.h"

#include <cstdio>

#include "platform/terminal_text.h"
#include "results/failing_nodes.h"
#include "results/trend_report.h"

namespace vn {

namespace {

// Each labelled figure ends with its own newline, so blocks can be concatenated directly.
std::string Line(const std::string& name, int value) { return name + ": " + std::to_string(value) + "\n"; }

// "  marginal 20.00%" ("-" for an hour without margin data), only when the report has any.
std::string HourMarginal(const ReportData& data, const FilmTally& tally) {
  if (!HasMarginData(data)) return {};
  return "  marginal " + (tally.marginChecked == 0 ? std::string("-") : PercentText(MarginalPercent(tally)));
}

std::string HourLines(const ReportData& data) {
  std::string text = "yield by hour:\n";
  for (const auto& [hour, tally] : data.byHour)
    text += "  " + hour + ":00  films " + std::to_string(tally.films) + "  PASS " + std::to_string(tally.passed) +
            "  yield " + PercentText(YieldPercent(tally)) + HourMarginal(data, tally) + "\n";
  return text;
}

std::string StationLines(const ReportData& data) {
  std::string text = "yield by station:\n";
  for (const auto& [station, tally] : data.byStation)
    text += "  " + (station.empty() ? std::string("(unnamed)") : station) + "  films " + std::to_string(tally.films) +
            "  PASS " + std::to_string(tally.passed) + "  yield " + PercentText(YieldPercent(tally)) + "\n";
  return text;
}

// Joins a serial's tests as "PASS time station, NG time station"; an empty vector gives an empty
// string.
std::string TestsText(const std::vector<SerialTest>& tests) {
  std::string text;
  for (const SerialTest& test : tests)
    text += (text.empty() ? "" : ", ") + std::string(test.passed ? "PASS " : "NG ") + test.time + " " + test.station;
  return text;
}

// Only when films were recorded with their serial numbers.
std::string SerialLines(const ReportData& data) {
  const SerialFigures figures = SerialFiguresOf(data);
  // Returning early when no serials were recorded also keeps the division below away from zero.
  if (figures.serials == 0) return {};
  // For example, 9 serials passing on their first test out of 12 gives 75.00%.
  const double firstPass = 100.0 * figures.passedFirst / figures.serials;
  std::string text = "first-pass yield: " + PercentText(firstPass) + " (" + std::to_string(figures.passedFirst) +
                     " of " + std::to_string(figures.serials) + " serials)\n" +
                     Line("retested serials", static_cast<int>(figures.retested.size()));
  for (const auto& [serial, tests] : figures.retested) text += "  " + serial + ": " + TestsText(tests) + "\n";
  return text;
}

std::string MarginalRateLine(const ReportData& data) {
  if (!HasMarginData(data)) return {};
  // The rate is given with its counts: films with marginal nodes among the PASS films that were
  // margin-checked.
  return "marginal rate: " + PercentText(MarginalPercent(data.total)) + " (" + std::to_string(data.total.marginal) +
         " PASS films with marginal nodes of " + std::to_string(data.total.marginChecked) + ")\n";
}

std::string MarginalNodeLines(const ReportData& data) {
  if (!HasMarginData(data)) return {};
  std::string text = "nodes most often marginal:\n";
  for (const NodeCount& node : MostMarginalNodes(data, kReportedNodes))
    text += "  " + Line(NodeName(node.node), node.count);
  return text;
}

std::string ReasonLines(const ReportData& data) {
  std::string text = "NG reasons:\n";
  for (const Ranked& reason : RankedReasons(data)) text += "  " + Line(reason.name, reason.count);
  return text;
}

std::string NodeLines(const ReportData& data) {
  std::string text = "nodes that failed most:\n";
  for (const NodeCount& node : MostFailedNodes(data, kReportedNodes)) text += "  " + Line(NodeName(node.node), node.count);
  return text;
}

// Shown only when something was left out, so a clean report reads as before.
std::string ProblemLines(const ReportData& data) {
  std::string text;
  if (data.badTimes > 0) text += Line("records with an invalid time", data.badTimes);
  for (const NamedFigure& figure : OffClockFigures(data.offClock)) text += figure.name + ": " + figure.value + "\n";
  if (!data.unreadableFiles.empty()) text += Line("unreadable files", static_cast<int>(data.unreadableFiles.size()));
  return text;
}

}  // namespace

// Adds one figure for each kind whose count is above zero, future before past. When both counts
// are zero the vector is empty.
std::vector<NamedFigure> OffClockFigures(const OffClockFilms& off) {
  std::vector<NamedFigure> figures;
  if (off.future > 0)
    figures.push_back({"films dated in the future",
                       std::to_string(off.future) + " (latest " + off.latest + "), not in the hourly yield"});
  if (off.past > 0)
    figures.push_back({"films dated before " + std::to_string(kEarliestPlausibleYear),
                       std::to_string(off.past) + " (earliest " + off.earliest + "), not in the hourly yield"});
  return figures;
}

std::string PercentText(double percent) {
  char text[32];
  // Formats with two decimals and a percent sign, so 70.0 becomes "70.00%".
  std::snprintf(text, sizeof text, "%.2f%%", percent);
  return text;
}

namespace {

// Station names, serials and reasons come from records that any station,
// scanner or hand may have written: no control character reaches the terminal.
std::string TerminalSafeLines(const std::string& text) {
  std::string safe;
  std::size_t start = 0;
  // Each line is cleaned on its own and its newline re-added, so TerminalSafe never sees the line
  // breaks the report is built from. The piece after the last newline, which is empty when the
  // text ends in one, is appended without a newline.
  for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start))
    safe += TerminalSafe(std::string_view(text).substr(start, end - start)) + "\n";
  return safe + TerminalSafe(std::string_view(text).substr(start));
}

// "2024-05-01" for 20240501.
std::string DayText(int day) {
  char text[16];
  // Splits the yyyymmdd integer arithmetically: day / 10000 is the year, day / 100 % 100 the month
  // and day % 100 the day of the month, each zero-padded.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
  return text;
}

// What a station's outbox covers: the line server has the rest.
std::string OutboxLines(const ReportData& data) {
  // Without an outbox span there are no lines; the loader sets the span only after a store was
  // read without error.
  if (!data.outbox) return {};
  const OutboxSpan& box = *data.outbox;
  std::string text = "outbox: records ";
  // An oldestDay of 0 stands for an outbox that holds no records.
  text += box.oldestDay == 0 ? std::string("none") : "from " + DayText(box.oldestDay) + " to " + DayText(box.newestDay);
  text += "; " + std::to_string(box.unsent) + " waiting for the line server; " + std::to_string(box.conflicting) +
          " conflicting with it\n";
  // A retentionDays of 0 means delivered records are never trimmed, so there is no trimmedBefore
  // day to show.
  if (box.retentionDays == 0)
    return text + "outbox: delivered records are all kept (none trimmed yet)\n";
  return text + "outbox: delivered records are kept " + std::to_string(box.retentionDays) +
         " days; those delivered before " + DayText(box.trimmedBefore) + " are only on the line server\n";
}

}  // namespace

std::string ReportSummaryText(const ReportData& data) {
  // Everything passes through TerminalSafeLines, the trend summary included. The outbox comes
  // first, and the per-hour, station, reason and node blocks come last.
  return TerminalSafeLines(OutboxLines(data) + Line("files", data.files) + Line("films", data.total.films) + Line("PASS", data.total.passed) +
         Line("NG", data.total.films - data.total.passed) + Line("aborted", data.aborted) +
         "yield: " + PercentText(YieldPercent(data.total)) + "\n" + SerialLines(data) + MarginalRateLine(data) +
         Line("skipped lines", data.skippedLines) + ProblemLines(data) + HourLines(data) + StationLines(data) + ReasonLines(data) +
         NodeLines(data) + MarginalNodeLines(data) + (data.trends ? TrendSummaryText(*data.trends) : std::string()));
}

}  // namespace vn
