// The computer's host name as the system reports it (its case kept, on
// Windows the DNS host name rather than the upper-case NetBIOS name): the
// default station name of a record.
#pragma once

#include <functional>
#include <string>

namespace vn {

using HostNameSource = std::function<std::string()>;

// "unknown" when the system does not say.
std::string HostName();

}  // namespace vn
