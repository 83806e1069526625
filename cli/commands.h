// The table of vn4820-cli commands.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/options.h"

namespace vn::cli {

// Holds only references: the options, arguments and streams must outlive the context, as the
// locals of Run and Main do while the command runs.
struct CommandContext {
  const GlobalOptions& global;
  const std::vector<std::string>& arguments;
  std::ostream& out;
  std::ostream& err;
};

// name is compared exactly with the typed command. What run returns becomes the process exit code
// through Run and Main.
struct Command {
  const char* name;
  int (*run)(CommandContext& context);
};

// Returns nullptr for an unknown name; Run then prints the name with the usage text.
const Command* FindCommand(const std::string& name);

int RunInfo(CommandContext& context);
int RunTestCommand(CommandContext& context);
int RunConfigCommand(CommandContext& context);
int RunXcfgCommand(CommandContext& context);
int RunBurnCommand(CommandContext& context);
int RunSampleCommand(CommandContext& context);
int RunReportCommand(CommandContext& context);
int RunRepeatCommand(CommandContext& context);
int RunVerifyCommand(CommandContext& context);
int RunDoctorCommand(CommandContext& context);
int RunSendCommand(CommandContext& context);

}  // namespace vn::cli
