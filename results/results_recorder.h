// The record of every film: after each run, one record in the results
// folder's record store (DIR/records.sqlite), written whole or not at all,
// under an id of its own. When the folder cannot be written (full disk, no
// permission, a store of a newer program) the operator log says so for every
// film not recorded, and the test goes on. A store held by another process
// does not hold up the film: its record waits on a thread and is written when
// the store is free; the log says that it waits, and later that it was
// written or why not.
//
// For a line server the folder is the station's outbox: the record waits
// there until the sender thread has delivered it. The operator log says once
// when the server goes away and once when it is back, on the film's path
// (the sender thread never writes the log).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/tester.h"
#include "platform/operator_log.h"
#include "results/append_file.h"
#include "results/film_record.h"
#include "results/host_name.h"
#include "results/line_server.h"
#include "results/local_time.h"
#include "results/pending_records.h"
#include "results/record_store.h"
#include "results/results_target.h"

namespace vn {

// What the recorder takes from the system, replaceable for tests. An empty
// member stands for the system's own.
struct RecorderEnvironment {
  LocalClock clock;          // CurrentLocalDateTime
  HostNameSource hostName;   // HostName, used when the station name is empty
  AppendFileOpener opener;   // OpenAppendFile; for the verification records
  int storePageLimit = 0;    // tests: the store may not grow beyond this many pages (a full disk); 0 none
  SenderTiming senderTiming;  // the line server's sender
  int outboxRetentionDays = kDefaultOutboxRetentionDays;  // the station's; 0 keeps delivered records for ever
};

// How long a recorder that is closed goes on sending what waits for the line server.
inline constexpr std::chrono::milliseconds kClosingSendLimit{10000};
// How long a film waits for a store another process holds; then its record
// waits on a thread of its own, and the operator has the verdict at once.
inline constexpr std::chrono::milliseconds kFilmStoreWait{500};
// How long a recorder that is closed goes on writing records that wait for their store.
inline constexpr std::chrono::milliseconds kClosingWriteLimit{10000};
// How long the CLI's first film waits for the line server's first answer (a
// server that is there answers in milliseconds, yes or no).
inline constexpr std::chrono::milliseconds kFirstServerAnswerLimit{10000};

struct RecordResult {
  bool written = false;
  std::string storePath;
  std::string id;  // the record's id, when written
  int error = 0;   // the failure as an errno value (ENOSPC, EACCES, ENOENT, EBUSY, EIO)
  StoreFault fault = StoreFault::None;  // a failure of the store itself (a newer program's, held by another)
  std::string problem;      // the store's own words for the failure, for a terminal
  bool waiting = false;      // not written yet: the store is held by another process; written when it is free
  std::string failureLine;  // the operator log line, when not written (or waiting)
  std::vector<PendingOutcome> laterOutcomes;  // records that waited, written or failed since the last film
  std::vector<SenderNotice> serverNotices;  // the line server went away or came back since the last film
};

class ResultsRecorder {
 public:
  // station empty: the computer's name.
  ResultsRecorder(std::string folder, std::string station, OperatorLog& log, RecorderEnvironment environment = {});
  // A results folder, or a line server with its outbox.
  ResultsRecorder(ResultsTarget target, std::string station, OperatorLog& log, RecorderEnvironment environment = {});
  // Sends what waits for the line server for at most kClosingSendLimit.
  ~ResultsRecorder();

  // Records the film the tester has just run; call it after every RunTest,
  // also when outcome.judged is false.
  RecordResult Record(const Tester& tester, const RunOutcome& outcome, const FilmDetails& details = {});

  // Writes the records that wait for their store for at most within; what
  // became of them (those still waiting are not recorded, with StoreFault::Busy).
  std::vector<PendingOutcome> FinishWriting(std::chrono::milliseconds within);

  // With a line server: waits, at most within, for the server's first answer
  // (the sender tries at once), so that the next Record tells why the server
  // cannot be used. The CLI waits before its first film's record; the window
  // does not wait and tells it with the film after the answer.
  void AwaitFirstServerAnswer(std::chrono::milliseconds within);

  // Sends what waits for the line server for at most within, then stops
  // sending; how many records still wait in the outbox (0 without a server,
  // -1 when the outbox cannot be read).
  int FinishSending(std::chrono::milliseconds within);

  const std::string& folder() const { return folder_; }
  const std::string& server() const { return server_; }
  RecordStore* store() { return store_.get(); }
  const std::string& station() const { return station_; }

 private:
  StoreResult Store(const FilmRecord& record, const std::string& id);
  void Defer(const FilmRecord& record, RecordResult& result);
  void LogOutcome(const PendingOutcome& outcome);
  void TakePendingOutcomes(RecordResult& result);
  void TakeServerNotices(RecordResult& result);
  ServerQueue queue() const { return server_.empty() ? ServerQueue::None : ServerQueue::Unsent; }
  std::string folder_;
  std::string server_;
  std::string station_;
  OperatorLog& log_;
  LocalClock clock_;
  int storePageLimit_ = 0;
  std::unique_ptr<RecordStore> store_;  // opened at the first record, again after a failure
  std::unique_ptr<PendingRecords> pending_;  // once a store was found held
  std::unique_ptr<LineSender> sender_;  // with a line server
};

// The operator log's line for a film whose record waits for its store.
std::string RecordWaitingLine(const std::string& folder);

// "测试结果记录失败：" + folder + the cause in the operator's words.
std::string RecordFailureLine(const std::string& folder, const StoreResult& failure);

// "id1, id2".
std::string JoinedIds(const std::vector<std::string>& ids);

// The operator log's line for a change of the line server's reachability,
// or for records it holds other content for.
std::string ServerNoticeLine(const SenderNotice& notice, const std::string& outbox);

}  // namespace vn
