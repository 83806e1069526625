// The names a record carries that come from people and scanners, a station
// name and a film's serial number: at most 200 characters, no control
// characters (a scanner's tab or an escape sequence is no part of a serial),
// and recorded as valid UTF-8 (platform/valid_utf8.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vn {

inline constexpr std::size_t kRecordNameMaxCharacters = 200;

enum class RecordNameFault { None, TooLong, ControlCharacter };
RecordNameFault CheckRecordName(std::string_view text);

// Why the text cannot be recorded, in the engineer's words ("is longer than
// 200 characters", "holds a control character"); empty when it can.
std::string RecordNameProblem(std::string_view text);

}  // namespace vn
