/*
 * Turns line-server events into operator messages on the error stream. PrintServerNotice reports a
 * conflict, the server going away, or its return; PrintWaitingRecords reports records left in the
 * outbox when a command ends.
 */
#include "cli/server_lines.h"

#include <ostream>

#include "results/results_recorder.h"
#include "results/server_refusal.h"

namespace vn::cli {

namespace {

// ReadServerRefusal classifies the reason text; NotAnswering, and any value outside the switch,
// gives the generic "does not answer" text.
std::string AwayText(const std::string& reason) {
  switch (ReadServerRefusal(reason)) {
    case ServerRefusal::WrongPassword: return "the line server refuses the password (密码错误)";
    case ServerRefusal::UnknownName: return "the line server has no such database or user";
    case ServerRefusal::NotAnswering: break;
  }
  return "the line server does not answer";
}

}  // namespace

void PrintServerNotice(std::ostream& err, const SenderNotice& notice, const std::string& outbox) {
  // Conflicts take precedence over serverAway, and a notice with neither is read as the server
  // answering again.
  if (!notice.conflicts.empty())
    err << "vn4820-cli: the line server holds other content under the ids " << JoinedIds(notice.conflicts)
        << " (a damaged or altered row); the station's records stay in " << outbox << "\n";
  else if (notice.serverAway)
    err << "vn4820-cli: " << AwayText(notice.reason) << " (" << notice.reason << "); records wait in " << outbox
        << " and are sent when it is back\n";
  else
    err << "vn4820-cli: the line server answers again; sending the records that waited\n";
}

void PrintWaitingRecords(std::ostream& err, int waiting, const std::string& outbox) {
  // A negative count means the outbox could not be read; zero prints nothing at all.
  if (waiting < 0)
    err << "vn4820-cli: the outbox " << outbox << " cannot be read; its records may not have reached the line server\n";
  else if (waiting > 0)
    err << "vn4820-cli: " << waiting << (waiting == 1 ? " record waits" : " records wait") << " in " << outbox
        << " for the line server; they are sent at the next start, or now with: vn4820-cli --results URI send\n";
}

}  // namespace vn::cli
