/*
 * Folds film records into a ReportData one at a time through AddRecord. Golden-sample captures go
 * to their own counter. Every other film goes into the total and, when its stamp is plausible,
 * into its hour, then into the station, serial, NG-reason, per-node failure and marginal tallies
 * and the optional trends. The other functions read the collected data afterwards: first-test
 * figures per serial, percentages, and rankings of reasons and nodes. The rankings use stable
 * sorts, so ties keep map order or X-major order.
 */
#include "results/report_data.h"

#include <algorithm>
#include <set>

#include "results/local_time.h"

namespace vn {

namespace {

constexpr std::string_view kFullWidthComma = "，";

std::string SelfTestReason(const std::string& text) {
  if (text.empty()) return "self test";
  // Keeps the self-test text only up to its first full-width comma. When there is no comma, find
  // returns npos and substr keeps the whole text.
  return "self test: " + text.substr(0, text.find(kFullWidthComma));
}

void AddNodeFailures(ReportData& data, const RecordSummary& record) {
  std::set<std::size_t> nodes;  // a node counts once per film, value or difference
  // A node that failed both by value and by difference in one film counts once.
  for (const RecordedFailure& f : record.failures) nodes.insert(NodeIndex(f.node.x, f.node.y));
  for (std::size_t index : nodes) ++data.nodeFailures[index];
}

void AddMarginalNodes(ReportData& data, FilmTally* hour, const RecordSummary& record) {
  if (!record.marginalNodes) return;
  // Only PASS films count as marginal. An NG film with marginal nodes counts as checked but not
  // marginal, though its nodes still add to nodeMarginals.
  const bool marginal = record.passed && !record.marginalNodes->empty();
  for (FilmTally* tally : {&data.total, hour}) {
    // hour is null for an off-clock film, which then counts only in the total.
    if (!tally) continue;
    ++tally->marginChecked;
    if (marginal) ++tally->marginal;
  }
  for (const NodePosition& node : *record.marginalNodes) ++data.nodeMarginals[NodeIndex(node.x, node.y)];
}

// False for a film stamped off the clock, which is counted as such.
bool OnTheClock(ReportData& data, const std::string& time) {
  const std::optional<LocalDateTime> at = ParseRecordTime(time);
  if (!at) return true;  // the loader has left such records out already
  OffClockFilms& off = data.offClock;
  // A stamp more than a day ahead of madeAt counts as future. This is checked before the year, so
  // no stamp counts as both future and past.
  if (SecondsBetween(data.madeAt, *at) > kClockSkewAllowanceSeconds) {
    ++off.future;
    // Plain string comparison is used to order the stamps, which all share one fixed-width layout.
    if (off.latest < time) off.latest = time;
    return false;
  }
  if (at->year < kEarliestPlausibleYear) {
    ++off.past;
    if (off.earliest.empty() || time < off.earliest) off.earliest = time;
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> NgReasons(const RecordSummary& r) {
  if (r.passed) return {};
  // An aborted film gets only "aborted", even if it also has failures or a self-test fault.
  if (!r.judged) return {"aborted"};
  std::vector<std::string> reasons;
  if (r.selfTestPassed == 0) reasons.push_back(SelfTestReason(r.selfTestText));
  const auto failsIn = [&](NodeArea area) {
    return std::any_of(r.failures.begin(), r.failures.end(),
                       [&](const RecordedFailure& f) { return f.kind == FailureKind::Value && f.area == area; });
  };
  if (failsIn(NodeArea::Visible)) reasons.push_back("VA out of range");
  if (failsIn(NodeArea::Key)) reasons.push_back("KEY out of range");
  // The difference reason comes from the differenceNg count, not from Difference entries in
  // failures.
  if (r.differenceNg != 0) reasons.push_back("difference");
  if (reasons.empty()) reasons.push_back("other");
  return reasons;
}

void AddRecord(ReportData& data, const RecordSummary& record) {
  if (record.sampleCapture) {
    ++data.sampleCaptures;
    return;
  }
  // Cutting 13 characters is valid because Summarise rejects shorter times.
  FilmTally* hour = OnTheClock(data, record.time) ? &data.byHour[record.time.substr(0, 13)] : nullptr;
  for (FilmTally* tally : {&data.total, hour}) {
    if (!tally) continue;
    ++tally->films;
    if (record.passed) ++tally->passed;
  }
  // The station and serial tallies include off-clock films.
  ++data.byStation[record.station].films;
  if (record.passed) ++data.byStation[record.station].passed;
  if (!record.serial.empty()) data.bySerial[record.serial].push_back({record.time, record.station, record.passed});
  if (!record.judged) ++data.aborted;
  for (const std::string& reason : NgReasons(record)) ++data.reasons[reason];
  AddNodeFailures(data, record);
  AddMarginalNodes(data, hour, record);
  // A trend point needs a configuration, a judged run and measured values. If any is missing, only
  // the trend is skipped.
  if (data.trends && record.judged && record.measured) AddFilmTrend(*data.trends, record.time, *record.measured);
}

SerialFigures SerialFiguresOf(const ReportData& data) {
  SerialFigures figures;
  for (const auto& [serial, recorded] : data.bySerial) {
    std::vector<SerialTest> tests = recorded;  // the store and older day files may interleave
    std::stable_sort(tests.begin(), tests.end(), [](const SerialTest& a, const SerialTest& b) { return a.time < b.time; });
    ++figures.serials;
    // bySerial entries are created only by push_back, so tests is never empty and front() is
    // valid. stable_sort keeps tests with equal times in their recorded order.
    if (tests.front().passed) ++figures.passedFirst;
    if (tests.size() > 1) figures.retested.emplace_back(serial, std::move(tests));
  }
  return figures;
}

double YieldPercent(const FilmTally& tally) {
  return tally.films == 0 ? 0.0 : 100.0 * tally.passed / tally.films;
}

double MarginalPercent(const FilmTally& tally) {
  return tally.marginChecked == 0 ? 0.0 : 100.0 * tally.marginal / tally.marginChecked;
}

bool HasMarginData(const ReportData& data) { return data.total.marginChecked > 0; }

std::vector<Ranked> RankedReasons(const ReportData& data) {
  std::vector<Ranked> ranked;
  for (const auto& [name, count] : data.reasons) ranked.push_back({name, count});
  // The map yields reasons in name order, so the stable sort leaves equal counts ordered by name.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.count > b.count; });
  return ranked;
}

std::vector<NodeCount> MostFailedNodes(const ReportData& data, std::size_t limit) {
  return RankedNodes(data.nodeFailures, limit);
}

std::vector<NodeCount> MostMarginalNodes(const ReportData& data, std::size_t limit) {
  return RankedNodes(data.nodeMarginals, limit);
}

std::vector<NodeCount> RankedNodes(const std::array<int, kNodeCount>& counts, std::size_t limit) {
  std::vector<NodeCount> nodes;
  for (std::size_t x = 0; x < kXChannelCount; ++x)
    for (std::size_t y = 0; y < kYChannelCount; ++y)
      if (const int count = counts[NodeIndex(x, y)]; count > 0)
        nodes.push_back({{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}, count});
  // Nodes are pushed in X-major order, so the stable sort keeps that order among equal counts
  // before the list is cut to limit.
  std::stable_sort(nodes.begin(), nodes.end(), [](const NodeCount& a, const NodeCount& b) { return a.count > b.count; });
  if (nodes.size() > limit) nodes.resize(limit);
  return nodes;
}

}  // namespace vn
