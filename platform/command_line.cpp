/*
 * Returns the arguments after the program name as UTF-8: on Windows from the wide command line,
 * converted one by one, falling back to argv if splitting fails; elsewhere argv unchanged.
 */
#include "platform/command_line.h"

#if defined(_WIN32)
#include <windows.h>
#include <shellapi.h>

#include "platform/windows/wide_text.h"
#endif

namespace vn {

#if defined(_WIN32)

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

#else

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

#endif

}  // namespace vn
