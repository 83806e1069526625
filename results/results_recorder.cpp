#include "results/results_recorder.h"

#include <cerrno>

#include "platform/paths.h"
#include "platform/sha256.h"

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
    case ENAMETOOLONG:
      return "（路径过长）";
    case ENOENT:
    case ENOTDIR:
    case EEXIST:
      return "（文件夹无法创建）";
    default:
      return "（无法写入）";
  }
}

}  // namespace

std::string RecordFailureLine(const std::string& folder, int error) {
  return "测试结果记录失败：" + folder + FailureCause(error);
}

std::string ServerNoticeLine(const SenderNotice& notice, const std::string& outbox) {
  if (!notice.serverAway) return "线体服务器已恢复连接，暂存的测试记录正在上传";
  return "线体服务器连接不上，测试记录先存在本机：" + outbox + "（" + notice.reason + "）";
}

ResultsRecorder::ResultsRecorder(std::string folder, std::string station, OperatorLog& log,
                                 RecorderEnvironment environment)
    : ResultsRecorder(ResultsTarget{std::move(folder), {}}, std::move(station), log, std::move(environment)) {}

ResultsRecorder::ResultsRecorder(ResultsTarget target, std::string station, OperatorLog& log,
                                 RecorderEnvironment environment)
    : folder_(std::move(target.folder)),
      server_(std::move(target.server)),
      station_(std::move(station)),
      log_(log),
      clock_(environment.clock ? std::move(environment.clock) : LocalClock(CurrentLocalDateTime)),
      storePageLimit_(environment.storePageLimit) {
  if (station_.empty()) station_ = environment.hostName ? environment.hostName() : HostName();
  if (server_.empty()) return;
  sender_ = StartLineSender(folder_, server_, environment.senderTiming);
  if (!sender_) log_.Append("本程序不能连接线体服务器，测试记录只存在本机：" + folder_);
}

ResultsRecorder::~ResultsRecorder() { FinishSending(kClosingSendLimit); }

int ResultsRecorder::FinishSending(std::chrono::milliseconds within) {
  if (!sender_) return 0;
  const int waiting = sender_->Finish(within);
  sender_.reset();
  return waiting;
}

void ResultsRecorder::TakeServerNotices(RecordResult& result) {
  if (!sender_) return;
  sender_->Wake();
  result.serverNotices = sender_->TakeNotices();
  for (const SenderNotice& notice : result.serverNotices) log_.Append(ServerNoticeLine(notice, folder_));
}

int ResultsRecorder::Store(const FilmRecord& record, std::string& id) {
  if (const int error = EnsureDirectoryError(folder_); error != 0) return error;
  StoreResult stored;
  if (!store_) {
    store_ = RecordStore::Open(folder_, true, stored);
    if (!store_) return stored.error;
    if (storePageLimit_ > 0) store_->LimitPages(storePageLimit_);
  }
  id = NewRecordId();
  stored = store_->Add(record, id, server_.empty() ? ServerQueue::None : ServerQueue::Unsent);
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
  TakeServerNotices(result);
  return result;
}

}  // namespace vn
