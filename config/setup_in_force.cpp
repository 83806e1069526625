/*
 * Builds the result panel's waiting text from the main-window state. It uses the criterion's log
 * line, then either guidance when the criterion is not ready or the names of the configuration and
 * sample in force.
 */
#include "config/setup_in_force.h"

#include "config/configurate_logic.h"

namespace vn {

namespace {

// The last part of a path written with either separator.
std::string FileNameOf(const std::string& path) {
  // Either separator counts, so "a/b\\c.txt" gives "c.txt". A path with no separator is returned
  // whole, and a trailing separator gives an empty name.
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string ConfigurationName(const std::string& path) { return path.empty() ? "默认配置" : FileNameOf(path); }

}  // namespace

std::string SetupInForceText(const MainWindowState& state) {
  const std::string basis = CriterionLogLine(state.criterion);
  // When not ready under the value range, the basis is dropped and the text only asks for a
  // configuration.
  if (!state.criterionReady)
    return state.criterion == Criterion::SampleDeviation ? basis + "；" + kChooseSampleAgainLine
                                                          : std::string(kLoadConfigurationLine);
  std::string text = basis + "；配置 " + ConfigurationName(state.configFilePath);
  if (state.criterion == Criterion::SampleDeviation)
    text += "；样本 " + FileNameOf(state.sampleInForce.path) + "，偏差 " + state.sampleInForce.deviation;
  return text;
}

}  // namespace vn
