/*
 * Loads a --config file into the tester's state for the commands that drive a board; on success
 * the path is remembered in configFilePath.
 */
#include "cli/config_option.h"

#include <ostream>

#include "config/config_file.h"

namespace vn::cli {

bool LoadConfiguration(Session& session, const std::string& path) {
  MainWindowState& state = session.tester().state();
  const ConfigParseResult result = ParseConfigFile(path, state.testParameters);
  if (result.ok()) {
    state.configFilePath = path;
    return true;
  }
  // Any failure clears criterionReady. The error line is recorded except on OpenFailed, and the
  // messages go to the session's err stream.
  state.criterionReady = false;
  if (result.status != ConfigParseStatus::OpenFailed) state.configErrorLine = result.errorLine;
  if (!result.logLine.empty()) session.err() << result.logLine << "\n";
  session.err() << result.message.text << "\n";
  if (!result.detail.empty()) session.err() << result.detail << "\n";
  return false;
}

}  // namespace vn::cli
