/*
 * Parses the global options that come before the command name and supplies the option helpers
 * every command's own parser uses. ParseCommandLine walks the arguments until the first one that
 * is not a global option, takes it as the command and passes the rest on unparsed. It validates
 * the results target and record names only when no earlier error was found. TakeOptionValue and
 * UnknownOptionError work as a pair: a command tries each of its options with the first and
 * reports whatever none took with the second.
 */
#include "cli/options.h"

#include <charconv>

#include "results/record_names.h"
#include "results/results_target.h"

namespace vn::cli {

// Only the exact texts "0" and "1" are accepted, so "01" and " 1" return false and leave sheet
// unchanged.
bool ParseSheetType(const std::string& value, SheetType& sheet) {
  if (value != "0" && value != "1") return false;
  sheet = value == "1" ? SheetType::Ogs : SheetType::Gff;
  return true;
}

// For "--config a.txt" at i 0 it sets value to "a.txt" and i to 1, and the caller's ++i then moves
// past both. "--config=a.txt" leaves i as it is, and "--config=" gives an empty value. A separated
// name given last returns false without advancing, just like a non-matching argument.
bool TakeOptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                     std::string& value) {
  const std::string& arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
  }
  // The "=" must follow the name directly, so "--configx" never matches "--config".
  if (arg.rfind(name + "=", 0) == 0) {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

// Tells the two false cases of TakeOptionValue apart. "needs a value" is reported only when the
// argument is exactly one of the valued names and is the last one; anything else is unknown.
std::string UnknownOptionError(const std::vector<std::string>& args, std::size_t i,
                               std::initializer_list<std::string_view> valuedOptions) {
  const std::string& arg = args[i];
  const bool last = i + 1 == args.size();
  for (const std::string_view name : valuedOptions)
    if (last && arg == name) return arg + " needs a value";
  return "unknown option '" + arg + "'";
}

namespace {

// The whole text must be a decimal int: "+5", " 5", "5ms", an empty text and out-of-range values
// are rejected, while "-5" parses and is left to the caller.
bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// Matches "--results" and "--results=x" but not "--resultsx", which then falls through and is
// taken as the command name.
bool StartsWithOption(const std::string& arg, const std::string& name) {
  return arg == name || arg.rfind(name + "=", 0) == 0;
}

// The results target, and the names recorded with every film.
std::string CheckGlobalOptions(const GlobalOptions& global) {
  if (const std::string problem = ResultsTargetProblem(global.results, global.outbox); !problem.empty())
    return problem;
  for (const auto& [option, text] : {std::pair{"--station", &global.station}, std::pair{"--serial", &global.serial}})
    if (const std::string problem = RecordNameProblem(*text); !problem.empty()) return std::string(option) + " " + problem;
  return {};
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--simulate") {
      parsed.global.simulate = true;
    } else if (arg.rfind("--simulate=", 0) == 0) {
      parsed.global.simulate = true;
      parsed.global.simulateProfile = arg.substr(11);
    } else if (arg == "--trace") {
      parsed.global.trace = true;
    } else if (StartsWithOption(arg, "--workdir")) {
      if (!TakeOptionValue(args, i, "--workdir", parsed.global.workdir)) parsed.error = "--workdir needs a directory";
    } else if (StartsWithOption(arg, "--sample-dir")) {
      if (!TakeOptionValue(args, i, "--sample-dir", parsed.global.sampleDir)) parsed.error = "--sample-dir needs a directory";
    } else if (StartsWithOption(arg, "--timeout-ms")) {
      int ms = 0;
      // "0", "-5" and "abc" are all rejected; the value is stored only when positive.
      if (!TakeOptionValue(args, i, "--timeout-ms", value) || !ParseInt(value, ms) || ms <= 0)
        parsed.error = "--timeout-ms needs a positive number of milliseconds";
      else
        parsed.global.timeoutMs = ms;
    } else if (StartsWithOption(arg, "--results")) {
      // Unlike --station and --serial, an empty "--results=" is refused here.
      if (!TakeOptionValue(args, i, "--results", parsed.global.results) || parsed.global.results.empty())
        parsed.error = "--results needs a directory";
    } else if (StartsWithOption(arg, "--outbox")) {
      if (!TakeOptionValue(args, i, "--outbox", parsed.global.outbox) || parsed.global.outbox.empty())
        parsed.error = "--outbox needs a directory";
    } else if (StartsWithOption(arg, "--station")) {
      if (!TakeOptionValue(args, i, "--station", parsed.global.station)) parsed.error = "--station needs a name";
    } else if (StartsWithOption(arg, "--serial")) {
      if (!TakeOptionValue(args, i, "--serial", parsed.global.serial)) parsed.error = "--serial needs a text";
    } else if (arg == "--help" || arg == "-h") {
      parsed.command = "help";
      return parsed;
    } else if (arg.rfind("--", 0) == 0 && parsed.command.empty()) {
      // Not a global option: it belongs to the command that follows.
      break;
    } else {
      break;
    }
    // The first option error stops parsing, leaving the command empty; Run prints only this error.
    if (!parsed.error.empty()) return parsed;
  }
  // Everything after the command is passed on unparsed, even text that looks like a global option:
  // "--trace test --count 3" gives the command "test" with the arguments "--count" and "3".
  if (i < args.size()) {
    parsed.command = args[i];
    parsed.arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
  }
  if (parsed.command.empty()) parsed.error = "no command given";
  // The global options are checked only when nothing else failed, so at most one error is
  // reported.
  if (parsed.error.empty()) parsed.error = CheckGlobalOptions(parsed.global);
  return parsed;
}

// Printed for help and after every usage error; the exit codes it lists match kExitOk,
// kExitFailed, kExitBoard and kExitVerificationDue.
std::string UsageText() {
  return "usage: vn4820-cli [--simulate[=PROFILE]] [--trace] [--workdir DIR] [--sample-dir DIR]\n"
         "                  [--timeout-ms N] [--results DIR|URI [--outbox DIR]] [--station NAME] [--serial TEXT]\n"
         "                  COMMAND [ARGS]\n"
         "  --workdir DIR              the station's folder, holding Config and Sample (default:\n"
         "                             ~/.local/share/vn4820-tester on Linux, the program's folder on Windows)\n"
         "  --results DIR              record every film tested in DIR/records.sqlite\n"
         "  --results postgresql://USER@HOST/DB\n"
         "                             send every film's record to the line server; records wait in the outbox\n"
         "                             (--outbox DIR, default WORKDIR/Outbox) while it does not answer\n"
         "  --station NAME             the station named in the records (default: the computer's name)\n"
         "  --serial TEXT              the film's serial number, recorded with it\n"
         "commands:\n"
         "  info                       find the board, connect, print the controller\n"
         "  test [--config FILE] [--criterion range|sample] [--sample FILE --deviation abs:NEG:POS|pct:NEG:POS]\n"
         "       [--diff VALO:VAHI:KEYLO:KEYHI] [--sheet 0|1] [--count N] [--json] [--margin pct:N|abs:N|off]\n"
         "                             test films; exit 0 all PASS, 1 an NG, 3 board error, 4 verification due\n"
         "  config default FILE        write the default configuration text file\n"
         "  config check FILE          check a configuration text file\n"
         "  sample capture [test options] [--allow-ng] | sample average FILE FILE FILE... |\n"
         "  sample limits FILE --deviation abs:NEG:POS|pct:NEG:POS\n"
         "                             golden samples and their limit files\n"
         "  xcfg FILE [--json]         check a controller configuration file and list its blocks\n"
         "  burn FILE                  burn a controller configuration file into the board\n"
         "  report DIR|URI [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--config FILE [--golden SAMPLE]] [--csv FILE]\n"
         "                             summarise the records in DIR (or on the line server) and write\n"
         "                             DIR/report.html (WORKDIR/report.html for a server); --csv exports them\n"
         "  send                       with --results URI: send the records waiting in the outbox; exit 0 when\n"
         "                             none waits, 1 otherwise\n"
         "  repeat --count N [--config FILE] [--sheet 0|1] [--html FILE]\n"
         "                             test the film on the fixture N (10 or more) times, not as production, and\n"
         "                             report each node's spread; writes repeat.html in the working directory\n"
         "  verify [--reference FILE] [--tolerance abs:N|pct:N] [--config FILE] [--sheet 0|1]\n"
         "                             test the station's reference film against its golden sample; exit 0 PASS,\n"
         "                             1 drifted; recorded in Config/verifications.jsonl\n"
         "  doctor [--config FILE] [--json]\n"
         "                             why the board is or is not found and answering: every HID interface with\n"
         "                             its reason, access to the board's node, round trips, the matrix; exit 0\n"
         "                             board ready, 3 otherwise\n";
}

}  // namespace vn::cli
