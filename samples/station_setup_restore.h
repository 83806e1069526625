// Taking back, when the station starts, the setup it had when it stopped:
// the configuration text file named in "Config/AdditionalPara1.ini"
// (`BasicParametersFullDirectory`) under the judgement basis kept there
// (`Criterion`) and, under sample deviation, the sample in use with the
// deviation rule it was put into use with. Both are checked as an import
// checks them; only a setup that passes is in force and makes the station
// ready, so Start waits only for the board.
#pragma once

#include "engine/tester.h"

namespace vn {

enum class RestoredSetup {
  NothingNamed,          // a new station: no configuration file named, nothing is said
  ConfigurationRefused,  // named but missing or refused: "请载入测试配置"
  ValueRange,            // ready: the configuration under the value range
  SampleRefused,         // the configuration is in force, the sample is not: "请重新选择样本"
  SampleDeviation,       // ready: the configuration and the sample
};

// The log says what is in force ("已载入配置 F；样本 S，偏差 D") or what
// failed and what to do. Nothing of a refused part is put in force.
RestoredSetup RestoreStationSetup(Tester& tester);

}  // namespace vn
