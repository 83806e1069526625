#include "results/results_recorder.h"

#include <cerrno>

#include "platform/paths.h"
#include "results/sha256.h"

namespace vn {

namespace {

std::string ConfigDigest(const std::string& path) {
  if (path.empty()) return {};
  return FileSha256Hex(path).value_or(std::string());
}

const char* FailureCause(int error) {
  switch (error) {
    case ENOSPC:
#if defined(EDQUOT)
    case EDQUOT:
#endif
      return "（磁盘已满）";
    case EACCES:
    case EPERM:
    case EROFS:
      return "（没有写入权限）";
    case ENOENT:
    case ENOTDIR:
      return "（文件夹无法创建）";
    default:
      return "（无法写入）";
  }
}

}  // namespace

std::string RecordFailureLine(const std::string& folder, int error) {
  return "测试结果记录失败：" + folder + FailureCause(error);
}

ResultsRecorder::ResultsRecorder(std::string folder, std::string station, OperatorLog& log,
                                 RecorderEnvironment environment)
    : folder_(std::move(folder)),
      station_(std::move(station)),
      log_(log),
      clock_(environment.clock ? std::move(environment.clock) : LocalClock(CurrentLocalDateTime)),
      storePageLimit_(environment.storePageLimit) {
  if (station_.empty()) station_ = environment.hostName ? environment.hostName() : HostName();
}

int ResultsRecorder::Store(const FilmRecord& record, std::string& id) {
  if (!EnsureDirectory(folder_)) return ENOENT;
  StoreResult stored;
  if (!store_) {
    store_ = RecordStore::Open(folder_, true, stored);
    if (!store_) return stored.error;
    if (storePageLimit_ > 0) store_->LimitPages(storePageLimit_);
  }
  id = NewRecordId();
  stored = store_->Add(record, id);
  if (stored.ok) return 0;
  store_.reset();  // opened afresh for the next film
  return stored.error;
}

RecordResult ResultsRecorder::Record(const Tester& tester, const RunOutcome& outcome, const FilmDetails& details) {
  const RecordStamp stamp{clock_(), station_, ConfigDigest(tester.state().configFilePath)};
  const FilmRecord record = BuildFilmRecord(tester, outcome, details, stamp);
  RecordResult result;
  result.storePath = RecordStorePath(folder_);
  result.error = Store(record, result.id);
  result.written = result.error == 0;
  if (!result.written) {
    result.failureLine = RecordFailureLine(folder_, result.error);
    log_.Append(result.failureLine);
  }
  return result;
}

}  // namespace vn
