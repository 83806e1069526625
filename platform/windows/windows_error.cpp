/*
 * Turns a Windows error code into its system text in UTF-8, or into "error N" when the system has
 * none.
 */
#include "platform/windows/windows_error.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace vn {

std::string WindowsErrorText(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
  // buffer, which LocalFree must release.
  const DWORD length = FormatMessageW(flags, nullptr, static_cast<DWORD>(code), 0,
                                      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer != nullptr ? buffer : L"", length);
  if (buffer != nullptr) LocalFree(buffer);
  // The system's texts end in a line break (and often a full stop before it).
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  // A failed lookup gives length 0, so the code itself is shown, as in "error 5".
  if (text.empty()) return "error " + std::to_string(code);
  return Utf8FromWide(text);
}

std::string LastWindowsErrorText() { return WindowsErrorText(GetLastError()); }

}  // namespace vn
