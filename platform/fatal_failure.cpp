/*
 * Installs a terminate handler that flushes pending output, writes one line naming the failure in
 * flight, and exits with kExitCannotGoOn through _Exit, which runs no atexit handlers or static
 * destructors.
 */
#include "platform/fatal_failure.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <system_error>

namespace vn {

namespace {

// Written once in main, before any thread starts; read by the terminate handler.
std::atomic<const char*> endingProgram{"vn4820"};

// Rethrowing classifies the failure; system_error is caught before exception because it derives
// from it.
std::string Cause(const std::exception_ptr& failure) {
  if (!failure) return "内部错误，程序结束";
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return "内存不足，程序结束（out of memory）";
  } catch (const std::system_error& error) {
    return std::string("系统资源不足，程序结束（") + error.what() + "）";
  } catch (const std::exception& error) {
    return std::string("内部错误，程序结束（") + error.what() + "）";
  } catch (...) {
  }
  return "内部错误，程序结束";
}

void PutLine(const char* program, const std::exception_ptr& failure) {
  try {
    std::fputs(FatalFailureLine(program, failure).c_str(), stderr);
  } catch (...) {  // no memory left even for the line: its fixed words
    std::fputs(program, stderr);
    std::fputs(": 内存不足，程序结束\n", stderr);
  }
}

[[noreturn]] void EndWithALine() {
  // Flushing cout can throw, so the failure is swallowed to still reach the line.
  try {
    std::cout.flush();
  } catch (...) {
  }
  std::fflush(nullptr);
  PutLine(endingProgram.load(), std::current_exception());
  std::fflush(stderr);
  std::_Exit(kExitCannotGoOn);
}

}  // namespace

std::string FatalFailureLine(const char* program, const std::exception_ptr& failure) {
  return std::string(program) + ": " + Cause(failure) + "\n";
}

void EndUncaughtFailuresWithALine(const char* program) {
  endingProgram.store(program);
  std::set_terminate(EndWithALine);
}

}  // namespace vn
