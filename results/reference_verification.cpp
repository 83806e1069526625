/*
 * Runs a reference-film verification from start to finish. ResolveVerificationSetup chooses the
 * reference file and tolerance, preferring the front end's arguments over the station file and
 * stopping at the first problem. VerifyReferenceFilm then runs the tester and builds the record
 * through BuildVerificationRecord. It rewrites the tester's shared state (the reason line, the
 * first drifted node and the verdict text), notifies the presenter, writes the log lines and
 * appends the record. The remaining functions only turn a record, setup or load result into
 * operator text.
 */
#include "results/reference_verification.h"

#include <cstdio>

#include "engine/ng_reason.h"
#include "results/host_name.h"
#include "results/local_time.h"
#include "platform/sha256.h"

namespace vn {

namespace {

// Zero and negative values get no added sign: 95 gives "+95", 0 gives "0" and -12 gives "-12".
std::string Signed(long long value) { return (value > 0 ? "+" : "") + std::to_string(value); }

std::string SignedFixed(double value) {
  char text[32];
  // "%+.1f" always prints a sign and one decimal, so 2.345 gives "+2.3". snprintf cuts the text
  // off at the buffer size and does not write past it.
  std::snprintf(text, sizeof text, "%+.1f", value);
  return text;
}

}  // namespace

VerificationSetup ResolveVerificationSetup(const StationSettingsLoad& station, const std::string& reference,
                                           const std::string& tolerance) {
  VerificationSetup setup;
  // A station file that failed to load stops the setup here, before the reference or tolerance are
  // looked at, even when both were passed as arguments.
  if (!station.ok) {
    setup.problem = VerificationSetupProblem::StationFile;
    setup.stationError = station.error;
    return setup;
  }
  // An empty argument means not given, so the station file's value is used instead. The tolerance
  // is parsed only once both values are known to be non-empty. If parsing fails, setup.tolerance
  // keeps its default and the problem is BadTolerance.
  setup.reference = reference.empty() ? station.settings.referenceSample : reference;
  setup.toleranceText = tolerance.empty() ? station.settings.referenceTolerance : tolerance;
  if (setup.reference.empty()) {
    setup.problem = VerificationSetupProblem::NoReference;
  } else if (setup.toleranceText.empty()) {
    setup.problem = VerificationSetupProblem::NoTolerance;
  } else if (const std::optional<ReferenceTolerance> parsed = ParseReferenceTolerance(setup.toleranceText)) {
    setup.tolerance = *parsed;
  } else {
    setup.problem = VerificationSetupProblem::BadTolerance;
  }
  return setup;
}

VerificationRecord BuildVerificationRecord(const Tester& tester, bool judged, const VerificationSetup& setup,
                                           const std::vector<ReferenceNode>& reference, const std::string& station,
                                           const LocalDateTime& time) {
  const RunState& run = tester.state().run;
  VerificationRecord record;
  record.time = RecordTimeText(time);
  record.station = station;
  record.referenceFile = setup.reference;
  // A file that cannot be hashed leaves the hash empty; the record is still built.
  record.referenceSha256 = FileSha256Hex(setup.reference).value_or(std::string());
  record.tolerance = ReferenceToleranceText(setup.tolerance);
  record.judged = judged;
  record.selfTestPassed = run.selfTestPassed;
  record.selfTestText = run.selfTestText;
  // An unjudged run is not compared, so the result stays default-constructed.
  if (judged) record.result = CompareWithReference(reference, run.measuredValues, setup.tolerance);
  return record;
}

ReferenceVerification VerifyReferenceFilm(Tester& tester, const VerificationSetup& setup,
                                          const std::vector<ReferenceNode>& reference, const std::string& station,
                                          const RecorderEnvironment& environment) {
  ReferenceVerification v;
  // The run comes first because the record and the reason line are built from the state it leaves:
  // measured values, self test and the reason text that becomes the abort line.
  v.outcome = tester.RunTest(RunPurpose::ReferenceVerification);
  // Each environment hook is used only when it is set; otherwise the system clock and host name
  // are used.
  const LocalDateTime now = environment.clock ? environment.clock() : CurrentLocalDateTime();
  const std::string stationName =
      !station.empty() ? station : environment.hostName ? environment.hostName() : HostName();
  v.record = BuildVerificationRecord(tester, v.outcome.judged, setup, reference, stationName, now);
  // The run's own passed flag is replaced by the record's verdict.
  v.outcome.passed = v.record.passed();

  MainWindowState& state = tester.state();
  RunReason& reason = state.run.reason;
  // Overwrites the run's reason in place. The previous text is used only when the run was not
  // judged.
  reason.text = VerificationReasonLine(v.record, reason.text);
  // The first entry of drifted, in the order CompareWithReference produced, is the node the panel
  // brings into view.
  if (!v.record.result.drifted.empty()) reason.failingValue = v.record.result.drifted.front().node;
  state.verdictText = v.record.passed() ? kVerificationPassedVerdict : kVerificationFailedVerdict;
  // Called after verdictText and the reason are set, so the presenter sees their final values.
  tester.presenter().DisplayChanged(DisplayChange::Verdict);
  OperatorLog& log = tester.log();
  for (const std::string& line : VerificationLogLines(v.record, setup.tolerance)) log.Append(line);

  v.recordPath = VerificationsPath(state.appDirectory);
  // recorded only reports whether the append succeeded. A failed write is logged on the next line
  // and not raised.
  v.recorded = environment.opener ? AppendVerificationRecord(v.recordPath, v.record, environment.opener).written
                                  : AppendVerificationRecord(v.recordPath, v.record).written;
  log.Append((v.recorded ? "验证记录：" : "验证记录写入失败：") + v.recordPath);
  return v;
}

std::string VerificationReasonLine(const VerificationRecord& record, const std::string& abortLine) {
  const VerificationResult& r = record.result;
  // The checks run in this order: an aborted run, then a failed self test, then an empty
  // comparison. A run that was both aborted and failed its self test therefore shows the abort
  // line.
  if (!record.judged) return abortLine.empty() ? std::string("测试中止") : abortLine;
  if (record.selfTestPassed == 0) return record.selfTestText.empty() ? std::string("自检未通过") : record.selfTestText;
  // Both conditions are checked because largestDrift is dereferenced below.
  if (r.comparedNodes == 0 || !r.largestDrift) return "没有可比较的节点";
  const std::string largest = Signed(r.largestDrift->drift) + "，允许 " + std::to_string(r.largestDrift->allowed);
  // Example: 3 drifted nodes with a largest drift of 1200 and an allowance of 300 give "3 个节点偏移，最大
  // +1200，允许 300".
  if (!r.drifted.empty()) return std::to_string(r.drifted.size()) + " 个节点偏移，最大 " + largest;
  return "最大偏移 " + largest;
}

std::string DriftedNodeLine(const DriftedNode& n) {
  return NodeLabel(n.node) + " 参考 " + std::to_string(n.reference) + "，实测 " + std::to_string(n.measured) +
         "，偏移 " + Signed(n.drift) + "（允许 " + std::to_string(n.allowed) + "）";
}

std::string ToleranceWords(const ReferenceTolerance& tolerance) {
  // The percent flag selects the wording that relates the amount to the reference value.
  if (tolerance.percent) return "允许偏移 参考值的 " + std::to_string(tolerance.amount) + "%";
  return "允许偏移 " + std::to_string(tolerance.amount);
}

std::vector<std::string> VerificationLogLines(const VerificationRecord& record, const ReferenceTolerance& tolerance,
                                              std::size_t shown) {
  const VerificationResult& r = record.result;
  std::vector<std::string> lines;
  lines.push_back("参考膜片：" + record.referenceFile);
  lines.push_back(ToleranceWords(tolerance));
  // An unjudged record gets only the reference, the tolerance and the outcome line.
  if (record.judged) {
    lines.push_back("比较节点：" + std::to_string(r.comparedNodes) + "，平均偏移 " + SignedFixed(r.meanDrift));
    if (r.largestDrift) lines.push_back("最大偏移：" + DriftedNodeLine(*r.largestDrift));
    lines.push_back("偏移节点：" + std::to_string(r.drifted.size()));
    // Example: 25 drifted nodes with shown = 20 list 20 node lines, and the next line adds "……另有 5
    // 个".
    for (std::size_t i = 0; i < r.drifted.size() && i < shown; ++i) lines.push_back("  " + DriftedNodeLine(r.drifted[i]));
    if (r.drifted.size() > shown) lines.push_back("  ……另有 " + std::to_string(r.drifted.size() - shown) + " 个");
  }
  lines.push_back(record.passed() ? "参考膜片验证通过" : "参考膜片验证失败");
  return lines;
}

std::string VerificationSetupNotice(const VerificationSetup& setup) {
  switch (setup.problem) {
    case VerificationSetupProblem::StationFile: return "工作站设置文件有误：" + setup.stationError;
    case VerificationSetupProblem::NoReference:
      return "工作站没有设置参考膜片（Config/Station.ini 的 ReferenceSample）";
    case VerificationSetupProblem::NoTolerance:
      return "工作站没有设置参考膜片的允许偏移（Config/Station.ini 的 ReferenceTolerance）";
    case VerificationSetupProblem::BadTolerance:
      return "参考膜片的允许偏移无效：" + setup.toleranceText + "（应为 abs:N 或 pct:N）";
    // None falls through to an empty notice, as ReferenceProblem::None does below.
    case VerificationSetupProblem::None: break;
  }
  return {};
}

std::string ReferenceProblemNotice(const ReferenceLoad& load, const std::string& path) {
  switch (load.problem) {
    case ReferenceProblem::Missing: return "参考膜片样本文件不存在：" + path;
    case ReferenceProblem::Unreadable: return "无法读取参考膜片样本文件：" + path;
    case ReferenceProblem::NotASample: return "参考膜片样本文件与本配置不符：" + path;
    case ReferenceProblem::NoNodes: return "参考膜片样本文件中没有本配置的 VA 或按键节点：" + path;
    case ReferenceProblem::None: break;
  }
  return {};
}

std::string StationSettingsNotice(const StationSettingsLoad& load) {
  return load.ok ? std::string() : "工作站设置文件有误：" + load.error;
}

}  // namespace vn
