// Why a line server cannot be used, read from the client library's message:
// a station whose password is wrong, or that names a database or user the
// server does not have, waits in vain; it is told so, not "does not answer".
#pragma once

#include <string>

namespace vn {

enum class ServerRefusal {
  NotAnswering,   // nothing listens, the network is away, the server is slow
  WrongPassword,  // the server refuses the password, or none was given
  UnknownName,    // no such database or user on the server
};

ServerRefusal ReadServerRefusal(const std::string& reason);

}  // namespace vn
