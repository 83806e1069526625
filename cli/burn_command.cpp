/*
 * Implements two CLI commands over the burn code. RunXcfgCommand only parses a file and prints the
 * outcome with the parsed blocks, as JSON or as text. RunBurnCommand connects a session and burns
 * the file into the tester's controller, printing progress lines and letting signals stop it. It
 * keeps the image and progress in the tester's MainWindowState and maps each BurnOutcome to an
 * exit code.
 */
#include <nlohmann/json.hpp>
#include <ostream>

#include "burn/burn_objects.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "cli/stop_signals.h"

namespace vn::cli {

namespace {

const char* OutcomeName(BurnParseOutcome outcome) {
  switch (outcome) {
    case BurnParseOutcome::Accepted: return "accepted";
    case BurnParseOutcome::Rejected: return "rejected";
    case BurnParseOutcome::HeaderMissing: return "header-missing";
    case BurnParseOutcome::Unopenable: return "unopenable";
  }
  return "unknown";
}

nlohmann::json BlocksJson(const BurnImage& image, const BurnParseResult& result) {
  nlohmann::json blocks = nlohmann::json::array();
  // A file that was not accepted yields an empty array, whatever the image holds.
  if (!result) return blocks;
  for (std::size_t i = 0; i < image.SectionCount(); ++i) {
    const ObjectImage& block = image.Blocks()[i];
    const auto data = block.Data();
    blocks.push_back({{"address", block.Address()},
                      {"size", block.Size()},
                      {"data", std::vector<int>(data.begin(), data.end())}});
  }
  return blocks;
}

void PrintBlocksText(std::ostream& out, const BurnImage& image) {
  for (std::size_t i = 0; i < image.SectionCount(); ++i) {
    const ObjectImage& block = image.Blocks()[i];
    // The int casts make uint8_t values print as numbers, not characters.
    out << "block " << i << ": address " << block.Address() << " size " << int(block.Size()) << " data";
    for (std::uint8_t byte : block.Data()) out << ' ' << int(byte);
    out << "\n";
  }
}

}  // namespace

int RunXcfgCommand(CommandContext& context) {
  const auto& args = context.arguments;
  const bool json = args.size() == 2 && args[1] == "--json";
  // Accepted forms are "FILE" and "FILE --json"; any other second argument, or more than two, is a
  // usage error.
  if (args.empty() || args.size() > 2 || (args.size() == 2 && !json)) {
    context.err << "usage: vn4820-cli xcfg FILE [--json]\n";
    return kExitUsage;
  }
  BurnImage image;
  const BurnParseResult result = ParseBurnFile(args[0], image);
  const std::string message(BurnParseMessage(result.outcome));
  // The refusal as the burn dialog shows it: with the line and what is wrong.
  const std::string refusal = BurnRefusalMessage(result);
  if (json) {
    nlohmann::json record = {{"outcome", OutcomeName(result.outcome)},
                             {"message", message},
                             {"sections", result ? image.SectionCount() : 0},
                             {"blocks", BlocksJson(image, result)}};
    if (!result) {
      record["detail"] = refusal;
      // The line is included for every refusal, as 0 when the refusal concerns no line.
      record["line"] = result.lineNumber;
    }
    context.out << record.dump() << "\n";
  } else if (result) {
    context.out << "accepted: " << int(image.SectionCount()) << " object sections\n";
    PrintBlocksText(context.out, image);
  } else {
    context.out << OutcomeName(result.outcome) << ": " << refusal << "\n";
    if (result.lineNumber != 0) context.out << "line " << result.lineNumber << "\n";
    // The Unopenable reason goes to the error stream, apart from the outcome line on standard
    // output.
    if (!result.unopenableReason.empty()) context.err << result.unopenableReason << "\n";
  }
  return result ? kExitOk : kExitFailed;
}

int RunBurnCommand(CommandContext& context) {
  if (context.arguments.size() != 1) {
    context.err << "usage: vn4820-cli burn FILE\n";
    return kExitUsage;
  }
  Session session(context.global, context.out, context.err);
  if (!session.valid()) return session.RefuseInvalid();
  if (const int connected = session.Connect(); connected != kExitOk) return connected;
  Tester& tester = session.tester();
  MainWindowState& state = tester.state();
  // Progress is reset before the burn, so a stop or failure leaves the percent of the last object
  // written.
  state.burnProgress = 0;
  // Ctrl-C or SIGTERM stops the burn between two writes instead of cutting it off.
  const StopSignals signals;
  const BurnResult result = BurnConfigurationFile(
      tester.controller(), context.arguments[0], state.burnImage,
      [&](int percent) {
        state.burnProgress = percent;
        session.PrintLine("progress: " + std::to_string(percent) + "%");
      },
      [&] { return signals.requested(); });
  switch (result.outcome) {
    case BurnOutcome::Stopped:
      context.err << "vn4820-cli: " << kBurnStoppedLine << "\n";
      // A stopped burn exits with the code the caught signal calls for, not kExitFailed.
      return signals.ExitCode();
    case BurnOutcome::Burned:
      session.PrintLine("burned: " + context.arguments[0]);
      return kExitOk;
    case BurnOutcome::FileRefused:
      session.PrintLine(result.message);
      if (!result.parse.unopenableReason.empty()) context.err << result.parse.unopenableReason << "\n";
      return kExitFailed;
    case BurnOutcome::BurnFailed:
      // A failed burn prints nothing here; its log line was already appended by
      // BurnConfigurationFile.
      return kExitBoard;
  }
  // Reached only for a value outside the listed outcomes, which is treated as a board failure.
  return kExitBoard;
}

}  // namespace vn::cli
