#include "results/host_name.h"

#include <iterator>

#if defined(_WIN32)
#include <windows.h>

#include "platform/windows/wide_text.h"
#else
#include <unistd.h>
#endif

namespace vn {

std::string HostName() {
#if defined(_WIN32)
  // The DNS host name keeps the case it was given, as gethostname does
  // elsewhere; the NetBIOS computer name would be upper case.
  wchar_t name[256] = {};
  DWORD size = static_cast<DWORD>(std::size(name));
  if (GetComputerNameExW(ComputerNameDnsHostname, name, &size) == 0 || size == 0) return "unknown";
  return Utf8FromWide(std::wstring_view(name, size));
#else
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "unknown";
  return name;
#endif
}

}  // namespace vn
