// The program's arguments as UTF-8, whatever the system's code page. On
// Windows the arguments main() receives are in the process code page, where a
// Chinese folder name becomes "???" under a Western one; they are taken from
// the wide command line instead. Elsewhere they are argv as it stands.
#pragma once

#include <string>
#include <vector>

namespace vn {

// The arguments after the program's name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace vn
