/*
 * Brings a tester up in order, trying at most three connection steps, and exits with 3 when
 * discovery or readiness fails.
 */
#include "bench/connected_tester.h"

#include <cstdlib>

#include "engine/tester.h"

namespace vn {

void ConnectAndConfirm(Tester& tester) {
  tester.Initialise();
  tester.OnFirstShow();
  if (!tester.TryDiscover()) std::exit(3);
  for (int i = 0; i < 3 && !tester.ControllerReady(); ++i) tester.RunConnectionStep();
  if (!tester.ControllerReady()) std::exit(3);
  tester.ConfirmCriterion(Criterion::ValueRange);
}

}  // namespace vn
