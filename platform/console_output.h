// Chinese text on a Windows console. The program writes UTF-8; a console
// shows bytes in its output code page, so while the program runs that code
// page is UTF-8 (and the one it had is given back at the end). Output to a
// pipe or a file is untouched, and nothing changes on other systems.
#pragma once

namespace vn {

class ConsoleUtf8Output {
 public:
  ConsoleUtf8Output();
  ~ConsoleUtf8Output();
  ConsoleUtf8Output(const ConsoleUtf8Output&) = delete;
  ConsoleUtf8Output& operator=(const ConsoleUtf8Output&) = delete;

 private:
  unsigned previousCodePage_ = 0;  // 0: the console's code page was not changed
};

}  // namespace vn
