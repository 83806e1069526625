// "report DIR [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--config FILE [--golden
// SAMPLE]] [--csv FILE]": the records of the days in range summarised on the
// terminal and in DIR/report.html; with a configuration, the process trends
// as well; with --csv, the records exported for a spreadsheet instead.
// Instead of DIR a line server's URI reads the whole line's records; its
// report.html goes into the working directory.
#include <ostream>

#include "cli/commands.h"
#include "config/config_file.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "results/line_server.h"
#include "results/record_export.h"
#include "results/report_html.h"
#include "results/report_loader.h"
#include "results/report_summary.h"
#include "results/results_target.h"

namespace vn::cli {

namespace {

struct ReportOptions {
  std::string folder;
  DayRange range;
  ReportHeading heading;
  std::string configFile;  // with it, the process trends
  std::string goldenFile;  // with it, the mean shift from the golden sample
  std::string csvFile;     // with it, the records go to this CSV file instead
};

std::string TakeDay(const std::string& name, const std::string& text, std::optional<int>& day) {
  day = ParseIsoDay(text);
  return day ? std::string() : name + " needs a day as YYYY-MM-DD";
}

std::string ParseReportOptions(const std::vector<std::string>& args, ReportOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    std::string error;
    if (TakeOptionValue(args, i, "--from", value)) {
      error = TakeDay("--from", options.heading.from = value, options.range.from);
    } else if (TakeOptionValue(args, i, "--to", value)) {
      error = TakeDay("--to", options.heading.to = value, options.range.to);
    } else if (TakeOptionValue(args, i, "--config", value)) {
      options.configFile = value;
    } else if (TakeOptionValue(args, i, "--golden", value)) {
      options.goldenFile = value;
    } else if (TakeOptionValue(args, i, "--csv", value)) {
      options.csvFile = value;
    } else if (args[i].rfind("--", 0) != 0 && options.folder.empty()) {
      options.folder = args[i];
    } else {
      error = "unknown argument '" + args[i] + "'";
    }
    if (!error.empty()) return error;
  }
  if (options.folder.empty()) return "needs the results directory";
  if (!options.goldenFile.empty() && options.configFile.empty()) return "--golden needs --config FILE";
  if (!options.csvFile.empty() && !options.configFile.empty()) return "--csv exports the records; it takes no --config";
  if (!options.csvFile.empty())
    if (std::string refusal = ExportTargetRefusal(options.csvFile); !refusal.empty()) return "--csv: " + refusal;
  if (options.range.from && options.range.to && *options.range.from > *options.range.to)
    return "--from is after --to";
  options.heading.folder = IsServerUri(options.folder) ? ServerLabel(options.folder) : options.folder;
  if (IsServerUri(options.folder) && !LineServerSupported()) return kNoLineServerText;
  return {};
}

// The configuration (and golden sample) the trends classify nodes with;
// the operator's message on err when one is refused.
bool PrepareTrends(const ReportOptions& options, std::optional<ProcessTrends>& trends, std::ostream& err) {
  if (options.configFile.empty()) return true;
  ProcessTrends prepared;
  const ConfigParseResult parsed = ParseConfigFile(options.configFile, prepared.parameters);
  if (!parsed.ok()) {
    if (parsed.status == ConfigParseStatus::LineFailed) err << parsed.logLine << "\n";
    err << "report: " << parsed.message.text << "\n";
    return false;
  }
  if (!options.goldenFile.empty()) {
    const ReferenceLoad golden = LoadReferenceNodes(options.goldenFile, prepared.parameters);
    if (!golden.ok) {
      err << "report: " << golden.error << "\n";
      return false;
    }
    prepared.goldenFile = options.goldenFile;
    prepared.golden = golden.nodes;
  }
  trends = std::move(prepared);
  return true;
}

int ExportCsv(CommandContext& context, const ReportOptions& options) {
  const CsvExport exported = IsServerUri(options.folder) ? ExportServerCsv(options.folder, options.range)
                                                         : ExportRecordsCsv(options.folder, options.range);
  if (!exported.ok) {
    context.err << "report: " << exported.problem << "\n";
    return kExitFailed;
  }
  if (const AtomicWriteResult written = WriteFileAtomically(options.csvFile, exported.text); !written) {
    context.err << "report: cannot write " << options.csvFile << " (" << written.systemMessage << ")\n";
    return kExitFailed;
  }
  context.out << "records: " << exported.rows << "\n" << "csv: " << options.csvFile << "\n";
  return kExitOk;
}

// report.html goes beside the records it summarises; where that folder may
// only be read (an archive), and for a line server, into the working directory.
// The path written, empty when none could be (said on err).
std::string WriteReportPage(CommandContext& context, const ReportOptions& options, const std::string& html) {
  const std::string workdir = context.global.workdir.empty() ? "." : context.global.workdir;
  std::string path = JoinPath(IsServerUri(options.folder) ? workdir : options.folder, "report.html");
  AtomicWriteResult written = WriteFileAtomically(path, html);
  if (!written && !IsServerUri(options.folder)) {
    context.err << "report: cannot write " << path << " (" << written.systemMessage << "); the report goes to "
                << workdir << " instead\n";
    path = JoinPath(workdir, "report.html");
    written = WriteFileAtomically(path, html);
  }
  if (written) return path;
  context.err << "report: cannot write " << path << " (" << written.systemMessage << ")\n";
  return {};
}

}  // namespace

int RunReportCommand(CommandContext& context) {
  ReportOptions options;
  if (const std::string error = ParseReportOptions(context.arguments, options); !error.empty()) {
    context.err << "report: " << error << "\n";
    return kExitUsage;
  }
  if (!options.csvFile.empty()) return ExportCsv(context, options);
  std::optional<ProcessTrends> trends;
  if (!PrepareTrends(options, trends, context.err)) return kExitUsage;
  const bool server = IsServerUri(options.folder);
  const ReportLoad load = server ? LoadServerReport(options.folder, options.range, std::move(trends))
                                 : LoadReport(options.folder, options.range, std::move(trends));
  if (!load.ok) {
    if (server)
      context.err << "report: cannot read the line server " << load.problem << "\n";
    else
      context.err << "report: cannot read the directory " << options.folder << "\n";
    return kExitFailed;
  }
  context.out << ReportSummaryText(load.data);
  const std::string htmlPath = WriteReportPage(context, options, ReportHtml(load.data, options.heading));
  if (htmlPath.empty()) return kExitFailed;
  context.out << "report: " << htmlPath << "\n";
  for (const std::string& file : load.data.unreadableFiles) context.err << "report: left out " << file << "\n";
  return load.data.unreadableFiles.empty() ? kExitOk : kExitFailed;
}

}  // namespace vn::cli
