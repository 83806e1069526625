/*
 * Builds the HTML results page from the gathered report figures. Each private helper renders one
 * table or section as a string, and ReportHtml joins them in a fixed order inside HtmlPage. The
 * figures come from shared helpers (YieldPercent, MarginalPercent, SerialFiguresOf, RankedReasons,
 * MostFailedNodes, MostMarginalNodes, OffClockFigures) that the terminal summary also uses, so
 * both reports state the same numbers. Optional parts render as empty strings when their data is
 * absent: the marginal rate and column, the invalid-time and unreadable-file rows, the serials
 * section, the marginal nodes and the trends.
 */
#include "results/report_html.h"

#include "results/heatmap_svg.h"
#include "results/html_page.h"
#include "results/html_text.h"
#include "results/report_summary.h"
#include "results/trend_report.h"

namespace vn {

namespace {

std::string Cell(const std::string& text, bool name = false) { return HtmlCell(text, name); }

std::string Row(const std::string& name, const std::string& value) { return HtmlRow(name, value); }

// Reuses OffClockFigures, so the page names the same off-clock cases in the same wording as the
// terminal summary; there are no rows when both counts are zero.
std::string OffClockRows(const OffClockFilms& off) {
  std::string rows;
  for (const NamedFigure& figure : OffClockFigures(off)) rows += Row(figure.name, figure.value);
  return rows;
}

// NG is derived rather than stored: films minus passed, so 10 films with 7 passed shows NG 3. The
// marginal-rate, invalid-time, off-clock and unreadable-file rows appear only when they have
// something to show.
std::string SummaryTable(const ReportData& d) {
  return "<table class=\"summary\">\n" + Row("films", std::to_string(d.total.films)) +
         Row("PASS", std::to_string(d.total.passed)) + Row("NG", std::to_string(d.total.films - d.total.passed)) +
         Row("aborted (shown NG)", std::to_string(d.aborted)) + Row("yield", PercentText(YieldPercent(d.total))) +
         (HasMarginData(d) ? Row("marginal rate", PercentText(MarginalPercent(d.total))) : std::string()) +
         Row("record files", std::to_string(d.files)) + Row("skipped lines", std::to_string(d.skippedLines)) +
         (d.badTimes > 0 ? Row("records with an invalid time", std::to_string(d.badTimes)) : std::string()) +
         OffClockRows(d.offClock) +
         (d.unreadableFiles.empty() ? std::string()
                                    : Row("unreadable files", std::to_string(d.unreadableFiles.size()))) +
         "</table>\n";
}

// The marginal rate of an hour, as a cell, when the report has margin data.
std::string MarginalCell(const ReportData& d, const FilmTally& tally) {
  // Returns no cell at all without margin data, which matches HourTable's header having no
  // marginal column then. An hour with no margin-checked films shows "-" instead of a rate.
  if (!HasMarginData(d)) return {};
  return Cell(tally.marginChecked == 0 ? std::string("-") : PercentText(MarginalPercent(tally)));
}

// Rows follow byHour's own iteration order, and each key is shown with ":00" appended, so a key
// "08" reads "08:00".
std::string HourTable(const ReportData& d) {
  std::string html = "<table class=\"hours\">\n<tr><th class=\"name\">hour</th><th>films</th><th>PASS</th>"
                     "<th>yield</th>" +
                     std::string(HasMarginData(d) ? "<th>marginal</th>" : "") + "</tr>\n";
  for (const auto& [hour, tally] : d.byHour)
    html += "<tr>" + Cell(hour + ":00", true) + Cell(std::to_string(tally.films)) + Cell(std::to_string(tally.passed)) +
            Cell(PercentText(YieldPercent(tally))) + MarginalCell(d, tally) + "</tr>\n";
  return html + "</table>\n";
}

// Same layout as HourTable without the marginal column. A station with an empty name is listed as
// "(unnamed)" rather than as a blank cell.
std::string StationTable(const ReportData& d) {
  std::string html = "<table class=\"stations\">\n<tr><th class=\"name\">station</th><th>films</th><th>PASS</th>"
                     "<th>yield</th></tr>\n";
  for (const auto& [station, tally] : d.byStation)
    html += "<tr>" + Cell(station.empty() ? std::string("(unnamed)") : station, true) +
            Cell(std::to_string(tally.films)) + Cell(std::to_string(tally.passed)) +
            Cell(PercentText(YieldPercent(tally))) + "</tr>\n";
  return html + "</table>\n";
}

// Only when films were recorded with their serial numbers.
std::string SerialSection(const ReportData& d) {
  const SerialFigures figures = SerialFiguresOf(d);
  // With no serials there is no section at all, which also keeps the first-pass division below
  // from dividing by zero; 9 first passes of 12 serials gives 75.00%.
  if (figures.serials == 0) return {};
  std::string html = "<h2>Serials</h2>\n<table class=\"serials\">\n" +
                     Row("serials", std::to_string(figures.serials)) +
                     Row("first-pass yield", PercentText(100.0 * figures.passedFirst / figures.serials)) +
                     Row("retested serials", std::to_string(figures.retested.size())) + "</table>\n";
  if (figures.retested.empty()) return html;
  html += "<table class=\"retests\">\n<tr><th class=\"name\">serial</th><th>tests, oldest first</th></tr>\n";
  for (const auto& [serial, tests] : figures.retested) {
    std::string history;
    // A serial's tests become one comma-separated cell, such as "NG t1, PASS t2", in the order the
    // tests vector holds them.
    for (const SerialTest& test : tests)
      history += (history.empty() ? "" : ", ") + std::string(test.passed ? "PASS " : "NG ") + test.time;
    html += Row(serial, history);
  }
  return html + "</table>\n";
}

std::string ReasonTable(const ReportData& d) {
  std::string html = "<table class=\"reasons\">\n<tr><th class=\"name\">reason</th><th>films</th></tr>\n";
  for (const Ranked& reason : RankedReasons(d)) html += Row(reason.name, std::to_string(reason.count));
  return html + "</table>\n";
}

// Shared by the most-failed and most-marginal listings; tableClass lets the page tell the two
// tables apart.
std::string NodeTable(const std::vector<NodeCount>& nodes, const char* tableClass) {
  std::string html = "<table class=\"" + std::string(tableClass) +
                     "\">\n<tr><th class=\"name\">node</th><th>films</th></tr>\n";
  for (const NodeCount& node : nodes) html += Row(NodeName(node.node), std::to_string(node.count));
  return html + "</table>\n";
}

std::string MarginalSection(const ReportData& d) {
  if (!HasMarginData(d)) return {};
  return "<h2>Nodes most often marginal</h2>\n<p class=\"note\">PASS within the station's margin of a limit</p>\n" +
         NodeTable(MostMarginalNodes(d, kReportedNodes), "marginal");
}

// Either end may be open: only from set gives "from – …", only to set gives "… – to", and neither
// set gives "all days".
std::string RangeText(const ReportHeading& h) {
  if (h.from.empty() && h.to.empty()) return "all days";
  return (h.from.empty() ? std::string("…") : h.from) + " – " + (h.to.empty() ? std::string("…") : h.to);
}

}  // namespace

// Here only the folder and the range text pass through HtmlEscape; the table cells go through
// HtmlCell and HtmlRow. The trend section is appended only when data.trends holds a value.
std::string ReportHtml(const ReportData& data, const ReportHeading& heading) {
  return HtmlPage("VN4820 test results",
                  "<p class=\"note\">" + HtmlEscape(heading.folder) + " · " + HtmlEscape(RangeText(heading)) +
                      "</p>\n" + SummaryTable(data) + "<h2>Yield by hour</h2>\n" + HourTable(data) +
                      "<h2>Yield by station</h2>\n" + StationTable(data) + SerialSection(data) +
                      "<h2>NG reasons</h2>\n" + ReasonTable(data) + "<h2>Nodes that failed most</h2>\n" +
                      NodeTable(MostFailedNodes(data, kReportedNodes), "nodes") + MarginalSection(data) +
                      "<h2>Failures per node</h2>\n<p class=\"note\">rows X 0–31, columns Y 0–51; hover a cell for "
                      "its count</p>\n" +
                      HeatmapSvg(data.nodeFailures) + "\n" +
                      (data.trends ? TrendSectionHtml(*data.trends) : std::string()));
}

}  // namespace vn
