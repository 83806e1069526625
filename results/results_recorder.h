// The record of every film: after each run, one record in the results
// folder's record store (DIR/records.sqlite), written whole or not at all,
// under an id of its own. When the folder cannot be written (full disk, no
// permission) the operator log says so for every film not recorded, and the
// test goes on.
#pragma once

#include <memory>
#include <string>

#include "engine/tester.h"
#include "platform/operator_log.h"
#include "results/append_file.h"
#include "results/film_record.h"
#include "results/host_name.h"
#include "results/local_time.h"
#include "results/record_store.h"

namespace vn {

// What the recorder takes from the system, replaceable for tests. An empty
// member stands for the system's own.
struct RecorderEnvironment {
  LocalClock clock;          // CurrentLocalDateTime
  HostNameSource hostName;   // HostName, used when the station name is empty
  AppendFileOpener opener;   // OpenAppendFile; for the verification records
  int storePageLimit = 0;    // tests: the store may not grow beyond this many pages (a full disk); 0 none
};

struct RecordResult {
  bool written = false;
  std::string storePath;
  std::string id;  // the record's id, when written
  int error = 0;   // the failure as an errno value (ENOSPC, EACCES, ENOENT, EIO)
  std::string failureLine;  // the operator log line, when not written
};

class ResultsRecorder {
 public:
  // station empty: the computer's name.
  ResultsRecorder(std::string folder, std::string station, OperatorLog& log, RecorderEnvironment environment = {});

  // Records the film the tester has just run; call it after every RunTest,
  // also when outcome.judged is false.
  RecordResult Record(const Tester& tester, const RunOutcome& outcome, const FilmDetails& details = {});

  const std::string& folder() const { return folder_; }
  RecordStore* store() { return store_.get(); }
  const std::string& station() const { return station_; }

 private:
  int Store(const FilmRecord& record, std::string& id);  // 0, or the failure as an errno value
  std::string folder_;
  std::string station_;
  OperatorLog& log_;
  LocalClock clock_;
  int storePageLimit_ = 0;
  std::unique_ptr<RecordStore> store_;  // opened at the first record, again after a failure
};

// "测试结果记录失败：" + folder + the cause in the operator's words.
std::string RecordFailureLine(const std::string& folder, int error);

}  // namespace vn
