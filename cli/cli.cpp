/*
 * Runs one command line from start to end. Run parses the arguments and answers help with the
 * usage text. A parse error or an unknown command becomes a message, the usage text and
 * kExitUsage. Otherwise Run fills in the station folder when --workdir was not given, prints that
 * folder's station file warnings to err, and hands a CommandContext to the command's run function,
 * returning its code. Main wraps Run so that an exception leaves as one failure line and
 * kExitCannotGoOn.
 */
#include "cli/cli.h"

#include <iostream>

#include "cli/commands.h"
#include "cli/options.h"
#include "platform/command_line.h"
#include "platform/console_output.h"
#include "platform/fatal_failure.h"
#include "platform/station_folder.h"
#include "results/station_file_warnings.h"

namespace vn::cli {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  // Checked before the error, so help is printed even when the global options also hold a problem.
  if (parsed.command == "help") {
    out << UsageText();
    return kExitOk;
  }
  if (!parsed.error.empty()) {
    err << "vn4820-cli: " << parsed.error << "\n" << UsageText();
    return kExitUsage;
  }
  const Command* command = FindCommand(parsed.command);
  if (command == nullptr) {
    err << "vn4820-cli: unknown command '" << parsed.command << "'\n" << UsageText();
    return kExitUsage;
  }
  GlobalOptions global = parsed.global;
  if (global.workdir.empty()) global.workdir = DefaultStationFolder();
  for (const std::string& warning : StationFileWarnings(global.workdir)) err << warning << "\n";
  CommandContext context{global, parsed.arguments, out, err};
  return command->run(context);
}

int Main(int argc, char** argv) {
  EndUncaughtFailuresWithALine("vn4820-cli");
  const ConsoleUtf8Output console;
  try {
    return Run(CommandLineArguments(argc, argv), std::cout, std::cerr);
  } catch (...) {  // out of memory or threads: the objects on the way out close the board and the store
    // Output already written to stdout is flushed first, so it comes out before the failure line
    // on stderr.
    std::cout.flush();
    std::cerr << FatalFailureLine("vn4820-cli", std::current_exception());
    return kExitCannotGoOn;
  }
}

}  // namespace vn::cli
