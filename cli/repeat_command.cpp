// "repeat --count N [--config FILE] [--sheet 0|1] [--html FILE]": the film on
// the fixture tested N times, not as production (no verdicts, no records), and
// the spread of every judged node's value reported, with a noise heatmap.
#include <charconv>
#include <ostream>

#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/session.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "results/repeat_report.h"

namespace vn::cli {

namespace {

// Bounds for --count, enforced by ToCount; a value outside 10 to 10000 is a usage error.
constexpr int kFewestRuns = 10;  // fewer say little about a node's spread
constexpr int kMostRuns = 10000;

// count stays 0 until a valid --count is parsed, and ParseRepeatOptions uses that 0 to detect a
// missing --count.
struct RepeatOptions {
  int count = 0;
  std::string configFile;
  SheetType sheetType = SheetType::Gff;
  std::string htmlPath;
};

// The whole text must be a number within the bounds: "9", "10001", "1e3" and "" all fail.
bool ToCount(const std::string& text, int& count) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, count);
  return !text.empty() && ec == std::errc() && ptr == end && count >= kFewestRuns && count <= kMostRuns;
}

// Returns the first usage error, or empty. A repeated option keeps its last value, and a bad
// --count or --sheet stops parsing at once.
std::string ParseRepeatOptions(const std::vector<std::string>& args, RepeatOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (TakeOptionValue(args, i, "--count", value)) {
      if (!ToCount(value, options.count))
        return "--count needs a number of runs from " + std::to_string(kFewestRuns) + " to " +
               std::to_string(kMostRuns);
    } else if (TakeOptionValue(args, i, "--config", value)) {
      options.configFile = value;
    } else if (TakeOptionValue(args, i, "--sheet", value)) {
      if (!ParseSheetType(value, options.sheetType)) return kSheetUsage;
    } else if (TakeOptionValue(args, i, "--html", value)) {
      options.htmlPath = value;
    } else {
      return UnknownOptionError(args, i, {"--count", "--config", "--sheet", "--html"});
    }
  }
  if (options.count == 0) return "needs --count N (N " + std::to_string(kFewestRuns) + " or more)";
  return {};
}

// The working directory is used when --workdir is empty. Run has normally filled it by then, so
// the current directory is only a fallback.
std::string DefaultHtmlPath(const GlobalOptions& global) {
  return JoinPath(global.workdir.empty() ? CurrentDirectory() : global.workdir, "repeat.html");
}

}  // namespace

// No verdicts are recorded: each run's measured values go into the statistics, and the report is
// produced only after every run has been judged.
int RunRepeatCommand(CommandContext& context) {
  RepeatOptions options;
  if (const std::string error = ParseRepeatOptions(context.arguments, options); !error.empty()) {
    context.err << "repeat: " << error << "\n";
    return kExitUsage;
  }
  Session session(context.global, context.out, context.err);
  if (!session.valid()) return session.RefuseInvalid();
  session.SetLogStream(nullptr);  // N runs of the operator log say nothing here
  Tester& tester = session.tester();
  // The configuration is loaded before the sheet type is set and before connecting, so the runs
  // use its parameters.
  if (!options.configFile.empty() && !LoadConfiguration(session, options.configFile)) return kExitUsage;
  tester.state().sheetType = options.sheetType;
  if (const int connected = session.Connect(); connected != kExitOk) return connected;
  // The value-range criterion is confirmed whatever the configuration says, so RunTest can judge
  // without a golden sample.
  tester.ConfirmCriterion(Criterion::ValueRange);

  RepeatabilityStats stats;
  for (int run = 1; run <= options.count; ++run) {
    const RunOutcome outcome = tester.RunTest();
    // One aborted run ends the command with kExitBoard and the tester's last log line, or an empty
    // text when the log is empty. No summary or HTML is written, and the earlier runs are
    // discarded.
    if (!outcome.judged) {
      context.err << "repeat: run " << run << " of " << options.count << " was aborted: "
                  << (tester.log().Lines().empty() ? std::string() : tester.log().Lines().back()) << "\n";
      return kExitBoard;
    }
    stats.Add(tester.state().run.measuredValues);
  }
  // Summarised against the test parameters, listing the kRepeatWorstNodes worst nodes; the text
  // goes to out before the HTML is attempted.
  const RepeatabilitySummary summary = SummariseRepeatability(stats, tester.state().testParameters, kRepeatWorstNodes);
  context.out << RepeatSummaryText(summary);
  const std::string htmlPath = options.htmlPath.empty() ? DefaultHtmlPath(context.global) : options.htmlPath;
  // If the write fails, the summary has already been printed but the exit code is kExitFailed.
  if (!WriteFileAtomically(htmlPath, RepeatHtml(summary, stats))) {
    context.err << "repeat: cannot write " << htmlPath << "\n";
    return kExitFailed;
  }
  context.out << "repeat: " << htmlPath << "\n";
  return kExitOk;
}

}  // namespace vn::cli
