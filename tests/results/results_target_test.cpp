// Where --results sends the records: a folder, or a line server with its outbox.
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "results/results_target.h"

namespace vn {
namespace {

TEST(ResultsTargetTest, AUriIsALineServerWithAnOutbox) {
  struct Case {
    std::string results, outbox, workdir;
    ResultsTarget expected;
  };
  const Case cases[] = {
      {"records", "", "", {"records", ""}},
      {"postgres-folder", "", "w", {"postgres-folder", ""}},
      {"postgresql://vn@line/db", "", "", {JoinPath(".", "Outbox"), "postgresql://vn@line/db"}},
      {"postgres://vn@line/db", "", "w", {JoinPath("w", "Outbox"), "postgres://vn@line/db"}},
      {"postgresql://vn@line/db", "box", "w", {"box", "postgresql://vn@line/db"}},
  };
  for (const Case& c : cases) {
    const ResultsTarget target = ChooseResultsTarget(c.results, c.outbox, c.workdir);
    EXPECT_EQ(target.folder, c.expected.folder) << c.results;
    EXPECT_EQ(target.server, c.expected.server) << c.results;
  }
}

TEST(ResultsTargetTest, AServerIsNamedWithoutItsPassword) {
  const std::pair<std::string, std::string> cases[] = {
      {"postgresql://vn@line:5432/db", "postgresql://vn@line:5432/db"},
      {"postgresql://vn:secret@line:5432/db", "postgresql://vn@line:5432/db"},
      {"postgres://vn:s%40cret@line/db?sslmode=require&password=x", "postgres://vn@line/db"},
      {"postgresql://line", "postgresql://line"},
      {"postgresql:///db?host=/run/pg", "postgresql:///db"},
  };
  for (const auto& [uri, label] : cases) EXPECT_EQ(ServerLabel(uri), label) << uri;
}

}  // namespace
}  // namespace vn
