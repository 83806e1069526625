// "sample": golden samples from the command line. "capture" runs one test
// and writes the film as a sample into the sample work directory, "average"
// writes the average sample of several files, "limits" derives a sample's
// limits and writes the two limit record files under the work directory.
#include <ostream>

#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/sample_option.h"
#include "cli/session.h"
#include "config/config_file.h"
#include "samples/sample_capture.h"
#include "samples/sample_file.h"
#include "samples/sample_limits_derivation.h"
#include "samples/sample_statistics.h"

namespace vn::cli {

namespace {

// Printed after every parse error, below the reason, one line per subcommand with the options it
// takes.
constexpr char kSampleUsage[] =
    "usage: vn4820-cli sample capture [--config FILE] [--sheet 0|1] [--allow-ng]\n"
    "       vn4820-cli sample average [--config FILE] FILE FILE FILE...\n"
    "       vn4820-cli sample limits FILE --deviation abs:NEG:POS|pct:NEG:POS [--config FILE]\n";

// Filled from every argument after the subcommand, whatever the subcommand is; CheckCombination
// then refuses what that subcommand does not take.
struct SampleOptions {
  std::string subcommand;
  std::string configFile;
  SheetType sheetType = SheetType::Gff;
  // Needed because sheetType alone cannot tell an explicit --sheet from the Gff default, and
  // average and limits refuse --sheet.
  bool sheetGiven = false;
  bool allowNg = false;  // keep a film that would be NG, or cannot be judged, as a sample
  std::optional<DeviationSettings> deviation;
  std::vector<std::string> files;
};

// Handles the argument at i and gives an error text, empty when it was accepted. Any word not
// starting with "--" is a file, so files and options may mix: "a.smp --config c.cfg b.smp" gives
// the files a.smp and b.smp.
std::string ParseOption(const std::vector<std::string>& args, std::size_t& i, SampleOptions& options) {
  std::string value;
  if (TakeOptionValue(args, i, "--config", value)) {
    options.configFile = value;
  } else if (TakeOptionValue(args, i, "--sheet", value)) {
    if (!ParseSheetType(value, options.sheetType)) return kSheetUsage;
    options.sheetGiven = true;
  } else if (TakeOptionValue(args, i, "--deviation", value)) {
    options.deviation = ParseDeviationOption(value);
    if (!options.deviation) return kDeviationUsage;
  } else if (args[i] == "--allow-ng") {
    options.allowNg = true;
  } else if (args[i].rfind("--", 0) == 0) {
    return UnknownOptionError(args, i, {"--config", "--sheet", "--deviation"});
  } else {
    options.files.push_back(args[i]);
  }
  return {};
}

// Which options each subcommand takes.
std::string CheckCombination(const SampleOptions& o) {
  if (o.subcommand == "capture") {
    if (!o.files.empty() || o.deviation) return "capture takes no files and no --deviation";
  } else if (o.allowNg) {
    return "--allow-ng is for capture only";
  } else if (o.subcommand == "average") {
    if (o.deviation || o.sheetGiven) return "average takes files and --config only";
  } else if (o.subcommand == "limits") {
    if (o.files.size() != 1 || !o.deviation || o.sheetGiven) return "limits needs one FILE and --deviation";
  } else {
    return "unknown subcommand";
  }
  return {};
}

// args[0] becomes the subcommand unchecked; because the options parse first, an option error is
// reported before an unknown subcommand.
std::string ParseSampleOptions(const std::vector<std::string>& args, SampleOptions& options) {
  if (args.empty()) return "no subcommand given";
  options.subcommand = args[0];
  for (std::size_t i = 1; i < args.size(); ++i)
    if (std::string error = ParseOption(args, i, options); !error.empty()) return error;
  return CheckCombination(options);
}

// NotJudged, and any value outside the enum, falls through to the shared return.
const char* CaptureVerdict(CaptureJudgement judgement) {
  switch (judgement) {
    case CaptureJudgement::Passed: return "verdict: PASS";
    case CaptureJudgement::Ng: return "verdict: NG";
    case CaptureJudgement::NotJudged: break;
  }
  return "verdict: not judged";
}

// Connects first and returns its board code on failure. The callback tells RunCaptureStep whether
// to keep a film that did not pass, and it answers allowNg for every judgement. Success prints the
// verdict and then the sample path.
int Capture(Session& session, bool allowNg) {
  if (const int connected = session.Connect(); connected != kExitOk) return connected;
  Tester& tester = session.tester();
  RequestCapture(tester.state());
  const CaptureStepResult step =
      RunCaptureStep(tester, CurrentSampleTime, [allowNg](CaptureJudgement) { return allowNg; });
  // A film the board did not finish gives kExitBoard with no verdict printed.
  if (!step.outcome.judged) return kExitBoard;
  session.PrintLine(CaptureVerdict(step.judgement));
  if (step.declined) {
    session.err() << "sample: the film did not pass; no sample written (--allow-ng keeps it as a sample)\n";
    return kExitFailed;
  }
  if (!step.sample->ok()) {
    session.err() << step.sample->message.text << "\n";
    return kExitFailed;
  }
  session.PrintLine(step.sample->record.path);
  return kExitOk;
}

// Uses the testParameters in force, so a --config loaded earlier shapes the average; no board is
// connected.
int Average(Session& session, const std::vector<std::string>& files) {
  const MainWindowState& state = session.tester().state();
  const SampleAverageResult average = AverageSamples(files, state.testParameters);
  if (!average.ok) {
    session.err() << average.message.text << "\n";
    return kExitFailed;
  }
  const SampleWriteResult written = WriteAverageSample(state, average.values);
  if (!written.ok()) {
    session.err() << written.message.text << "\n";
    return kExitFailed;
  }
  session.PrintLine(written.record.path);
  return kExitOk;
}

int Limits(Session& session, const std::string& file, const DeviationSettings& deviation) {
  Tester& tester = session.tester();
  // LoadSampleLimits fills state().sampleLimits, which the next step writes; on failure it has
  // already printed the reason.
  if (!LoadSampleLimits(tester, file, deviation, session.err())) return kExitFailed;
  const std::string& appDirectory = tester.state().appDirectory;
  const LimitFilesResult written = WriteSampleLimitFiles(appDirectory, tester.state().sampleLimits);
  if (!written.ok) {
    session.err() << written.message.text << "\n";
    return kExitFailed;
  }
  session.PrintLine(SampleLowLimitFilePath(appDirectory));
  session.PrintLine(SampleHighLimitFilePath(appDirectory));
  return kExitOk;
}

}  // namespace

int RunSampleCommand(CommandContext& context) {
  SampleOptions options;
  if (const std::string error = ParseSampleOptions(context.arguments, options); !error.empty()) {
    context.err << "sample: " << error << "\n" << kSampleUsage;
    return kExitUsage;
  }
  // Built only after the arguments parse, so a usage error never opens a backend.
  Session session(context.global, context.out, context.err);
  if (!session.valid()) return session.RefuseInvalid();
  if (!options.configFile.empty() && !LoadConfiguration(session, options.configFile)) return kExitFailed;
  // Set for every subcommand, Gff unless --sheet was given, after any configuration is loaded.
  session.tester().state().sheetType = options.sheetType;

  if (options.subcommand == "capture") return Capture(session, options.allowNg);
  if (options.subcommand == "average") return Average(session, options.files);
  // Only limits can reach here, and CheckCombination guaranteed its one file and deviation.
  return Limits(session, options.files.front(), *options.deviation);
}

}  // namespace vn::cli
