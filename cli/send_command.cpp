// "send": with --results URI, sends the records waiting in the station's
// outbox to the line server without testing, for a station that stopped
// while the server was away. Records the server holds other content for are
// named, kept in the outbox, and make the command fail.
#include <ostream>

#include "cli/commands.h"
#include "cli/server_lines.h"
#include "results/record_store.h"
#include "results/results_target.h"
#include "results/station_settings.h"

namespace vn::cli {

namespace {

// A command run by hand may wait a little longer than a station closing.
constexpr std::chrono::milliseconds kSendLimit{60000};

// How many records wait in the outbox; -1 and why, when it cannot be read.
int WaitingIn(const std::string& outbox, std::string& problem) {
  StoreResult opened;
  const std::unique_ptr<RecordStore> store = RecordStore::Open(outbox, false, opened);
  problem = opened.message;
  return store ? store->unsentCount() : -1;
}

}  // namespace

int RunSendCommand(CommandContext& context) {
  if (!context.arguments.empty()) {
    context.err << "send: " << UnknownOptionError(context.arguments, 0, {}) << "\n";
    return kExitUsage;
  }
  const ResultsTarget target = ChooseResultsTarget(context.global.results, context.global.outbox, context.global.workdir);
  if (target.server.empty()) {
    context.err << "send: needs --results postgresql://... (the line server)\n";
    return kExitUsage;
  }
  std::string problem;
  const int before = WaitingIn(target.folder, problem);
  if (before < 0) {
    context.err << "send: no outbox to send from at " << target.folder << " (" << problem << ")\n";
    return kExitFailed;
  }
  const StationSettingsLoad station = LoadStationSettings(context.global.workdir);
  if (!station.ok) {
    context.err << "send: " << station.error << "\n";
    return kExitUsage;
  }
  const std::unique_ptr<LineSender> sender =
      StartLineSender(target.folder, target.server, {}, {station.settings.outboxRetentionDays, {}});
  const int waiting = sender->Finish(kSendLimit);
  int conflicts = 0;
  for (const SenderNotice& notice : sender->TakeNotices()) {
    conflicts += static_cast<int>(notice.conflicts.size());
    if (notice.serverAway || !notice.conflicts.empty()) PrintServerNotice(context.err, notice, target.folder);
  }
  const int sent = waiting >= 0 ? before - waiting - conflicts : 0;
  context.out << "sent: " << sent << "\n" << "waiting: " << (waiting >= 0 ? waiting : before) << "\n";
  if (conflicts > 0) context.out << "conflicting: " << conflicts << "\n";
  PrintWaitingRecords(context.err, waiting, target.folder);
  return waiting == 0 && conflicts == 0 ? kExitOk : kExitFailed;
}

}  // namespace vn::cli
