/*
 * Implements "config default FILE" and "config check FILE". The first writes a default-constructed
 * TestParameters to FILE and prints the path. The second parses FILE and prints the tested regions
 * and OK, or the parse failure. Either failure gives kExitFailed, and a malformed command line
 * gives kExitUsage.
 */
#include <ostream>

#include "cli/commands.h"
#include "config/config_file.h"
#include "config/config_summary.h"

namespace vn::cli {

namespace {

int WriteDefault(CommandContext& context, const std::string& path) {
  const ConfigWriteResult result = WriteConfigFile(path, TestParameters{});
  if (!result.ok()) {
    context.err << result.message.text << "\n";
    if (!result.systemMessage.empty()) context.err << result.systemMessage << "\n";
    return kExitFailed;
  }
  context.out << path << "\n";
  return kExitOk;
}

int Check(CommandContext& context, const std::string& path) {
  TestParameters parameters;
  const ConfigParseResult result = ParseConfigFile(path, parameters);
  if (result.ok()) {
    for (const std::string& line : DescribeTestedRegions(parameters)) context.out << line << "\n";
    context.out << "OK\n";
    return kExitOk;
  }
  // On failure the log line and message go to out, like the success lines, and only the detail
  // goes to err.
  if (!result.logLine.empty()) context.out << result.logLine << "\n";
  context.out << result.message.text << "\n";
  if (!result.detail.empty()) context.err << result.detail << "\n";
  return kExitFailed;
}

}  // namespace

int RunConfigCommand(CommandContext& context) {
  const auto& args = context.arguments;
  // Exactly two arguments are required, so "config check" without a file and "config check a b"
  // are both usage errors.
  if (args.size() != 2 || (args[0] != "default" && args[0] != "check")) {
    context.err << "usage: vn4820-cli config default FILE | config check FILE\n";
    return kExitUsage;
  }
  return args[0] == "default" ? WriteDefault(context, args[1]) : Check(context, args[1]);
}

}  // namespace vn::cli
