/*
 * Records each film through ResultsRecorder and words its outcomes for the operator log. Record
 * builds a stamped FilmRecord and tries the folder's store directly. When another process holds
 * the store, that record goes to a PendingRecords writer, and so does every later record while any
 * still wait; other failures are logged at once. Each Record call then collects what the pending
 * writer and the line sender have reported since the last call and logs it on the film's path.
 */
#include "results/results_recorder.h"

#include <cerrno>

#include "platform/paths.h"
#include "platform/sha256.h"
#include "results/server_refusal.h"

namespace vn {

namespace {

// The writer of records that wait: one try waits this long for the store, then rests.
constexpr std::chrono::milliseconds kPendingStoreWait{1000};
constexpr std::chrono::milliseconds kPendingPause{200};

// The config file's digest goes into the record stamp; no path, or a file that cannot be hashed,
// gives an empty digest rather than failing the record.
std::string ConfigDigest(const std::string& path) {
  if (path.empty()) return {};
  return FileSha256Hex(path).value_or(std::string());
}

// A store-level fault takes precedence over errno. Only with StoreFault::None is the error value
// mapped, and unmapped values get the generic cause.
const char* FailureCause(const StoreResult& failure) {
  switch (failure.fault) {
    case StoreFault::NewerVersion: return "（记录库来自更新版本的程序，本程序不改动它）";
    case StoreFault::Busy: return "（记录库被其他程序占用）";
    case StoreFault::None: break;
  }
  switch (failure.error) {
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

std::string JoinedIds(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += (text.empty() ? "" : ", ") + id;
  return text;
}

std::string RecordFailureLine(const std::string& folder, const StoreResult& failure) {
  return "测试结果记录失败：" + folder + FailureCause(failure);
}

std::string RecordWaitingLine(const std::string& folder) {
  return "测试结果暂未写入：" + folder + "（记录库被其他程序占用），空出后自动补写";
}

std::string ServerNoticeLine(const SenderNotice& notice, const std::string& outbox) {
  // Conflicting records are reported ahead of any change in reachability, even when the notice
  // also marks the server as away.
  if (!notice.conflicts.empty())
    return "线体服务器上同一编号的记录内容不同（可能已损坏或被改动），本机记录保留在 " + outbox + "：" +
           JoinedIds(notice.conflicts);
  if (!notice.serverAway) return "线体服务器已恢复连接，暂存的测试记录正在上传";
  const std::string kept = "，测试记录先存在本机：" + outbox + "（" + notice.reason + "）";
  // The raw reason always goes into the suffix; ReadServerRefusal only picks the lead wording, and
  // NotAnswering falls through to the generic cannot-connect line.
  switch (ReadServerRefusal(notice.reason)) {
    case ServerRefusal::WrongPassword: return "线体服务器拒绝连接：密码错误" + kept;
    case ServerRefusal::UnknownName: return "线体服务器上没有这个数据库或用户" + kept;
    case ServerRefusal::NotAnswering: break;
  }
  return "线体服务器连接不上" + kept;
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
  // An empty station name is replaced by the environment's host name source when one is set,
  // otherwise by HostName.
  if (station_.empty()) station_ = environment.hostName ? environment.hostName() : HostName();
  if (server_.empty()) return;
  // Without a server no sender is started. A sender that cannot start is logged once here, and
  // records stay in the folder.
  sender_ = StartLineSender(folder_, server_, environment.senderTiming, {environment.outboxRetentionDays, clock_});
  if (!sender_) log_.Append("本程序不能连接线体服务器，测试记录只存在本机：" + folder_);
}

void ResultsRecorder::AwaitFirstServerAnswer(std::chrono::milliseconds within) {
  if (sender_) sender_->AwaitFirstAnswer(within);
}

// Writing finishes before sending, so records the pending writer still adds, which carry the same
// queue mark, are in the outbox before the sender's last run.
ResultsRecorder::~ResultsRecorder() {
  FinishWriting(kClosingWriteLimit);
  FinishSending(kClosingSendLimit);
}

int ResultsRecorder::FinishSending(std::chrono::milliseconds within) {
  if (!sender_) return 0;
  // Finish waits at most within and returns the count still waiting. The sender is then dropped,
  // so a later call returns 0.
  const int waiting = sender_->Finish(within);
  sender_.reset();
  return waiting;
}

std::vector<PendingOutcome> ResultsRecorder::FinishWriting(std::chrono::milliseconds within) {
  if (!pending_) return {};
  const std::vector<std::string> left = pending_->Finish(within);
  std::vector<PendingOutcome> outcomes = pending_->TakeOutcomes();
  pending_.reset();
  // Records the pending writer could not write in time become Busy failures with EBUSY, so the
  // caller still gets an outcome for each of them.
  for (const std::string& id : left)
    outcomes.push_back({id, {false, EBUSY, "the record store was still held by another program", StoreFault::Busy}});
  for (const PendingOutcome& outcome : outcomes) LogOutcome(outcome);
  return outcomes;
}

void ResultsRecorder::TakeServerNotices(RecordResult& result) {
  if (!sender_) return;
  sender_->Wake();
  result.serverNotices = sender_->TakeNotices();
  for (const SenderNotice& notice : result.serverNotices) log_.Append(ServerNoticeLine(notice, folder_));
}

void ResultsRecorder::LogOutcome(const PendingOutcome& outcome) {
  if (outcome.result.ok)
    log_.Append("测试记录已补写：" + folder_ + "（编号 " + outcome.id + "）");
  else
    log_.Append(RecordFailureLine(folder_, outcome.result) + "（编号 " + outcome.id + "）");
}

void ResultsRecorder::TakePendingOutcomes(RecordResult& result) {
  if (!pending_) return;
  result.laterOutcomes = pending_->TakeOutcomes();
  for (const PendingOutcome& outcome : result.laterOutcomes) LogOutcome(outcome);
}

StoreResult ResultsRecorder::Store(const FilmRecord& record, const std::string& id) {
  if (const int error = EnsureDirectoryError(folder_); error != 0)
    return {false, error, folder_ + ": the folder cannot be made"};
  StoreResult stored;
  if (!store_) {
    // The store is opened lazily with the short kFilmStoreWait, so a held store delays a film by
    // at most that wait. The page limit is applied on each fresh open, because a reset store is a
    // new object.
    store_ = RecordStore::Open(folder_, true, stored, kFilmStoreWait);
    if (!store_) return stored;
    if (storePageLimit_ > 0) store_->LimitPages(storePageLimit_);
  }
  stored = store_->Add(record, id, queue());
  if (!stored.ok) store_.reset();  // opened afresh for the next film
  return stored;
}

void ResultsRecorder::Defer(const FilmRecord& record, RecordResult& result) {
  if (!pending_) pending_ = std::make_unique<PendingRecords>(folder_, queue(), kPendingStoreWait, kPendingPause);
  pending_->Add(record, result.id);
  result.waiting = true;
  result.failureLine = RecordWaitingLine(folder_);
  log_.Append(result.failureLine);
}

RecordResult ResultsRecorder::Record(const Tester& tester, const RunOutcome& outcome, const FilmDetails& details) {
  const RecordStamp stamp{clock_(), station_, ConfigDigest(tester.state().configFilePath)};
  const FilmRecord record = BuildFilmRecord(tester, outcome, details, stamp);
  RecordResult result;
  result.storePath = RecordStorePath(folder_);
  result.id = NewRecordId();
  // Behind records that wait, a film waits too: the records keep their order.
  const StoreResult stored = pending_ && !pending_->empty() ? StoreResult{false, EBUSY, {}, StoreFault::Busy}
                                                             : Store(record, result.id);
  result.written = stored.ok;
  if (stored.fault == StoreFault::Busy) {
    // Only a Busy fault defers the record. Any other failure is final for this film: its id is
    // cleared, and an error value of 0 becomes EIO.
    Defer(record, result);
  } else if (!result.written) {
    result.id.clear();
    result.error = stored.error != 0 ? stored.error : EIO;
    result.fault = stored.fault;
    result.problem = stored.message;
    result.failureLine = RecordFailureLine(folder_, stored);
    log_.Append(result.failureLine);
  }
  TakePendingOutcomes(result);
  TakeServerNotices(result);
  return result;
}

}  // namespace vn
