// Command-line options shared by every command of vn4820-cli.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "controller/sheet_type.h"

namespace vn::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a film NG, a file refused
inline constexpr int kExitUsage = 2;
inline constexpr int kExitBoard = 3;   // no board, or the board does not answer
inline constexpr int kExitVerificationDue = 4;  // test: the station's reference verification is due
inline constexpr int kExitNotRecorded = 5;      // test: a film could not be recorded in --results
// 6 (kExitCannotGoOn, platform/fatal_failure.h): out of memory or threads, said in one line

struct GlobalOptions {
  bool simulate = false;
  std::string simulateProfile = "good";
  bool trace = false;
  std::string workdir;     // empty: the station folder (platform/station_folder.h)
  std::string sampleDir;   // empty: the platform's default
  std::optional<int> timeoutMs;
  std::string results;  // a folder or a line server's URI; empty: films are not recorded
  std::string outbox;   // with a line server: where records wait (empty: WORKDIR/Outbox)
  std::string station;  // empty: the computer's name
  std::string serial;   // the serial number recorded with every film
};

struct ParsedCommandLine {
  GlobalOptions global;
  std::string command;
  std::vector<std::string> arguments;  // everything after the command
  std::string error;                   // non-empty: a usage error
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// Reads "--name VALUE" or "--name=VALUE" from args at index i; advances i.
bool TakeOptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                     std::string& value);

// --sheet 0 (GFF /GG /PG) or 1 (OGS /单层多点); false, sheet unchanged, otherwise.
inline constexpr char kSheetUsage[] = "--sheet is 0 or 1";
bool ParseSheetType(const std::string& value, SheetType& sheet);

// The error for args[i], which no option of the command took: "--count needs
// a value" when it is one of the command's valued options given last without
// its value, otherwise "unknown option '--x'".
std::string UnknownOptionError(const std::vector<std::string>& args, std::size_t i,
                               std::initializer_list<std::string_view> valuedOptions);

std::string UsageText();

}  // namespace vn::cli
