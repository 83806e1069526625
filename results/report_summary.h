// The report's figures as lines of text for the terminal.
#pragma once

#include <string>
#include <vector>

#include "results/report_data.h"

namespace vn {

inline constexpr std::size_t kReportedNodes = 10;

// "films: 10", "PASS: 7", "NG: 3", "aborted: 1", "yield: 70.00%", the yield
// by hour, the NG reasons ranked and the nodes that failed most ("X 5 Y 7: 5").
std::string ReportSummaryText(const ReportData& data);

// What the report says of films stamped off the clock, a figure for each kind
// there is: {"films dated in the future", "2 (latest 2099-01-01 08:00:00),
// not in the hourly yield"} and {"films dated before 2010", ...}.
struct NamedFigure {
  std::string name;
  std::string value;
};
std::vector<NamedFigure> OffClockFigures(const OffClockFilms& off);

// "70.00%".
std::string PercentText(double percent);

}  // namespace vn
