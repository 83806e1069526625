// The last word of a program that cannot go on: out of memory, out of
// threads, or a failure nobody caught. It ends with one line in the
// operator's words on stderr and exit code kExitCannotGoOn, never with
// "terminate called ..." and an abort. Records are written in transactions,
// so nothing already stored is half-written when it ends.
#pragma once

#include <exception>
#include <string>

namespace vn {

inline constexpr int kExitCannotGoOn = 6;

// "vn4820-cli: 内存不足，程序结束（std::bad_alloc）" and its like, for the
// failure in flight (null: none).
std::string FatalFailureLine(const char* program, const std::exception_ptr& failure);

// Makes every later uncaught failure, on any thread, end the process with
// that line: output already written is flushed, then the process exits.
// Called once, first thing in main; program must outlive the process.
void EndUncaughtFailuresWithALine(const char* program);

}  // namespace vn
