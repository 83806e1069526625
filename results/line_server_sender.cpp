// The sender thread: takes the outbox's oldest unsent records, sends them to
// the server in one transaction and, once the server has committed them,
// notes them as sent in the outbox. A crash between the two only sends the
// batch again, which the server ignores (each record's id is its key). After
// a failure it waits before the next try, doubling the pause up to a limit,
// and tells the station once that the server is away and once that it is
// back. It never touches a film's path: a station records into the outbox
// whatever the server does. A record the server holds other content for is
// no delivery: it stays in the outbox, and the station is told its id.
// Delivered records leave the outbox after the station's retention.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/paths.h"
#include "results/line_server.h"
#include "results/line_server_store.h"

namespace vn {

namespace {

enum class Round { NothingWaits, Sent, Failed };

int DayNumber(std::chrono::year_month_day day) {
  return static_cast<int>(day.year()) * 10000 + static_cast<int>(static_cast<unsigned>(day.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(day.day()));
}

// YYYYMMDD of the day and of the day the given number of days before it.
int DayOf(const LocalDateTime& time, int daysBefore = 0) {
  using namespace std::chrono;
  const year_month_day today{year{time.year}, month{static_cast<unsigned>(time.month)},
                             day{static_cast<unsigned>(time.day)}};
  return DayNumber(year_month_day{sys_days{today} - days{daysBefore}});
}

class ThreadedLineSender : public LineSender {
 public:
  ThreadedLineSender(std::string outbox, std::string uri, const SenderTiming& timing, OutboxKeeping keeping)
      : outbox_(std::move(outbox)),
        uri_(std::move(uri)),
        timing_(timing),
        retentionDays_(keeping.retentionDays),
        clock_(keeping.clock ? std::move(keeping.clock) : LocalClock(CurrentLocalDateTime)),
        thread_([this] { Loop(); }) {}

  ~ThreadedLineSender() override { Stop(); }

  void Wake() override {
    std::lock_guard lock(mutex_);
    woken_ = true;
    changed_.notify_all();
  }

  void AwaitFirstAnswer(std::chrono::milliseconds within) override {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, within, [&] { return answered_ || stop_; });
  }

  std::vector<SenderNotice> TakeNotices() override {
    std::lock_guard lock(mutex_);
    return std::exchange(notices_, {});
  }

  int Finish(std::chrono::milliseconds within) override {
    {
      std::unique_lock lock(mutex_);
      finishing_ = true;
      const int emptiedBefore = emptied_;
      const int failuresBefore = failures_;
      changed_.notify_all();
      changed_.wait_for(lock, within, [&] { return emptied_ > emptiedBefore || failures_ > failuresBefore; });
    }
    Stop();
    StoreResult opened;
    const std::unique_ptr<RecordStore> outbox = RecordStore::Open(outbox_, false, opened);
    return outbox ? outbox->unsentCount() : -1;
  }

 private:
  void Stop() {
    stop_ = true;
    {
      std::lock_guard lock(mutex_);
      changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
  }

  void Loop() {
    std::chrono::milliseconds pause = timing_.firstRetry;
    while (!stop_) {
      const Round round = SendRound();
      std::unique_lock lock(mutex_);
      if (round == Round::Failed) {
        ++failures_;
        changed_.notify_all();
        // A film recorded meanwhile does not hasten the next try; finishing does.
        changed_.wait_for(lock, pause, [&] { return stop_ || finishing_; });
        pause = std::min(pause * 2, timing_.longestRetry);
        continue;
      }
      pause = timing_.firstRetry;
      if (round == Round::Sent) continue;
      ++emptied_;
      changed_.notify_all();
      changed_.wait_for(lock, timing_.look, [&] { return stop_ || woken_ || finishing_; });
      woken_ = false;
    }
  }

  Round SendRound() {
    if (!outboxStore_ && !OpenOutbox()) return Round::Failed;
    std::vector<StoredFilm> films;
    if (!outboxStore_->TakeUnsent(timing_.batch, films).ok) {
      outboxStore_.reset();
      return Round::Failed;
    }
    if (films.empty()) return answered_ ? Round::NothingWaits : Contact();
    std::string error;
    std::vector<std::string> conflicts;
    if (!server_) server_ = ServerStore::Open(uri_, timing_.answer, &stop_, error);
    if (!server_ || !server_->Send(films, conflicts, error)) {
      server_.reset();
      Tell({true, error});
      Answered();
      return Round::Failed;
    }
    Tell({false, {}});
    if (!conflicts.empty()) TellConflicts(conflicts);
    Answered();
    std::vector<std::string> delivered;
    for (const StoredFilm& film : films)
      if (std::find(conflicts.begin(), conflicts.end(), film.id) == conflicts.end()) delivered.push_back(film.id);
    // Not noted as sent: the next round sends them again, and the server keeps its copy.
    const LocalDateTime now = clock_();
    if (!outboxStore_->MarkSent(delivered, DayOf(now), conflicts).ok) outboxStore_.reset();
    else Trim(now);
    return Round::Sent;
  }

  // The first round reaches for the server even with nothing to send, so
  // that the station hears at once why it cannot be used.
  Round Contact() {
    std::string error;
    server_ = ServerStore::Open(uri_, timing_.answer, &stop_, error);
    if (!server_) {
      Tell({true, error});
      Answered();
      return Round::Failed;
    }
    Tell({false, {}});
    Answered();
    return Round::NothingWaits;
  }

  void Answered() {
    std::lock_guard lock(mutex_);
    answered_ = true;
    changed_.notify_all();
  }

  // A failed trim is tried again after the next delivery.
  void Trim(const LocalDateTime& now) {
    if (retentionDays_ > 0) outboxStore_->TrimDelivered(DayOf(now, retentionDays_), retentionDays_);
  }

  void TellConflicts(const std::vector<std::string>& ids) {
    std::lock_guard lock(mutex_);
    SenderNotice notice;
    notice.serverAway = serverAway_;
    notice.conflicts = ids;
    notices_.push_back(std::move(notice));
  }

  bool OpenOutbox() {
    StoreResult opened;
    if (EnsureDirectory(outbox_)) outboxStore_ = RecordStore::Open(outbox_, true, opened);
    return outboxStore_ != nullptr;
  }

  // Only a change of the server's reachability is told; "stopped" is the station's own doing.
  void Tell(const SenderNotice& notice) {
    if (notice.reason == "stopped") return;
    std::lock_guard lock(mutex_);
    if (notice.serverAway == serverAway_) return;
    serverAway_ = notice.serverAway;
    notices_.push_back(notice);
  }

  const std::string outbox_;
  const std::string uri_;
  const SenderTiming timing_;
  const int retentionDays_;
  const LocalClock clock_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool woken_ = false;
  bool answered_ = false;  // the server has answered a try, yes or no
  bool finishing_ = false;
  bool serverAway_ = false;
  int emptied_ = 0;   // rounds that found nothing to send
  int failures_ = 0;  // rounds that failed
  std::vector<SenderNotice> notices_;
  // The thread's own.
  std::unique_ptr<RecordStore> outboxStore_;
  std::unique_ptr<ServerStore> server_;
  std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace

bool LineServerSupported() { return true; }

std::unique_ptr<LineSender> StartLineSender(const std::string& outbox, const std::string& uri,
                                            const SenderTiming& timing, OutboxKeeping keeping) {
  return std::make_unique<ThreadedLineSender>(outbox, uri, timing, std::move(keeping));
}

}  // namespace vn
