/*
 * Stores the chosen criterion in the main-window state and enables the sample menu item only under
 * sample deviation. It then logs readiness and the basis, and refreshes Start.
 */
#include "config/configuration_confirmation.h"

#include "config/configurate_logic.h"

namespace vn {

void ConfirmConfiguration(Tester& tester, Criterion criterion) {
  MainWindowState& s = tester.state();
  s.criterion = criterion;
  const bool sample = criterion == Criterion::SampleDeviation;
  tester.presenter().SetEnabled(Control::ArrangeSampleMenuItem, sample);
  // Under sample deviation criterionReady keeps its earlier value, so a sample already in use
  // leaves the configuration ready.
  if (!sample) {
    s.criterionReady = true;
    tester.log().Append(kConfigurationCorrectLine);
  }
  tester.log().Append(CriterionLogLine(criterion));
  if (sample && !s.criterionReady) tester.log().Append(kNoSampleInUseLine);
  tester.UpdateStartButton();
}

}  // namespace vn
