// The station's reference film verification as both front ends run it (the
// CLI's `verify`, the window's menu item "参考膜片验证"): where the reference
// and its tolerance come from, the run, the comparison, what the result
// panel and the operator log say about it, and its record in
// Config/verifications.jsonl, which the policy "verification required every
// N hours" reads back (results/verification_policy.h).
#pragma once

#include <string>
#include <vector>

#include "engine/tester.h"
#include "results/results_recorder.h"
#include "results/station_settings.h"
#include "results/verification.h"
#include "results/verification_record.h"

namespace vn {

// Why a verification cannot start.
enum class VerificationSetupProblem {
  None,
  StationFile,   // the station file cannot be read
  NoReference,   // no reference sample given nor in the station file
  NoTolerance,   // no tolerance given nor in the station file
  BadTolerance,  // the tolerance is neither abs:N nor pct:N
};

struct VerificationSetup {
  VerificationSetupProblem problem = VerificationSetupProblem::None;
  std::string stationError;   // StationFile: the file and the key, in the engineer's words
  std::string reference;      // the reference film's golden-sample file
  std::string toleranceText;  // as given
  ReferenceTolerance tolerance;
  bool ok() const { return problem == VerificationSetupProblem::None; }
};

// The reference and the tolerance a front end was given (empty: not given),
// else the station file's ReferenceSample and ReferenceTolerance.
VerificationSetup ResolveVerificationSetup(const StationSettingsLoad& station, const std::string& reference,
                                           const std::string& tolerance);

// The verdict box after a verification, which is no production film.
inline constexpr char kVerificationPassedVerdict[] = "验证通过";
inline constexpr char kVerificationFailedVerdict[] = "验证失败";

struct ReferenceVerification {
  RunOutcome outcome;  // of the run; passed is the verification's verdict
  VerificationRecord record;
  std::string recordPath;
  bool recorded = false;  // written whole; unrecorded, a pass proves nothing to the policy
};

// Tests the film on the fixture once as the station's reference film (not
// judged against the criterion, not counted), compares every reference node
// with it, shows the outcome in the result panel ("验证通过" / "验证失败"
// with the line of VerificationReasonLine, the first drifted node brought
// into view) and the operator log (VerificationLogLines), and appends the
// record to Config/verifications.jsonl under the state's appDirectory.
// station empty: the computer's name. The environment's empty members stand
// for the system's clock, host name and files.
ReferenceVerification VerifyReferenceFilm(Tester& tester, const VerificationSetup& setup,
                                          const std::vector<ReferenceNode>& reference, const std::string& station,
                                          const RecorderEnvironment& environment = {});

// The verification's record of the run the tester has just made.
VerificationRecord BuildVerificationRecord(const Tester& tester, bool judged, const VerificationSetup& setup,
                                           const std::vector<ReferenceNode>& reference, const std::string& station,
                                           const LocalDateTime& time);

// The operator's words. The line under the verdict ("验证通过" or "验证失败"
// says which), short enough for the verdict box:
//   "最大偏移 +95，允许 300"
//   "1664 个节点偏移，最大 +1200，允许 300"
//   "通道对GND短路，位置在X 3"      (the self test's finding comes first)
//   "测试板无应答，测试中止"        (abortLine: why the run was aborted)
std::string VerificationReasonLine(const VerificationRecord& record, const std::string& abortLine);
// "X0 Y0 参考 21006，实测 22206，偏移 +1200（允许 300）"
std::string DriftedNodeLine(const DriftedNode& node);
// "允许偏移 300" or "允许偏移 参考值的 2%".
std::string ToleranceWords(const ReferenceTolerance& tolerance);
// The log of a verification after the run's own lines: the reference, the
// tolerance, the compared nodes with the mean drift, the largest drift, the
// drifted nodes (at most `shown`, then how many more) and the outcome.
std::vector<std::string> VerificationLogLines(const VerificationRecord& record, const ReferenceTolerance& tolerance,
                                              std::size_t shown = 20);
// Why a verification cannot start, or its reference gives nothing to compare.
std::string VerificationSetupNotice(const VerificationSetup& setup);
std::string ReferenceProblemNotice(const ReferenceLoad& load, const std::string& path);
// "工作站设置文件有误：" + the engineer's words; empty when the file was read.
std::string StationSettingsNotice(const StationSettingsLoad& load);

}  // namespace vn
