/*
 * Runs films on the tester from the command line. Options are parsed first; then a Session is
 * built, the configuration, sample limits, sheet, difference criterion and margin go into the
 * tester state, and a due reference verification stops the command before any board is touched.
 * Each film prints its verdict, or a JSON record with --json, before FilmRecording stores it, and
 * an aborted film leads to a reconnect unless too many come in a row. The exit code ranks an
 * aborted film above lost records, and lost records above NG films.
 */
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/sample_option.h"
#include "cli/server_lines.h"
#include "cli/session.h"
#include "config/config_file.h"
#include "results/results_recorder.h"
#include "results/station_settings.h"
#include "results/verification_policy.h"

namespace vn::cli {

namespace {

// deviation stays text: ParseTestOptions parses it only to check it, and RunTestCommand parses it
// again when loading the sample limits.
struct TestOptions {
  std::string configFile;
  Criterion criterion = Criterion::ValueRange;
  std::string sampleFile;
  std::string deviation;
  bool diff = false;
  DifferenceLimits diffLimits;
  SheetType sheetType = SheetType::Gff;
  int count = 1;
  bool json = false;
  std::optional<MarginSetting> margin;  // --margin; otherwise the station file's
};

// True only when from_chars reads the whole text: "12" passes, while "", "12a", " 12" and "+12"
// fail, and a number too large for long long fails through ec.
bool ToInt(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// "VALO:VAHI:KEYLO:KEYHI", each a signed 16-bit number.
bool ParseDiffLimits(const std::string& text, DifferenceLimits& limits) {
  // Each of the first three parts must end at a colon and the fourth must have none, so "1:2:3"
  // and "1:2:3:4:5" fail. "-50:50:-20:20" gives VALO -50, VAHI 50, KEYLO -20, KEYHI 20; limits is
  // changed only when all four parse.
  long long numbers[4];
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t colon = text.find(':', start);
    const bool last = i == 3;
    if (last != (colon == std::string::npos)) return false;
    const std::string part = text.substr(start, last ? std::string::npos : colon - start);
    if (!ToInt(part, numbers[i]) || numbers[i] < -32768 || numbers[i] > 32767) return false;
    // After the fourth part colon is npos and start wraps to zero, but the loop ends there.
    start = colon + 1;
  }
  limits = {static_cast<std::int16_t>(numbers[0]), static_cast<std::int16_t>(numbers[1]),
            static_cast<std::int16_t>(numbers[2]), static_cast<std::int16_t>(numbers[3])};
  return true;
}

// A lower limit above its upper limit would make every film NG.
std::string CheckDiffLimits(const DifferenceLimits& d) {
  // Equal limits pass; only a lower limit strictly above its upper one is refused.
  if (d.vaDiffLower > d.vaDiffUpper)
    return "--diff: VALO " + std::to_string(d.vaDiffLower) + " is above VAHI " + std::to_string(d.vaDiffUpper);
  if (d.keyDiffLower > d.keyDiffUpper)
    return "--diff: KEYLO " + std::to_string(d.keyDiffLower) + " is above KEYHI " + std::to_string(d.keyDiffUpper);
  return {};
}

// There are no positional arguments, so any word that is not a known option is refused as unknown.
// After the loop the criterion decides what the sample options must be, and the difference limits
// are checked even when --diff was not given.
std::string ParseTestOptions(const std::vector<std::string>& args, TestOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    long long number = 0;
    if (TakeOptionValue(args, i, "--config", value)) {
      options.configFile = value;
    } else if (TakeOptionValue(args, i, "--criterion", value)) {
      if (value != "range" && value != "sample") return "--criterion is range or sample";
      options.criterion = value == "sample" ? Criterion::SampleDeviation : Criterion::ValueRange;
    } else if (TakeOptionValue(args, i, "--sample", value)) {
      options.sampleFile = value;
    } else if (TakeOptionValue(args, i, "--deviation", value)) {
      options.deviation = value;
    } else if (TakeOptionValue(args, i, "--diff", value)) {
      if (!ParseDiffLimits(value, options.diffLimits))
        return "--diff needs VALO:VAHI:KEYLO:KEYHI, each from -32768 to 32767";
      options.diff = true;
    } else if (TakeOptionValue(args, i, "--sheet", value)) {
      if (!ParseSheetType(value, options.sheetType)) return kSheetUsage;
    } else if (TakeOptionValue(args, i, "--count", value)) {
      // The upper bound keeps the cast to int in range.
      if (!ToInt(value, number) || number < 1 || number > 1000000) return "--count needs a number from 1 to 1000000";
      options.count = static_cast<int>(number);
    } else if (TakeOptionValue(args, i, "--margin", value)) {
      options.margin = ParseMarginSetting(value);
      if (!options.margin) return std::string("--margin needs ") + kMarginUsage;
    } else if (arg == "--json") {
      options.json = true;
    } else {
      return UnknownOptionError(args, i, {"--config", "--criterion", "--sample", "--deviation", "--diff", "--sheet",
                                          "--count", "--margin"});
    }
  }
  if (options.criterion == Criterion::SampleDeviation) {
    if (options.sampleFile.empty()) return "--criterion sample needs --sample FILE";
    if (!ParseDeviationOption(options.deviation)) return kDeviationUsage;
  } else if (!options.sampleFile.empty() || !options.deviation.empty()) {
    // Judging by value range while the engineer named a sample would ignore it silently.
    return "--sample and --deviation judge only with --criterion sample";
  }
  return CheckDiffLimits(options.diffLimits);
}

// "PASS", "NG", or "ABORTED" for a film the board did not finish (no verdict on the film).
const char* VerdictWord(const RunOutcome& outcome) {
  if (!outcome.judged) return "ABORTED";
  return outcome.passed ? "PASS" : "NG";
}

// One JSON object per film, read from the tester state after RunTest. Node lists hold [x, y]
// pairs; failingNodes and marginalNodes stay empty for a film that was not judged.
nlohmann::json FilmRecord(const Tester& tester, const RunOutcome& outcome) {
  const MainWindowState& s = tester.state();
  const RunState& run = s.run;
  nlohmann::json failing = nlohmann::json::array();
  // The same basis serves both the failing and the marginal node lists.
  const ValueBasis basis{s.testParameters, s.criterion, s.sampleLimits};
  if (outcome.judged)
    for (const NodePosition& node : FailingValues(basis, run.measuredValues)) failing.push_back({node.x, node.y});
  nlohmann::json record = {
      {"verdict", VerdictWord(outcome)},
      {"judged", outcome.judged},
      {"filmNg", run.filmNg},
      {"differenceNg", run.differenceNg},
      {"selfTestPassed", run.selfTestPassed},
      {"selfTestText", run.selfTestText},
      {"selfTestFaultX", run.selfTestFaultX},
      {"selfTestFaultY", run.selfTestFaultY},
      {"okCount", s.counters.okCount},
      {"ngCount", s.counters.ngCount},
      {"yieldPercent", s.counters.yieldPercent},
      {"elapsedSeconds", outcome.elapsedSeconds},
      {"measured", run.measuredValues.values},
      {"failingNodes", failing},
  };
  // The difference keys appear only when the difference criterion is on, and their failing list is
  // computed whether or not the film was judged.
  if (s.diffCriterionEnabled) {
    record["differences"] = run.differenceValues.values;
    nlohmann::json failingDifferences = nlohmann::json::array();
    for (const NodePosition& node : FailingDifferences(s.testParameters, s.differenceLimits, run.differenceValues))
      failingDifferences.push_back({node.x, node.y});
    record["failingDifferences"] = failingDifferences;
  }
  // marginalNodes is present only when a margin is enabled.
  if (s.margin.enabled()) {
    nlohmann::json marginal = nlohmann::json::array();
    if (outcome.judged)
      for (const NodePosition& node : MarginalValues(basis, s.margin, run.measuredValues))
        marginal.push_back({node.x, node.y});
    record["marginalNodes"] = marginal;
  }
  return record;
}

// With --results, every film's record; the operator log says when one fails,
// and the terminal says it for every film not recorded, since --json
// silences the log. With a line server the terminal also says when the
// server goes away and comes back, and at the end how many records wait.
class FilmRecording {
 public:
  // Without --results there is no recorder, so Record and Finish do nothing and lost() stays 0.
  // The sample path goes into the details only under the sample criterion.
  FilmRecording(const GlobalOptions& global, const TestOptions& options, const StationSettings& station,
                Tester& tester)
      : tester_(tester) {
    details_.serial = global.serial;
    if (options.criterion == Criterion::SampleDeviation) details_.samplePath = options.sampleFile;
    RecorderEnvironment environment;
    environment.outboxRetentionDays = station.outboxRetentionDays;
    if (!global.results.empty())
      recorder_.emplace(ChooseResultsTarget(global.results, global.outbox, global.workdir), global.station,
                        tester.log(), std::move(environment));
  }

  // film is zero-based, while messages count from 1. Three outcomes: waiting for the store, which
  // is remembered by record id and not counted as lost; written, which says nothing; or neither,
  // which counts as lost.
  void Record(const RunOutcome& outcome, int film, int count, std::ostream& err) {
    if (!recorder_) return;
    // Only the first film waits, bounded by kFirstServerAnswerLimit, for the line server's first
    // answer.
    if (film == 0) recorder_->AwaitFirstServerAnswer(kFirstServerAnswerLimit);  // a refused password is told now
    const RecordResult recorded = recorder_->Record(tester_, outcome, details_);
    for (const SenderNotice& notice : recorded.serverNotices) PrintServerNotice(err, notice, recorder_->folder());
    // Records that waited earlier may be settled during this call; their outcomes are reported
    // here.
    PrintLaterOutcomes(recorded.laterOutcomes, err);
    const std::string position = "vn4820-cli: film " + std::to_string(film + 1) + " of " + std::to_string(count);
    if (recorded.waiting) {
      filmOf_[recorded.id] = film + 1;
      err << position << " waits to be recorded: " << recorder_->folder()
          << " is held by another program; it is written when the store is free\n";
      return;
    }
    if (recorded.written) return;
    ++lost_;
    err << position << " not recorded in " << recorder_->folder();
    if (!recorded.problem.empty()) err << " (" << recorded.problem << ")";
    err << "\n";
  }

  // Writes the records that wait for their store and sends what waits for
  // the line server, each for a bounded time, and says what is left.
  void Finish(std::ostream& err) {
    if (!recorder_) return;
    // Pending writes are settled first, each wait bounded; sending at the end happens only with a
    // line server.
    PrintLaterOutcomes(recorder_->FinishWriting(kClosingWriteLimit), err);
    if (recorder_->server().empty()) return;
    PrintWaitingRecords(err, recorder_->FinishSending(kClosingSendLimit), recorder_->folder());
  }
  int lost() const { return lost_; }

 private:
  // What became of records that waited for their store.
  void PrintLaterOutcomes(const std::vector<PendingOutcome>& outcomes, std::ostream& err) {
    for (const PendingOutcome& outcome : outcomes) {
      const std::string film = "vn4820-cli: film " + std::to_string(filmOf_[outcome.id]);
      if (outcome.result.ok) {
        err << film << " recorded in " << recorder_->folder() << " after waiting\n";
        continue;
      }
      ++lost_;
      err << film << " not recorded in " << recorder_->folder() << " (" << outcome.result.message << ")\n";
    }
  }

  Tester& tester_;
  // Maps a waiting record's id to its 1-based film number, so later messages name the film.
  std::map<std::string, int> filmOf_;  // films whose records waited, by record id
  FilmDetails details_;
  std::optional<ResultsRecorder> recorder_;
  int lost_ = 0;
};

// A batch goes on after a film the board did not finish, once the board
// answers again; it stops when the board cannot be reconnected, or after this
// many such films in a row.
constexpr int kAbortedInARowLimit = 3;

// After an aborted film: true when the batch may go on with the next film.
bool RecoverForNextFilm(Session& session, int film, int count, int abortedInARow) {
  std::ostream& err = session.err();
  const std::string position = std::to_string(film + 1) + " of " + std::to_string(count);
  if (abortedInARow >= kAbortedInARowLimit) {
    err << "vn4820-cli: " << abortedInARow << " films in a row aborted; batch stopped after film " << position << "\n";
    return false;
  }
  err << "vn4820-cli: film " << position << " aborted; reconnecting the test board\n";
  if (session.Reconnect() != kExitOk) {
    err << "vn4820-cli: batch stopped after film " << position << "\n";
    return false;
  }
  return true;
}

}  // namespace

int RunTestCommand(CommandContext& context) {
  TestOptions options;
  if (const std::string error = ParseTestOptions(context.arguments, options); !error.empty()) {
    context.err << "test: " << error << "\n";
    return kExitUsage;
  }
  Session session(context.global, context.out, context.err);
  if (!session.valid()) return session.RefuseInvalid();
  // With --json only JSON lines go to out; film problems still reach err through FilmRecording.
  if (options.json) session.SetLogStream(nullptr);
  Tester& tester = session.tester();
  // A configuration that fails to load gives the usage exit code.
  if (!options.configFile.empty() && !LoadConfiguration(session, options.configFile)) return kExitUsage;
  // The sample's limits under the configuration now in force.
  if (options.criterion == Criterion::SampleDeviation &&
      !LoadSampleLimits(tester, options.sampleFile, *ParseDeviationOption(options.deviation), context.err))
    return kExitFailed;
  tester.state().sheetType = options.sheetType;
  tester.state().diffCriterionEnabled = options.diff;
  tester.state().differenceLimits = options.diffLimits;
  const StationSettingsLoad station = LoadStationSettings(context.global.workdir);
  if (!station.ok) {
    context.err << "test: " << station.error << "\n";
    return kExitUsage;
  }
  // --margin takes precedence over the station file's margin.
  tester.state().margin = options.margin.value_or(station.settings.margin);
  const VerificationDue due = CheckStationVerificationDue(station.settings.verificationIntervalHours,
                                                         context.global.workdir, CurrentLocalDateTime());
  // Checked before connecting, so a due verification never starts a film.
  if (due.due) {
    context.err << "test: reference verification is due: " << due.reason << "; run vn4820-cli verify first\n";
    return kExitVerificationDue;
  }

  if (const int connected = session.Connect(); connected != kExitOk) return connected;
  // The criterion is confirmed only after the board connects.
  tester.ConfirmCriterion(options.criterion);

  FilmRecording recording(context.global, options, station.settings, tester);
  bool anyNg = false;
  bool anyAborted = false;
  int abortedInARow = 0;
  for (int film = 0; film < options.count; ++film) {
    // Each film's outcome drives the printing, recording, counters and recovery below.
    const RunOutcome outcome = tester.RunTest();
    // The verdict first: the record never keeps it from the operator.
    if (options.json) {
      session.PrintLine(FilmRecord(tester, outcome).dump());
    } else {
      session.PrintLine(std::string("verdict: ") + VerdictWord(outcome));
    }
    recording.Record(outcome, film, options.count, context.err);
    // Whether an aborted film counts as NG does not change the exit code, since anyAborted is
    // checked first.
    anyNg = anyNg || !outcome.passed;
    // A judged film ends the run of aborts, so only consecutive aborts count toward the limit.
    abortedInARow = outcome.judged ? 0 : abortedInARow + 1;
    anyAborted = anyAborted || !outcome.judged;
    const bool more = film + 1 < options.count;
    // No recovery after the last film, since none follows; a failed recovery ends the loop early.
    if (!outcome.judged && more && !RecoverForNextFilm(session, film, options.count, abortedInARow)) break;
  }
  // Runs even after a stopped batch, so records that wait still get their bounded time.
  recording.Finish(context.err);
  // An aborted film outranks lost records, and lost records outrank NG films.
  if (anyAborted) return kExitBoard;
  if (recording.lost() > 0) return kExitNotRecorded;
  return anyNg ? kExitFailed : kExitOk;
}

}  // namespace vn::cli
