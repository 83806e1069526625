#include "results/results_target.h"

#include "platform/paths.h"

namespace vn {

bool IsServerUri(const std::string& text) {
  return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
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
