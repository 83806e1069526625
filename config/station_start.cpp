/*
 * Initialises the tester, then creates a missing additional-parameters file in its app directory.
 */
#include "config/station_start.h"

#include "config/additional_parameters_defaults.h"

namespace vn {

void StartStation(Tester& tester) {
  tester.Initialise();
  CreateAdditionalParametersIfMissing(tester.state().appDirectory);
}

}  // namespace vn
