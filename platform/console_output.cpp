#include "platform/console_output.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace vn {

#if defined(_WIN32)

namespace {

bool IsConsole(DWORD stream) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

}  // namespace

// Switches the console output code page to UTF-8 only when stdout or stderr is a console.
ConsoleUtf8Output::ConsoleUtf8Output() {
  if (!IsConsole(STD_OUTPUT_HANDLE) && !IsConsole(STD_ERROR_HANDLE)) return;
  const UINT current = GetConsoleOutputCP();
  // When the page is already UTF-8 or the switch is refused, previousCodePage_ stays 0 and the
  // destructor restores nothing.
  if (current == CP_UTF8 || SetConsoleOutputCP(CP_UTF8) == 0) return;
  previousCodePage_ = current;
}

ConsoleUtf8Output::~ConsoleUtf8Output() {
  if (previousCodePage_ != 0) SetConsoleOutputCP(previousCodePage_);
}

#else

ConsoleUtf8Output::ConsoleUtf8Output() = default;
ConsoleUtf8Output::~ConsoleUtf8Output() = default;

#endif

}  // namespace vn
