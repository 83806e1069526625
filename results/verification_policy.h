// The station's policy "verification required every N hours": films may be
// tested only while a reference verification has passed within the last N
// hours. N = 0 turns the policy off.
#pragma once

#include <optional>
#include <string>

#include "platform/local_time.h"

namespace vn {

// Why a verification is due.
enum class VerificationDueCause {
  None,         // not due
  NeverPassed,  // no verification has passed yet
  TooOld,       // the last pass is older than the interval
  InTheFuture,  // the last pass is stamped later than the clock's time now
};

struct VerificationDue {
  bool due = false;
  std::string reason;  // why, in the engineer's words; empty when not due
  VerificationDueCause cause = VerificationDueCause::None;
  std::optional<LocalDateTime> lastPassed;  // the latest passed verification, when there is one
  int intervalHours = 0;
};

// Due when none has passed, when the last pass is older than the interval,
// or when it is stamped later than now (a clock set back proves nothing).
VerificationDue CheckVerificationDue(int intervalHours, const std::optional<LocalDateTime>& lastPassed,
                                     const LocalDateTime& now);

// The same for a station: the last pass read from its record of
// verifications (Config/verifications.jsonl under appDirectory). The file is
// not read while the policy is off.
VerificationDue CheckStationVerificationDue(int intervalHours, const std::string& appDirectory,
                                            const LocalDateTime& now);

// The operator's words for it. The notice, short enough for the line under
// the verdict; empty when not due:
//   "需要参考膜片验证：尚未通过验证"
//   "需要参考膜片验证：已超过 8 小时"
//   "需要参考膜片验证：上次验证晚于现在"
std::string VerificationDueNotice(const VerificationDue& due);
// The rule and the last pass, for the question at Start:
//   "本工作站每 8 小时需要通过一次参考膜片验证，尚无通过的验证。"
//   "本工作站每 8 小时需要通过一次参考膜片验证，上次通过：2024-05-01 09:05:30。"
//   "本工作站每 8 小时需要通过一次参考膜片验证，上次通过：2999-01-01 08:00:00（晚于当前时间）。"
std::string VerificationDueDetail(const VerificationDue& due);

}  // namespace vn
