// The figures of a report over many film records: films, PASS, NG (an
// aborted film shows NG and counts as one), the yield by hour, the NG
// reasons and how often each node failed.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/local_time.h"
#include "results/process_trends.h"
#include "results/record_store.h"
#include "results/record_summary.h"

namespace vn {

struct FilmTally {
  int films = 0;
  int passed = 0;
  int marginChecked = 0;  // films whose records say whether nodes were marginal
  int marginal = 0;       // of those, PASS films with at least one marginal node
};

// One test of a film with a serial number.
struct SerialTest {
  std::string time;
  std::string station;
  bool passed = false;
};

// Films stamped with a time no right clock could have given: later than a
// day after the report's own time (stations' clocks differ by minutes, their
// time zones by hours), or before 2010. They count in every figure but the
// hourly yield, where they would stand in hours nobody tested in.
struct OffClockFilms {
  int future = 0;
  int past = 0;
  std::string latest;    // the latest future stamp
  std::string earliest;  // the earliest past stamp
};
inline constexpr int kEarliestPlausibleYear = 2010;
inline constexpr long long kClockSkewAllowanceSeconds = 24 * 3600;

struct ReportData {
  FilmTally total;
  int aborted = 0;
  int skippedLines = 0;  // lines that were not film records
  int sampleCaptures = 0;  // records of golden-sample captures, left out of the films
  int files = 0;
  int badTimes = 0;  // film records whose time is no calendar time, left out
  LocalDateTime madeAt = CurrentLocalDateTime();  // the report's own time, for films stamped in the future
  OffClockFilms offClock;
  std::vector<std::string> unreadableFiles;  // each with the reason, "FILE: not a regular file"
  std::map<std::string, FilmTally> byHour;  // "YYYY-MM-DD hh"
  std::map<std::string, FilmTally> byStation;
  std::map<std::string, std::vector<SerialTest>> bySerial;  // films with a serial number
  std::map<std::string, int> reasons;       // films per NG reason
  std::array<int, kNodeCount> nodeFailures{};  // films in which the node failed, index 52 x + y
  std::array<int, kNodeCount> nodeMarginals{};  // films in which the node was marginal
  std::optional<ProcessTrends> trends;          // only when the report was given a configuration
  std::optional<OutboxSpan> outbox;             // only when the folder is a station's outbox
};

void AddRecord(ReportData& data, const RecordSummary& record);

// The reasons one film failed, each once: "aborted", "self test: " + the
// fault text up to its first comma, "VA out of range", "KEY out of range",
// "difference"; "other" for an NG film that names none of them.
std::vector<std::string> NgReasons(const RecordSummary& record);

// The first test of every serial number: how many serials, how many passed
// at their first test (first-pass yield), and the serials tested more than
// once with their tests in time order.
struct SerialFigures {
  int serials = 0;
  int passedFirst = 0;
  std::vector<std::pair<std::string, std::vector<SerialTest>>> retested;
};
SerialFigures SerialFiguresOf(const ReportData& data);

// PASS films per film, in percent; 0 without films.
double YieldPercent(const FilmTally& tally);
// Marginal PASS films per film looked at for marginal nodes, in percent; 0 without such films.
double MarginalPercent(const FilmTally& tally);
// Whether any record of the report looked for marginal nodes (the report
// shows its marginal figures only then).
bool HasMarginData(const ReportData& data);

struct Ranked {
  std::string name;
  int count = 0;
};
// Most frequent first, ties by name.
std::vector<Ranked> RankedReasons(const ReportData& data);

struct NodeCount {
  NodePosition node;
  int count = 0;
};
// The nodes with the highest counts (none with 0), at most limit of them,
// ties in X-major order.
std::vector<NodeCount> RankedNodes(const std::array<int, kNodeCount>& counts, std::size_t limit);
// The nodes that failed most.
std::vector<NodeCount> MostFailedNodes(const ReportData& data, std::size_t limit);
// The nodes most often marginal.
std::vector<NodeCount> MostMarginalNodes(const ReportData& data, std::size_t limit);

}  // namespace vn
