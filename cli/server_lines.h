// What the terminal says about the line server: its going away and coming
// back, and the records still waiting when a command ends.
#pragma once

#include <iosfwd>
#include <string>

#include "results/line_server.h"

namespace vn::cli {

void PrintServerNotice(std::ostream& err, const SenderNotice& notice, const std::string& outbox);

// "N records wait in OUTBOX for the line server ...", or that the outbox cannot be read; nothing when none waits.
void PrintWaitingRecords(std::ostream& err, int waiting, const std::string& outbox);

}  // namespace vn::cli
