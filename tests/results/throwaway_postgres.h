// A PostgreSQL server of the test's own: a cluster made in a new temporary
// folder, listening only on a Unix socket in that folder, stopped and
// removed when the object goes (also when the test failed). PostgreSQL will
// not run as root, so a root test runs it as the "postgres" system user.
// Tests look at problem() and skip with it when no server can be had.
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "results/line_server_connection.h"
#include "support/run_program.h"

namespace vn::test {

// The folder of initdb and pg_ctl: Debian's newest /usr/lib/postgresql/N/bin, else none.
inline std::filesystem::path PostgresBinaries() {
  std::filesystem::path best;
  int bestVersion = -1;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
    const int version = std::atoi(entry.path().filename().c_str());
    if (version > bestVersion && std::filesystem::exists(entry.path() / "bin" / "initdb")) {
      bestVersion = version;
      best = entry.path() / "bin";
    }
  }
  return best;
}

class ThrowawayPostgres {
 public:
  ThrowawayPostgres() {
    binaries_ = PostgresBinaries();
    if (binaries_.empty()) {
      problem_ = "no PostgreSQL server programs (/usr/lib/postgresql/N/bin; Debian package postgresql)";
      return;
    }
    std::string pattern = JoinPath(TemporaryDirectory(), "vn4820-pg-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
      problem_ = "cannot make a temporary folder";
      return;
    }
    folder_ = pattern;
    if (::geteuid() == 0 && !HandToPostgresUser()) return;
    if (Run({(binaries_ / "initdb").string(), "-D", data(), "-U", "vn", "-A", "trust", "-E", "UTF8", "--no-sync"}) != 0) {
      problem_ = "initdb failed; see " + commandLog();
      return;
    }
    if (!Start()) problem_ = "the server did not start; see " + log();
  }

  ~ThrowawayPostgres() {
    if (folder_.empty()) return;
    Run({(binaries_ / "pg_ctl").string(), "-D", data(), "-m", "immediate", "-w", "stop"});
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  ThrowawayPostgres(const ThrowawayPostgres&) = delete;
  ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

  // Empty when the server runs.
  const std::string& problem() const { return problem_; }

  bool Start() {
    const std::string options = "-k " + folder_.string() + " -c listen_addresses='' -F";
    return Run({(binaries_ / "pg_ctl").string(), "-D", data(), "-l", log(), "-w", "-t", "120", "-o", options, "start"}) == 0;
  }
  // Immediate: as if the server's computer lost power.
  bool Stop() { return Run({(binaries_ / "pg_ctl").string(), "-D", data(), "-m", "immediate", "-w", "stop"}) == 0; }

  // The URI of a database on this server (the socket folder as the host, percent-encoded).
  std::string Uri(const std::string& database = "postgres") const {
    std::string host;
    for (const char c : folder_.string()) host += c == '/' ? std::string("%2F") : std::string(1, c);
    return "postgresql://vn@" + host + "/" + database;
  }

  // A fresh database for one test.
  bool CreateDatabase(const std::string& name) {
    std::string error;
    const auto connection = ServerConnection::Open(Uri(), std::chrono::seconds(30), nullptr, error);
    return connection && connection->Run("CREATE DATABASE " + name);
  }

  // A login that must give its password (the server's other logins are
  // trusted); true once the server asks it for the password.
  bool AddPasswordLogin(const std::string& user, const std::string& password) {
    Query("postgres", "CREATE ROLE " + user + " LOGIN PASSWORD '" + password + "'");
    if (Query("postgres", "SELECT count(*) FROM pg_roles WHERE rolname = '" + user + "'") != "1") return false;
    const std::string hba = (std::filesystem::path(data()) / "pg_hba.conf").string();
    std::stringstream rules;
    rules << std::ifstream(hba).rdbuf();
    std::ofstream(hba, std::ios::trunc) << "local all " << user << " scram-sha-256\n" << rules.str();  // owner and mode kept
    return Query("postgres", "SELECT pg_reload_conf()") == "t";
  }

  // The first column of the first row of a query, empty when it fails.
  std::string Query(const std::string& database, const std::string& sql) const {
    std::string error;
    std::string value;
    const auto connection = ServerConnection::Open(Uri(database), std::chrono::seconds(30), nullptr, error);
    if (connection)
      connection->Run(sql, {}, [&](const std::vector<std::string>& row) {
        if (value.empty()) value = row.empty() ? std::string() : row[0];
      });
    return value;
  }

 private:
  std::string data() const { return (folder_ / "data").string(); }
  std::string log() const { return (folder_ / "server.log").string(); }  // the server's, written as its user
  std::string commandLog() const { return (folder_ / "commands.log").string(); }

  bool HandToPostgresUser() {
    const passwd* user = ::getpwnam("postgres");
    if (user == nullptr || ::chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
      problem_ = "running as root, and there is no postgres system user to run the server as";
      return false;
    }
    asPostgres_ = true;
    return true;
  }

  int Run(std::vector<std::string> args) const {
    if (asPostgres_) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
    return RunProgram(std::move(args), commandLog());
  }

  std::filesystem::path binaries_;
  std::filesystem::path folder_;
  bool asPostgres_ = false;
  std::string problem_;
};

}  // namespace vn::test
