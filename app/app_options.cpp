/*
 * Turns the command-line arguments into AppOptions, or into an error message. ParseAppOptions runs
 * a Parser that walks the arguments once. Each argument is split at its first "=" into a name and
 * an optional inline value and matched against the known options; an option that takes a value
 * reads the inline part or else the next argument. Parsing stops at the first failure, and only
 * when every argument was understood are the results target and station name checked.
 */
#include "app/app_options.h"

#include <charconv>

#include "results/record_names.h"
#include "results/results_target.h"

namespace vn::app {

namespace {

constexpr int kMaxRunCount = 100000;

struct Argument {
  std::string name;
  std::optional<std::string> inlineValue;  // after "="
};

// Only the first "=" splits: "--station=a=b" gives name "--station" and value "a=b". "--run="
// gives an empty inline value, which Value then rejects.
Argument Split(const std::string& argument) {
  const std::size_t eq = argument.find('=');
  if (eq == std::string::npos) return {argument, std::nullopt};
  return {argument.substr(0, eq), argument.substr(eq + 1)};
}

// Accepts only a whole decimal string from 0 to kMaxRunCount. "12x" fails because from_chars stops
// before the end, "-3" and "100001" fail the range test, and a number too big for int fails
// through its error code.
std::optional<int> ToCount(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > kMaxRunCount) return std::nullopt;
  return value;
}

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  AppOptionsResult Run() {
    // Value may advance index_ past the argument it consumed, so the loop's increment moves on to
    // the one after. The loop ends as soon as an error is set.
    for (index_ = 0; index_ < arguments_.size() && result_.ok(); ++index_) Take(Split(arguments_[index_]));
    if (result_.ok()) CheckResultsTarget();
    return result_;
  }

 private:
  void Take(const Argument& a) {
    AppOptions& o = result_.options;
    if (a.name == "--help" || a.name == "-h") {
      o.help = true;
    } else if (a.name == "--simulate") {
      o.simulate = true;
      // Without an inline value the profile keeps its AppOptions default; "--simulate=" empties it
      // and fails.
      if (a.inlineValue) o.simulateProfile = *a.inlineValue;
      if (o.simulateProfile.empty()) Fail("--simulate= needs a profile name");
    } else if (a.name == "--config") {
      Value(a, o.configFile);
    } else if (a.name == "--run") {
      std::string text;
      // On a missing value Value has already failed, and runCount stays unset.
      if (!Value(a, text)) return;
      o.runCount = ToCount(text);
      if (!o.runCount) Fail("--run needs a count from 0 to " + std::to_string(kMaxRunCount) + ", not '" + text + "'");
    } else if (a.name == "--screenshot") {
      Value(a, o.screenshotFile);
    } else if (a.name == "--workdir") {
      Value(a, o.workdir);
    } else if (a.name == "--sample-dir") {
      Value(a, o.sampleDir);
    } else if (a.name == "--results") {
      Value(a, o.resultsFolder);
    } else if (a.name == "--outbox") {
      Value(a, o.outbox);
    } else if (a.name == "--station") {
      Value(a, o.station);
    } else if (a.name == "--ask-serial") {
      o.askSerial = true;
    } else {
      Fail("unknown option '" + arguments_[index_] + "'");
    }
  }

  // Fills target from the inline value, else from the following argument (consuming it), else
  // clears it. An empty result fails and returns false; "--workdir" given as the last argument is
  // one such case.
  bool Value(const Argument& a, std::string& target) {
    if (a.inlineValue) {
      target = *a.inlineValue;
    } else if (index_ + 1 < arguments_.size()) {
      target = arguments_[++index_];
    } else {
      target.clear();
    }
    if (target.empty()) Fail(a.name + " needs a value");
    return !target.empty();
  }

  // A later failure replaces an earlier message. Run's loop stops after the first failure, but
  // CheckResultsTarget can fail twice, and then the station message is kept.
  void Fail(const std::string& error) { result_.error = error; }

  // The results target, and the station name recorded with every film.
  void CheckResultsTarget() {
    const AppOptions& o = result_.options;
    if (const std::string problem = ResultsTargetProblem(o.resultsFolder, o.outbox); !problem.empty()) Fail(problem);
    if (const std::string problem = RecordNameProblem(o.station); !problem.empty()) Fail("--station " + problem);
  }

  // Held by reference, so the argument vector must outlive the Parser; ParseAppOptions uses it
  // within one call.
  const std::vector<std::string>& arguments_;
  std::size_t index_ = 0;
  AppOptionsResult result_;
};

}  // namespace

AppOptionsResult ParseAppOptions(const std::vector<std::string>& arguments) { return Parser(arguments).Run(); }

std::string AppUsage() {
  return "usage: vn4820-tester [options]\n"
         "  --simulate[=PROFILE]  use the simulated test board (built-in profile or profile file; default good)\n"
         "  --config FILE         import this configuration text file at start-up and confirm it\n"
         "  --run N               run N tests once the board is connected\n"
         "  --screenshot FILE     write the window to FILE (PNG) once connected and the runs are done, then exit\n"
         "  --workdir DIR         working directory (holds Config and Sample; default: the\n"
         "                        station folder, ~/.local/share/vn4820-tester on Linux)\n"
         "  --sample-dir DIR      sample work directory\n"
         "  --results DIR         record every film in DIR/records.sqlite\n"
         "  --results postgresql://USER@HOST/DB\n"
         "                        send every film's record to the line server; records wait in the outbox while\n"
         "                        it does not answer\n"
         "  --outbox DIR          the outbox for a line server (default: Outbox in the working directory)\n"
         "  --station NAME        station name in the records (default: the host name)\n"
         "  --ask-serial          Start first asks for the film's serial number (a scanner ends it with Enter)\n"
         "  --help                this text\n";
}

}  // namespace vn::app
