// Running programs from a POSIX test: started with their output in files,
// waited for, their exit code.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace vn::test {

// Starts a program (searched on PATH when it has no folder) with its standard
// output and error written to the files, "/dev/null" to drop them (one file
// for both needs append); its pid, -1 when it could not be started.
inline pid_t SpawnProgram(std::vector<std::string> args, const std::string& out, const std::string& err,
                          bool append = false) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int flags = O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), flags, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), flags, 0644);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// The program's exit code, 128 + the signal that ended it, -1 when it cannot be waited for.
inline int ExitCodeOf(pid_t pid) {
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs a program to its end with its output appended to the log; its exit code.
inline int RunProgram(std::vector<std::string> args, const std::string& log) {
  return ExitCodeOf(SpawnProgram(std::move(args), log, log, true));
}

}  // namespace vn::test
