#include "results/results_target.h"

#include <array>
#include <sstream>

#include "platform/paths.h"
#include "results/line_server.h"

namespace vn {

bool IsServerUri(const std::string& text) {
  return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
}

bool IsConnectionString(const std::string& text) {
  static constexpr std::array<std::string_view, 12> kKeywords = {
      "host", "hostaddr", "port", "dbname", "user", "password", "passfile", "sslmode", "service",
      "connect_timeout", "options", "application_name"};
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) continue;
    for (std::string_view keyword : kKeywords)
      if (std::string_view(word).substr(0, equals) == keyword) return true;
  }
  return false;
}

std::string ResultsTargetProblem(const std::string& results, const std::string& outbox) {
  const bool server = IsServerUri(results);
  if (server && !LineServerSupported()) return std::string("--results: ") + kNoLineServerText;
  if (!server && IsConnectionString(results))
    return "--results takes a folder or a line server as postgresql://USER@HOST/DB, not key=value words "
           "(the password goes in the URI or in the PGPASSWORD variable)";
  if (!server && !outbox.empty()) return "--outbox goes with --results postgresql://...";
  return {};
}

std::string ServerLabel(const std::string& uri) {
  // "scheme://user:password@host/..." keeps "user@"; a password in the query stays out too.
  const std::size_t start = uri.find("://");
  const std::size_t hostEnd = uri.find_first_of("/?", start == std::string::npos ? 0 : start + 3);
  std::string label = uri.substr(0, hostEnd);
  const std::size_t at = label.rfind('@');
  const std::size_t colon = label.find(':', start + 3);
  if (at != std::string::npos && colon != std::string::npos && colon < at) label.erase(colon, at - colon);
  if (hostEnd != std::string::npos) label += uri.substr(hostEnd, uri.find('?', hostEnd) - hostEnd);
  return label;
}

ResultsTarget ChooseResultsTarget(const std::string& results, const std::string& outbox, const std::string& workdir) {
  if (!IsServerUri(results)) return {results, {}};
  if (!outbox.empty()) return {outbox, results};
  return {JoinPath(workdir.empty() ? std::string(".") : workdir, "Outbox"), results};
}

}  // namespace vn
