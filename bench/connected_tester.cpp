#include "bench/connected_tester.h"

#include <cstdlib>

#include "engine/tester.h"

namespace vn {

void ConnectAndConfirm(Tester& tester) {
  tester.Initialise();
  tester.OnFirstShow();
  if (tester.DiscoveryTick() == TimerRequest::None) std::exit(3);
  for (int i = 0; i < 3 && tester.connection().controllerReady != 1; ++i) tester.ConnectionTick();
  if (tester.connection().controllerReady != 1) std::exit(3);
  tester.ConfirmCriterion(0);
}

}  // namespace vn
