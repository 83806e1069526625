// The start of a station's program, GUI or CLI: the tester prepares its
// folders and counters, and a station without an additional-parameters file
// gets a working one (the capacity of the sample list among it).
#pragma once

#include "engine/tester.h"

namespace vn {

void StartStation(Tester& tester);

}  // namespace vn
