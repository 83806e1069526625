// "verify [--reference FILE] [--tolerance abs:N|pct:N] [--config FILE]
// [--sheet 0|1]": the station's reference film tested once and compared node
// by node with its golden sample; the outcome is recorded in
// Config/verifications.jsonl. The reference and the tolerance default to the
// station file's ReferenceSample and ReferenceTolerance.
#include <cstdio>
#include <ostream>

#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/session.h"
#include "results/failing_nodes.h"
#include "results/reference_verification.h"
#include "results/station_settings.h"

namespace vn::cli {

namespace {

// Limit on the drifted nodes PrintResult lists one per line; with 27 drifted nodes, 20 lines are
// printed and then "... and 7 more".
constexpr std::size_t kDriftedNodesShown = 20;

// Values as typed on the command line; sheetType stays Gff when --sheet is not given.
struct VerifyOptions {
  std::string reference;
  std::string tolerance;
  std::string configFile;
  SheetType sheetType = SheetType::Gff;
};

// Returns an empty string on success or the first error text; a repeated option overwrites the
// earlier value, and any other argument stops parsing.
std::string ParseVerifyOptions(const std::vector<std::string>& args, VerifyOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (TakeOptionValue(args, i, "--reference", value)) {
      options.reference = value;
    } else if (TakeOptionValue(args, i, "--tolerance", value)) {
      options.tolerance = value;
    } else if (TakeOptionValue(args, i, "--config", value)) {
      options.configFile = value;
    } else if (TakeOptionValue(args, i, "--sheet", value)) {
      // A sheet value that does not parse returns the sheet usage text instead of an
      // unknown-option error.
      if (!ParseSheetType(value, options.sheetType)) return kSheetUsage;
    } else {
      return UnknownOptionError(args, i, {"--reference", "--tolerance", "--config", "--sheet"});
    }
  }
  return {};
}

// The options, completed from the station file.
std::string ResolveReference(const GlobalOptions& global, VerifyOptions& options, VerificationSetup& setup) {
  // Combines the station file in the working directory with the typed values; the caller keeps
  // setup for VerifyReferenceFilm.
  setup = ResolveVerificationSetup(LoadStationSettings(global.workdir), options.reference, options.tolerance);
  // Written back so the reference load later uses the resolved file even when --reference was
  // omitted.
  options.reference = setup.reference;
  // Each setup problem becomes a usage message; only None gives the empty string that lets the run
  // go on.
  switch (setup.problem) {
    case VerificationSetupProblem::StationFile: return setup.stationError;
    case VerificationSetupProblem::NoReference: return "needs --reference FILE (or ReferenceSample in the station file)";
    case VerificationSetupProblem::NoTolerance: return "needs --tolerance (or ReferenceTolerance in the station file)";
    case VerificationSetupProblem::BadTolerance: return std::string("the tolerance must be ") + kToleranceUsage;
    case VerificationSetupProblem::None: break;
  }
  return {};
}

// Only positive values get a "+", since negatives carry their own "-": 5 gives "+5", -3 gives
// "-3", 0 gives "0".
std::string Signed(long long value) { return (value > 0 ? "+" : "") + std::to_string(value); }

std::string SignedFixed(double value) {
  char text[32];
  // The "%+.1f" format always signs and rounds to one decimal: 2.46 gives "+2.5", -0.04 gives
  // "-0.0".
  std::snprintf(text, sizeof text, "%+.1f", value);
  return text;
}

std::string DriftText(const DriftedNode& n) {
  return NodeName(n.node) + " (" + AreaName(n.area) + "): reference " + std::to_string(n.reference) + ", measured " +
         std::to_string(n.measured) + ", drift " + Signed(n.drift) + " (allowed " + std::to_string(n.allowed) + ")";
}

void PrintResult(std::ostream& out, const VerificationRecord& record) {
  const VerificationResult& r = record.result;
  out << "reference: " << record.referenceFile << "\n" << "tolerance: " << record.tolerance << "\n";
  if (!record.judged) out << "the run was aborted\n";
  // The self-test text is shown only for a judged run whose self test did not pass.
  if (record.judged && record.selfTestPassed == 0) out << "self test: " << record.selfTestText << "\n";
  out << "compared nodes: " << r.comparedNodes << "\n" << "mean drift: " << SignedFixed(r.meanDrift) << "\n";
  // Omitted when no largest drift was found.
  if (r.largestDrift) out << "largest drift: " << DriftText(*r.largestDrift) << "\n";
  out << "drifted nodes: " << r.drifted.size() << "\n";
  for (std::size_t i = 0; i < r.drifted.size() && i < kDriftedNodesShown; ++i)
    out << "  " << DriftText(r.drifted[i]) << "\n";
  if (r.drifted.size() > kDriftedNodesShown) out << "  ... and " << r.drifted.size() - kDriftedNodesShown << " more\n";
  out << "verification: " << (record.passed() ? "PASS" : "FAIL") << "\n";
}

}  // namespace

int RunVerifyCommand(CommandContext& context) {
  VerifyOptions options;
  VerificationSetup setup;
  std::string error = ParseVerifyOptions(context.arguments, options);
  // Resolution runs only when parsing succeeded, so the first error is the one reported.
  if (error.empty()) error = ResolveReference(context.global, options, setup);
  if (!error.empty()) {
    context.err << "verify: " << error << "\n";
    return kExitUsage;
  }
  Session session(context.global, context.out, context.err);
  if (!session.valid()) return session.RefuseInvalid();
  session.SetLogStream(nullptr);
  Tester& tester = session.tester();
  // Loaded before the reference nodes because LoadReferenceNodes reads the tester's current test
  // parameters.
  if (!options.configFile.empty() && !LoadConfiguration(session, options.configFile)) return kExitUsage;
  const ReferenceLoad reference = LoadReferenceNodes(options.reference, tester.state().testParameters);
  if (!reference.ok) {
    context.err << "verify: " << reference.error << "\n";
    return kExitFailed;
  }
  // Set before Connect.
  tester.state().sheetType = options.sheetType;
  if (const int connected = session.Connect(); connected != kExitOk) return connected;
  tester.ConfirmCriterion(Criterion::ValueRange);

  const ReferenceVerification verification = VerifyReferenceFilm(tester, setup, reference.nodes, context.global.station);
  const RunOutcome& outcome = verification.outcome;
  PrintResult(context.out, verification.record);
  const std::string& path = verification.recordPath;
  // Without a record the command never exits with kExitOk: a judged run gives kExitFailed and an
  // aborted one gives kExitBoard.
  if (!verification.recorded) {
    // Unrecorded, a pass proves nothing to the station's policy.
    context.err << "verify: cannot record the verification in " << path << "\n";
    return outcome.judged ? kExitFailed : kExitBoard;
  }
  context.out << "record: " << path << "\n";
  // An aborted run exits with kExitBoard whatever the record says; a judged run passes or fails on
  // record.passed().
  if (!outcome.judged) return kExitBoard;
  return verification.record.passed() ? kExitOk : kExitFailed;
}

}  // namespace vn::cli
