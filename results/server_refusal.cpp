#include "results/server_refusal.h"

namespace vn {

namespace {

bool Holds(const std::string& text, const char* piece) { return text.find(piece) != std::string::npos; }

}  // namespace

ServerRefusal ReadServerRefusal(const std::string& reason) {
  if (Holds(reason, "password authentication failed") || Holds(reason, "no password supplied") ||
      Holds(reason, "password is required"))
    return ServerRefusal::WrongPassword;
  if (Holds(reason, "does not exist")) return ServerRefusal::UnknownName;
  return ServerRefusal::NotAnswering;
}

}  // namespace vn
