// "doctor": for the station engineer whose board is not found or does not
// answer. Lists every HID interface with the reason it is or is not the
// board, checks this account's access to the board's node, connects, times
// small reads against the 1 ms floor of a full-speed HID link, and checks the
// controller's matrix against the tester and the configuration. Ends with one
// verdict line: "doctor: board ready" (exit 0) or what is wrong (exit 3).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/session.h"
#include "controller/connection_sequence.h"
#include "engine/node_matrix.h"
#include "link/board_identity.h"
#include "link/hidraw_sysfs.h"
#include "link/node_access.h"

namespace vn::cli {

namespace {

// Number of information-block reads that TimeRoundTrips times. With all 200 succeeding, p99 takes
// index 198, the second-slowest read.
constexpr int kRoundTrips = 200;
// Only printed beside the measured times as the shortest round trip a full-speed HID link allows;
// no measured time is compared with it.
constexpr double kFullSpeedFloorMs = 1.0;

// An empty configFile means no file is loaded, and MatrixProblem uses the parameters the tester
// already holds.
struct DoctorOptions {
  std::string configFile;
  bool json = false;
};

// A failed read counts in reads and failures but adds no time, so the percentiles and max describe
// successful reads only and stay zero when none succeeded.
struct RoundTrips {
  int reads = 0;
  int failures = 0;
  double p50Ms = 0, p99Ms = 0, maxMs = 0;
};

// Filled step by step by RunDoctorCommand. Each step after the interface scan runs only while
// problem is empty, so problem holds the first thing found wrong.
struct Findings {
  nlohmann::json interfaces = nlohmann::json::array();
  // The first interface with no mismatch reasons. Later matches are still listed as the bridge but
  // never chosen.
  std::optional<HidDeviceInfo> board;
  std::optional<NodeAccess> access;
  std::optional<RoundTrips> roundTrips;
  std::string problem;  // empty: the board is ready
  bool json = false;    // the findings are printed as one JSON object at the end
};

// In JSON mode every line is dropped, so stdout carries only the final JSON object.
void Say(Session& session, const Findings& findings, const std::string& line) {
  if (!findings.json) session.PrintLine(line);
}

std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// Returns the first usage error, or empty. A repeated --config keeps its last value, and
// "--json=x" is an unknown option.
std::string ParseDoctorOptions(const std::vector<std::string>& args, DoctorOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (TakeOptionValue(args, i, "--config", value))
      options.configFile = value;
    else if (args[i] == "--json")
      options.json = true;
    else
      return UnknownOptionError(args, i, {"--config"});
  }
  return {};
}

// Interfaces the kernel has but the HID library did not list, so none is left unexplained.
std::vector<HidDeviceInfo> WithSysfsOnlyNodes(std::vector<HidDeviceInfo> listed, const std::string& backendName) {
  // Other backends are returned as listed. Matching is by path alone, so a node the library
  // already listed is never added twice.
  if (backendName != "hidapi") return listed;
  for (const HidrawNode& node : ReadHidrawNodes()) {
    const bool known = std::any_of(listed.begin(), listed.end(),
                                   [&](const HidDeviceInfo& info) { return info.path == node.info.path; });
    if (!known) listed.push_back(node.info);
  }
  return listed;
}

// Every interface gets a JSON entry, even after a board is found. Its reason text is what both
// PrintInterfaces and the JSON output show.
void ExamineInterfaces(Session& session, Findings& findings) {
  HidBackend& backend = session.tester().backend();
  for (const HidDeviceInfo& info : WithSysfsOnlyNodes(backend.Enumerate(), backend.Name())) {
    const std::string reasons = BoardMismatchReasons(info);
    if (reasons.empty() && !findings.board) findings.board = info;
    findings.interfaces.push_back({{"path", info.path},
                                   {"vendorId", Hex4(info.vendorId)},
                                   {"productId", Hex4(info.productId)},
                                   {"releaseNumber", Hex4(info.releaseNumber)},
                                   {"interfaceNumber", info.interfaceNumber},
                                   {"board", reasons.empty()},
                                   {"reason", reasons.empty() ? "the board's bridge" : "not the board: " + reasons}});
  }
}

void PrintInterfaces(Session& session, const Findings& findings) {
  session.PrintLine("HID interfaces: " + std::to_string(findings.interfaces.size()));
  for (const nlohmann::json& i : findings.interfaces) {
    session.PrintLine("  " + i["path"].get<std::string>() + "  " + i["vendorId"].get<std::string>() + ":" +
                      i["productId"].get<std::string>() + " release " + i["releaseNumber"].get<std::string>() +
                      " interface " + std::to_string(i["interfaceNumber"].get<int>()) + "  " +
                      i["reason"].get<std::string>());
  }
}

// Called only when a board was found, since it dereferences findings.board. Access is checked only
// for the hidapi backend and a node under /dev/. Otherwise access stays unset, PrintAccess prints
// nothing and the JSON has no access key.
void CheckAccess(Session& session, Findings& findings) {
  if (session.tester().backend().Name() != "hidapi" || findings.board->path.rfind("/dev/", 0) != 0) return;
  findings.access = CheckNodeAccess(findings.board->path);
  if (!findings.access->ok()) findings.problem = "this account may not open " + findings.board->path;
}

void PrintAccess(Session& session, const Findings& findings) {
  if (!findings.access) return;
  const NodeAccess& a = *findings.access;
  session.PrintLine("access: " + findings.board->path + " " + a.mode + " " + a.owner + ":" + a.group +
                    (a.ok() ? ", this account may read and write it" : ", this account may not open it"));
  session.PrintLine(std::string("  udev rule: ") + (a.udevRule.empty() ? "not installed" : a.udevRule) +
                    "; this account is " + (a.inGroup ? "" : "not ") + "in the group " + a.group);
  for (const std::string& fix : a.fixes) session.PrintLine("  fix: " + fix);
}

// Takes the element at share times size, truncated and clamped to the last index. 200 times give
// index 100 for 0.50 and 198 for 0.99. One time gives index 0 for both, and none gives 0.
double Percentile(std::vector<double> sorted, double share) {
  if (sorted.empty()) return 0;
  const std::size_t index = std::min(sorted.size() - 1, static_cast<std::size_t>(share * sorted.size()));
  return sorted[index];
}

RoundTrips TimeRoundTrips(Controller& controller) {
  RoundTrips trips;
  std::vector<double> ms;
  for (int i = 0; i < kRoundTrips; ++i) {
    const auto start = std::chrono::steady_clock::now();
    // Each trip reads the information block at address 0. A result other than Done counts as a
    // failure, and its time is discarded.
    const bool done = controller.MemoryRead(0, ObjectTable::kInformationBlockSize) == TransferResult::Done;
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    ++trips.reads;
    if (done)
      ms.push_back(took.count());
    else
      ++trips.failures;
  }
  std::sort(ms.begin(), ms.end());
  trips.p50Ms = Percentile(ms, 0.50);
  trips.p99Ms = Percentile(ms, 0.99);
  // ms is sorted, so its last element is the slowest successful read.
  trips.maxMs = ms.empty() ? 0 : ms.back();
  return trips;
}

std::string Millis(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f ms", ms);
  return text;
}

// The controller must report exactly the tester's channel counts; only then are the
// configuration's valid X and Y channels checked against them. Returns the first problem as text,
// or empty.
std::string MatrixProblem(const ObjectTable& table, const TestParameters& parameters) {
  const std::string reported = std::to_string(table.matrixXSize()) + " x " + std::to_string(table.matrixYSize());
  if (table.matrixXSize() != kXChannelCount || table.matrixYSize() != kYChannelCount)
    return "the controller reports a " + reported + " matrix; the tester needs " + std::to_string(kXChannelCount) +
           " x " + std::to_string(kYChannelCount);
  if (parameters.x_channel_valid > table.matrixXSize() || parameters.y_channel_valid > table.matrixYSize())
    return "the configuration uses " + std::to_string(parameters.x_channel_valid) + " x " +
           std::to_string(parameters.y_channel_valid) + " channels, more than the controller's " + reported;
  return {};
}

// A Discover failure ends the check before connecting. The connection result is held back until
// the matrix is checked, so a table that was read but does not fit is reported as a matrix
// problem, not as "does not answer".
void ConnectAndMeasure(Session& session, Findings& findings) {
  Tester& tester = session.tester();
  if (session.Discover() != kExitOk) {
    findings.problem = "the board was listed but could not be opened";
    return;
  }
  const bool connected = session.ConnectController() == kExitOk;
  const ObjectTable& table = tester.controller().table();
  // A zero X size is taken to mean no table was read, and the matrix check is skipped.
  if (table.matrixXSize() != 0) {
    Say(session, findings, "matrix: " + std::to_string(table.matrixXSize()) + " x " + std::to_string(table.matrixYSize()) +
                      ", objects: " + std::to_string(table.objectCount()));
    const std::string matrix = MatrixProblem(table, tester.state().testParameters);
    if (!matrix.empty()) {
      findings.problem = matrix;
      return;
    }
  }
  if (!connected) {
    findings.problem = "the board does not answer as the tester expects";
    return;
  }
  // Timing runs only on a connected controller whose matrix fits.
  findings.roundTrips = TimeRoundTrips(tester.controller());
  const RoundTrips& t = *findings.roundTrips;
  Say(session, findings, "round trips of " + std::to_string(t.reads) + " small reads: p50 " + Millis(t.p50Ms) + ", p99 " +
                    Millis(t.p99Ms) + ", max " + Millis(t.maxMs) + ", " + std::to_string(t.failures) +
                    " failed (a full-speed HID link takes at least " + Millis(kFullSpeedFloorMs) + ")");
  // A single failed read makes the board not ready, even when all the others succeeded.
  if (t.failures > 0) findings.problem = std::to_string(t.failures) + " of " + std::to_string(t.reads) + " reads failed";
}

// The access and roundTrips keys appear only when their step ran. ready and verdict both follow
// problem, so the JSON verdict matches the text line.
nlohmann::json FindingsJson(const Findings& f) {
  nlohmann::json j = {{"interfaces", f.interfaces}, {"ready", f.problem.empty()},
                      {"verdict", f.problem.empty() ? "board ready" : f.problem}};
  if (f.access)
    j["access"] = {{"node", f.board->path}, {"readable", f.access->readable}, {"writable", f.access->writable},
                   {"mode", f.access->mode},  {"group", f.access->group},        {"inGroup", f.access->inGroup},
                   {"udevRule", f.access->udevRule}, {"fixes", f.access->fixes}};
  if (f.roundTrips)
    j["roundTrips"] = {{"reads", f.roundTrips->reads}, {"failures", f.roundTrips->failures},
                       {"p50Ms", f.roundTrips->p50Ms}, {"p99Ms", f.roundTrips->p99Ms}, {"maxMs", f.roundTrips->maxMs},
                       {"floorMs", kFullSpeedFloorMs}};
  return j;
}

}  // namespace

// The configuration is loaded before any board work because MatrixProblem reads the parameters it
// sets; a refused --config ends with kExitUsage.
int RunDoctorCommand(CommandContext& context) {
  DoctorOptions options;
  if (const std::string error = ParseDoctorOptions(context.arguments, options); !error.empty()) {
    context.err << "doctor: " << error << "\n";
    return kExitUsage;
  }
  Session session(context.global, context.out, context.err);
  if (!session.valid()) return session.RefuseInvalid();
  // The log stream is switched off as well, along with the lines Say drops.
  if (options.json) session.SetLogStream(nullptr);
  if (!options.configFile.empty() && !LoadConfiguration(session, options.configFile)) return kExitUsage;
  Findings findings;
  findings.json = options.json;
  ExamineInterfaces(session, findings);
  if (!options.json) PrintInterfaces(session, findings);
  // With no board found, the access check and connection are skipped, and this becomes the
  // verdict.
  if (!findings.board) findings.problem = "no HID interface is the test board";
  if (findings.board) CheckAccess(session, findings);
  if (!options.json) PrintAccess(session, findings);
  if (findings.problem.empty()) ConnectAndMeasure(session, findings);
  if (options.json)
    session.PrintLine(FindingsJson(findings).dump());
  else
    session.PrintLine("doctor: " + (findings.problem.empty() ? std::string("board ready") : findings.problem));
  // Every problem, whether it is access, matrix, connection or failed reads, exits with
  // kExitBoard.
  return findings.problem.empty() ? kExitOk : kExitBoard;
}

}  // namespace vn::cli
