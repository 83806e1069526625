#include "samples/sample_capture.h"

namespace vn {

CaptureStepResult RunCaptureStep(Tester& tester, const SampleClock& now, const KeepUnpassedCapture& keepUnpassed) {
  CaptureStepResult result;
  MainWindowState& state = tester.state();
  if (!state.captureRequested) return result;
  result.ran = true;
  result.outcome = tester.RunTest(RunPurpose::SampleCapture);
  result.judgement = state.run.captureJudgement;
  if (result.outcome.judged) {
    const bool keep = result.judgement != CaptureJudgement::Ng || (keepUnpassed && keepUnpassed(result.judgement));
    result.declined = !keep;
    if (keep) result.sample = WriteCapturedSample(state, now());
  }
  state.captureRequested = false;
  return result;
}

}  // namespace vn
