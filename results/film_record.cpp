/*
 * Builds one FilmRecord from the tester's state, the run outcome, the film details and the stamp.
 * Paths, station and serial pass through ValidUtf8 before they are stored. Judgement details
 * (failing and marginal nodes, values) are filled only for a judged run. An abort reason is filled
 * only for an unjudged one: it comes from the details, or failing that from the operator log.
 */
#include "results/film_record.h"

#include <algorithm>
#include <array>

#include "platform/valid_utf8.h"

namespace vn {

namespace {

// Three fixed abort messages, matched as prefixes of a log line.
constexpr std::array<std::string_view, 3> kAbortLines = {"测试板无应答，测试中止", "控制器无响应，测试中止",
                                                         "测试板应答错误，测试中止"};

bool IsAbortLine(std::string_view line) {
  return std::any_of(kAbortLines.begin(), kAbortLines.end(),
                     [&](std::string_view abort) { return line.rfind(abort, 0) == 0; });
}

// The register holds channel + 1, 0 for none.
std::optional<int> FaultChannel(std::uint8_t stored) {
  if (stored == 0) return std::nullopt;
  // A stored 1 gives channel 0 and 255 gives channel 254.
  return stored - 1;
}

void FillJudgement(const MainWindowState& s, FilmRecord& r) {
  r.failingNodes = CollectFailingNodes(s);
  r.measured = s.run.measuredValues;
  // Without the difference criterion the record carries no difference values.
  if (s.diffCriterionEnabled) r.differences = s.run.differenceValues;
  if (s.margin.enabled()) {
    r.margin = MarginSettingText(s.margin);
    r.marginalNodes = CollectMarginalNodes(s);
  }
}

}  // namespace

std::string AbortReasonFromLog(const OperatorLog& log) {
  const std::vector<std::string> lines = log.Lines();
  // The search runs newest first, so the latest abort line wins. With no abort line the log's last
  // line is used, and an empty log gives an empty reason.
  const auto abort = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return IsAbortLine(l); });
  if (abort != lines.rend()) return *abort;
  return lines.empty() ? std::string() : lines.back();
}

FilmRecord BuildFilmRecord(const Tester& tester, const RunOutcome& outcome, const FilmDetails& details,
                           const RecordStamp& stamp) {
  const MainWindowState& s = tester.state();
  FilmRecord r;
  r.time = RecordTimeText(stamp.time);
  r.station = ValidUtf8(stamp.station);
  r.configFile = ValidUtf8(s.configFilePath);
  r.configSha256 = stamp.configSha256;
  r.criterion = s.criterion == Criterion::ValueRange ? "range" : "sample";
  r.sampleFile = ValidUtf8(details.samplePath);
  r.judged = outcome.judged;
  // A sample capture takes precedence. Both a failed judgement and an unjudged run give "NG".
  r.verdict = outcome.sampleCapture ? kCaptureVerdict : outcome.judged && outcome.passed ? "PASS" : "NG";
  r.filmNg = s.run.filmNg;
  r.differenceNg = s.run.differenceNg;
  r.selfTestPassed = s.run.selfTestPassed;
  r.selfTestText = s.run.selfTestText;
  r.faultX = FaultChannel(s.run.selfTestFaultX);
  r.faultY = FaultChannel(s.run.selfTestFaultY);
  if (outcome.judged) FillJudgement(s, r);
  r.elapsedSeconds = outcome.elapsedSeconds;
  r.counters = s.counters;
  r.serial = ValidUtf8(details.serial);
  if (!outcome.judged)
    r.abortReason = details.abortReason.empty() ? AbortReasonFromLog(tester.log()) : details.abortReason;
  return r;
}

}  // namespace vn
