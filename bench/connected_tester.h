// A tester as a station has it before its first film: initialised, the
// board found and connected, the configuration in force confirmed with the
// value-range criterion. Ends the benchmark (exit code 3) when the board
// does not answer, as no figure could be taken.
#pragma once

namespace vn {

class Tester;

void ConnectAndConfirm(Tester& tester);

}  // namespace vn
