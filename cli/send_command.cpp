// "send": with --results URI, sends the records waiting in the station's
// outbox to the line server without testing, for a station that stopped
// while the server was away.
#include <ostream>

#include "cli/commands.h"
#include "cli/server_lines.h"
#include "results/record_store.h"
#include "results/results_target.h"

namespace vn::cli {

namespace {

// A command run by hand may wait a little longer than a station closing.
constexpr std::chrono::milliseconds kSendLimit{60000};

int WaitingIn(const std::string& outbox) {
  StoreResult opened;
  const std::unique_ptr<RecordStore> store = RecordStore::Open(outbox, false, opened);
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
  const int before = WaitingIn(target.folder);
  if (before < 0) {
    context.err << "send: no outbox to send from at " << target.folder << "\n";
    return kExitFailed;
  }
  const std::unique_ptr<LineSender> sender = StartLineSender(target.folder, target.server);
  const int waiting = sender->Finish(kSendLimit);
  for (const SenderNotice& notice : sender->TakeNotices())
    if (notice.serverAway) PrintServerNotice(context.err, notice, target.folder);
  context.out << "sent: " << (waiting >= 0 ? before - waiting : 0) << "\n"
              << "waiting: " << (waiting >= 0 ? waiting : before) << "\n";
  PrintWaitingRecords(context.err, waiting, target.folder);
  return waiting == 0 ? kExitOk : kExitFailed;
}

}  // namespace vn::cli
