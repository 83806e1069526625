// The record of every film: after each run, one record in the results
// folder's record store (DIR/records.sqlite), written whole or not at all,
// under an id of its own. When the folder cannot be written (full disk, no
// permission) the operator log says so for every film not recorded, and the
// test goes on.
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
};

// How long a recorder that is closed goes on sending what waits for the line server.
inline constexpr std::chrono::milliseconds kClosingSendLimit{10000};

struct RecordResult {
  bool written = false;
  std::string storePath;
  std::string id;  // the record's id, when written
  int error = 0;   // the failure as an errno value (ENOSPC, EACCES, ENOENT, EIO)
  std::string failureLine;  // the operator log line, when not written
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

  // Sends what waits for the line server for at most within, then stops
  // sending; how many records still wait in the outbox (0 without a server,
  // -1 when the outbox cannot be read).
  int FinishSending(std::chrono::milliseconds within);

  const std::string& folder() const { return folder_; }
  const std::string& server() const { return server_; }
  RecordStore* store() { return store_.get(); }
  const std::string& station() const { return station_; }

 private:
  int Store(const FilmRecord& record, std::string& id);  // 0, or the failure as an errno value
  void TakeServerNotices(RecordResult& result);
  std::string folder_;
  std::string server_;
  std::string station_;
  OperatorLog& log_;
  LocalClock clock_;
  int storePageLimit_ = 0;
  std::unique_ptr<RecordStore> store_;  // opened at the first record, again after a failure
  std::unique_ptr<LineSender> sender_;  // with a line server
};

// "测试结果记录失败：" + folder + the cause in the operator's words.
std::string RecordFailureLine(const std::string& folder, int error);

// The operator log's line for a change of the line server's reachability.
std::string ServerNoticeLine(const SenderNotice& notice, const std::string& outbox);

}  // namespace vn
