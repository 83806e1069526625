// The line server with real station processes: eight stations sending at
// once, the server stopped in the middle of a batch and started again, and a
// station that starts while the server is unreachable.
#include <gtest/gtest.h>

#if defined(VN_HAVE_LINE_SERVER)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "results/line_server.h"
#include "results/record_store.h"
#include "results/throwaway_postgres.h"
#include "support/run_program.h"
#include "support/wait_for.h"
#include "results/results_folder.h"

namespace vn {
namespace {

namespace fs = std::filesystem;

using test::WaitFor;

// vn4820-cli with the arguments; its output goes to out and err files.
pid_t StartCli(std::vector<std::string> args, const fs::path& out, const fs::path& err) {
  args.insert(args.begin(), VN_CLI_EXECUTABLE);
  return test::SpawnProgram(std::move(args), out.string(), err.string());
}

std::size_t Occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find(piece, at)) != std::string::npos; at += piece.size()) ++count;
  return count;
}

// Films per station of the eight-station run; VN_LINE_FILMS sets another count.
int FilmsPerStation() {
  const char* films = std::getenv("VN_LINE_FILMS");
  return films != nullptr && std::atoi(films) > 0 ? std::atoi(films) : 200;
}

class LineServerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.problem().empty()) GTEST_SKIP() << "no PostgreSQL server for the test: " << server.problem();
    dir = test::FreshFolder("line-stations");
    ASSERT_TRUE(server.CreateDatabase("line"));
    uri = server.Uri("line");
  }
  void TearDown() override { fs::remove_all(dir); }

  // A station testing films on the simulated board, sending to the server through its outbox.
  pid_t StartStation(const std::string& station, const std::string& outbox, int films, const std::string& target) {
    return StartCli({"--simulate", "--workdir", dir.string(), "--results", target, "--outbox", (dir / outbox).string(),
                     "--station", station, "test", "--count", std::to_string(films)},
                    dir / (station + ".out"), dir / (station + ".err"));
  }

  int ServerFilms() const { return std::atoi(server.Query("line", "SELECT count(*) FROM films").c_str()); }
  int DistinctServerFilms() const {
    return std::atoi(server.Query("line", "SELECT count(DISTINCT id) FROM films").c_str());
  }
  int OutboxFilms(const std::string& outbox) const {
    StoreResult opened;
    const auto store = RecordStore::Open((dir / outbox).string(), false, opened);
    return store ? store->recordCount() : 0;
  }
  int Unsent(const std::string& outbox) const {
    StoreResult opened;
    const auto store = RecordStore::Open((dir / outbox).string(), false, opened);
    return store ? store->unsentCount() : -1;
  }
  // "send" for an outbox; its exit code.
  int Send(const std::string& outbox) {
    return test::ExitCodeOf(StartCli({"--results", uri, "--outbox", (dir / outbox).string(), "send"}, dir / "send.out",
                               dir / "send.err"));
  }

  test::ThrowawayPostgres server;
  fs::path dir;
  std::string uri;
};

// Four stations with outboxes of their own and four sharing one (stations on one PC).
TEST_F(LineServerProcessTest, EightStationsSendEveryRecordOnce) {
  const int films = FilmsPerStation();
  const auto started = std::chrono::steady_clock::now();
  std::vector<pid_t> stations;
  for (int s = 0; s < 8; ++s)
    stations.push_back(StartStation("line-" + std::to_string(s), s < 4 ? "outbox-" + std::to_string(s) : "outbox-pc",
                                    films, uri));
  for (const pid_t pid : stations) EXPECT_EQ(test::ExitCodeOf(pid), 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("8 stations x %d films: %.1f s until every station ended\n", films, seconds);
  EXPECT_EQ(ServerFilms(), 8 * films);
  EXPECT_EQ(DistinctServerFilms(), 8 * films);
  for (const char* outbox : {"outbox-0", "outbox-3", "outbox-pc"}) EXPECT_EQ(Unsent(outbox), 0) << outbox;

  ASSERT_EQ(test::ExitCodeOf(StartCli({"--workdir", dir.string(), "report", uri}, dir / "report.out", dir / "report.err")), 0);
  const std::string report = test::FileText(dir / "report.out");
  EXPECT_NE(report.find("films: " + std::to_string(8 * films) + "\n"), std::string::npos) << report;
  for (int s = 0; s < 8; ++s)
    EXPECT_EQ(Occurrences(report, "  line-" + std::to_string(s) + "  films " + std::to_string(films)), 1u) << report;
  EXPECT_TRUE(fs::exists(dir / "report.html"));
}

// The server stops while a station tests and starts again: the station
// keeps testing, says once that the server is away, and every film arrives once.
TEST_F(LineServerProcessTest, TheServerGoingAwayMidBatchLosesAndRepeatsNothing) {
  constexpr int kFilms = 400;
  const pid_t station = StartStation("line-1", "outbox", kFilms, uri);
  ASSERT_TRUE(WaitFor([&] { return ServerFilms() > 0; }));
  ASSERT_TRUE(server.Stop());
  const int whenStopped = OutboxFilms("outbox");
  ASSERT_TRUE(WaitFor([&] { return OutboxFilms("outbox") >= whenStopped + 30; })) << "the station stopped testing";
  ASSERT_TRUE(server.Start());
  EXPECT_EQ(test::ExitCodeOf(station), 0);
  // The station may have ended before it could send the rest; they wait for the send command.
  const int leftBehind = Unsent("outbox");
  std::printf("records the station left for the send command: %d\n", leftBehind);
  if (leftBehind != 0) EXPECT_EQ(Send("outbox"), 0) << test::FileText(dir / "send.err");
  EXPECT_EQ(ServerFilms(), kFilms);
  EXPECT_EQ(DistinctServerFilms(), kFilms);
  EXPECT_EQ(Unsent("outbox"), 0);
  const std::string err = test::FileText(dir / "line-1.err");
  EXPECT_EQ(Occurrences(err, "the line server does not answer"), 1u) << err;
  EXPECT_EQ(Occurrences(err, "not recorded"), 0u) << err;
}

// A server that is not there at the start (a wrong port): the films are
// recorded in the outbox, the exit code is the films' own, the terminal says
// how many records wait, and "send" delivers them once the server is there.
TEST_F(LineServerProcessTest, AStationStartsWhileTheServerIsUnreachable) {
  const std::string wrongPort = "postgresql://vn@127.0.0.1:1/line";
  ASSERT_EQ(test::ExitCodeOf(StartStation("line-1", "outbox", 5, wrongPort)), 0);
  EXPECT_EQ(Unsent("outbox"), 5);
  const std::string err = test::FileText(dir / "line-1.err");
  EXPECT_NE(err.find("5 records wait in " + (dir / "outbox").string()), std::string::npos) << err;
  EXPECT_LE(Occurrences(err, "the line server does not answer"), 1u) << err;

  EXPECT_EQ(Send("outbox"), 0) << test::FileText(dir / "send.err");
  EXPECT_NE(test::FileText(dir / "send.out").find("sent: 5\nwaiting: 0\n"), std::string::npos);
  EXPECT_EQ(ServerFilms(), 5);
  EXPECT_EQ(Send("outbox"), 0);
  EXPECT_EQ(ServerFilms(), 5) << "sending again adds nothing";
}

// A server that refuses the station says why with the first film, in words
// that tell a wrong password from a server that is away; the film waits in
// the outbox either way.
TEST_F(LineServerProcessTest, AServerThatRefusesTheStationSaysWhyWithTheFirstFilm) {
  ASSERT_TRUE(server.AddPasswordLogin("station", "right"));
  const auto as = [&](const std::string& login, const std::string& database) {
    std::string target = server.Uri(database);
    return target.replace(target.find("vn@"), 3, login + "@");
  };
  server.Query("line", "GRANT ALL ON SCHEMA public TO station");
  ASSERT_TRUE(WaitFor([&] {  // the server reads its new rule when it gets round to it
    std::string error;
    return ServerConnection::Open(as("station:wrong", "line"), std::chrono::seconds(30), nullptr, error) == nullptr;
  }));
  const struct {
    const char* name;
    std::string target;
    const char* said;
  } cases[] = {
      {"a wrong password", as("station:wrong", "line"), "the line server refuses the password (密码错误)"},
      {"no such database", server.Uri("no_such_line"), "the line server has no such database or user"},
      {"nothing listens", "postgresql://vn@127.0.0.1:1/line", "the line server does not answer"},
  };
  int outbox = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string box = "refused-" + std::to_string(++outbox);
    EXPECT_EQ(test::ExitCodeOf(StartStation("line-1", box, 1, c.target)), 0);
    const std::string err = test::FileText(dir / "line-1.err");
    EXPECT_EQ(Occurrences(err, c.said), 1u) << err;
    EXPECT_EQ(Unsent(box), 1);
  }
  EXPECT_EQ(test::ExitCodeOf(StartStation("line-1", "accepted", 1, as("station:right", "line"))), 0);
  EXPECT_EQ(Occurrences(test::FileText(dir / "line-1.err"), "the line server"), 0u) << test::FileText(dir / "line-1.err");
}

}  // namespace
}  // namespace vn

#else

TEST(LineServerProcessTest, NeedsTheLineServer) { GTEST_SKIP() << "this build has no line server (no PostgreSQL client)"; }

#endif
