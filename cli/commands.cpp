/*
 * Maps a command name to its run function through a fixed table searched in order. FindCommand
 * returns a pointer into that static table, which lives for the whole program, or nullptr when no
 * name matches exactly.
 */
#include "cli/commands.h"

namespace vn::cli {

namespace {

const Command kCommands[] = {
    {"info", RunInfo},
    {"test", RunTestCommand},
    {"config", RunConfigCommand},
    {"sample", RunSampleCommand},
    {"xcfg", RunXcfgCommand},
    {"burn", RunBurnCommand},
    {"report", RunReportCommand},
    {"repeat", RunRepeatCommand},
    {"verify", RunVerifyCommand},
    {"doctor", RunDoctorCommand},
    {"send", RunSendCommand},
};

}  // namespace

const Command* FindCommand(const std::string& name) {
  for (const Command& command : kCommands)
    if (name == command.name) return &command;
  return nullptr;
}

}  // namespace vn::cli
