#include "results/verification_policy.h"

#include "results/local_time.h"
#include "results/verification_record.h"

namespace vn {

VerificationDue CheckVerificationDue(int intervalHours, const std::optional<LocalDateTime>& lastPassed,
                                     const LocalDateTime& now) {
  if (intervalHours <= 0) return {};
  VerificationDue due{true, {}, VerificationDueCause::None, lastPassed, intervalHours};
  const std::string every = " (required every " + std::to_string(intervalHours) + " h)";
  if (!lastPassed) {
    due.cause = VerificationDueCause::NeverPassed;
    due.reason = "no reference verification has passed yet" + every;
    return due;
  }
  const long long age = SecondsBetween(*lastPassed, now);
  const std::string last = "the last passed reference verification, " + RecordTimeText(*lastPassed) + ", ";
  if (age < 0) {
    due.cause = VerificationDueCause::InTheFuture;
    due.reason = last + "lies after the clock's time now" + every;
    return due;
  }
  if (age > intervalHours * 3600LL) {
    due.cause = VerificationDueCause::TooOld;
    due.reason = last + "is more than " + std::to_string(intervalHours) + " h old";
    return due;
  }
  return {false, {}, VerificationDueCause::None, lastPassed, intervalHours};
}

VerificationDue CheckStationVerificationDue(int intervalHours, const std::string& appDirectory,
                                            const LocalDateTime& now) {
  if (intervalHours <= 0) return {};
  return CheckVerificationDue(intervalHours, LastPassedVerification(VerificationsPath(appDirectory)), now);
}

std::string VerificationDueNotice(const VerificationDue& due) {
  const std::string head = "需要参考膜片验证：";
  switch (due.cause) {
    case VerificationDueCause::NeverPassed: return head + "尚未通过验证";
    case VerificationDueCause::TooOld: return head + "已超过 " + std::to_string(due.intervalHours) + " 小时";
    case VerificationDueCause::InTheFuture: return head + "上次验证晚于现在";
    case VerificationDueCause::None: break;
  }
  return {};
}

std::string VerificationDueDetail(const VerificationDue& due) {
  if (due.intervalHours <= 0) return {};
  const std::string rule = "本工作站每 " + std::to_string(due.intervalHours) + " 小时需要通过一次参考膜片验证，";
  if (!due.lastPassed) return rule + "尚无通过的验证。";
  const std::string future = due.cause == VerificationDueCause::InTheFuture ? "（晚于当前时间）" : "";
  return rule + "上次通过：" + RecordTimeText(*due.lastPassed) + future + "。";
}

}  // namespace vn
