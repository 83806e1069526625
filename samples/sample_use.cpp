/*
 * Puts exactly one ticked sample into use. It refuses zero or several ticks, then derives limits
 * from the sample under the current test parameters and deviation settings. Only after that
 * succeeds does it record the path, store the limits in the state and write them to the limit
 * files.
 */
#include "samples/sample_use.h"

#include "samples/sample_limit_files.h"
#include "samples/sample_limits_derivation.h"
#include "samples/sample_messages.h"

namespace vn {

SampleUseResult UseSelectedSample(Tester& tester, SampleRecord& record, const std::vector<std::string>& tickedPaths,
                                  const DeviationSettings& settings) {
  if (tickedPaths.empty()) return {false, SampleDialogMessage(kNoSampleTickedForUseText)};
  if (tickedPaths.size() > 1) return {false, SampleDialogMessage(kTooManySamplesForUseText)};

  MainWindowState& state = tester.state();
  const std::string& path = tickedPaths.front();
  const SampleLimitsResult derived = DeriveSampleLimits(path, state.testParameters, settings);
  // Returns before record or state are touched, so a refused sample leaves whatever was in use
  // before.
  if (!derived.ok()) return {false, derived.message};

  record.path = path;
  state.sampleLimits = derived.limits;
  const LimitFilesResult records = WriteSampleLimitFiles(state.appDirectory, state.sampleLimits);
  tester.ConfirmCriterion(1);
  tester.log().Append(kSampleInUseLogLine);
  // A failed limit-file write still returns true and only carries that write's message; the limits
  // are already in force in the state.
  return {true, records.ok ? OperatorMessage{} : records.message};
}

}  // namespace vn
