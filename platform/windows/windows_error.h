// What Windows said about a failed call: the system's own message for an
// error code (GetLastError), in the system's language, as UTF-8 for the log.
#pragma once

#include <string>

namespace vn {

// "The system cannot find the path specified." and so on; "error N" when the
// system has no text for the code.
std::string WindowsErrorText(unsigned long code);

// The text of GetLastError(), read at once after the failed call.
std::string LastWindowsErrorText();

}  // namespace vn
