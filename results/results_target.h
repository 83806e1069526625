// Where a station's film records go: a results folder, or a line server
// (PostgreSQL) given by its connection URI, with the records waiting first in
// the station's outbox folder until the server has them.
#pragma once

#include <string>

namespace vn {

// "postgresql://..." or "postgres://...": a line server, not a folder.
bool IsServerUri(const std::string& text);

// Whether the text is a PostgreSQL connection string of key=value words
// ("host=line dbname=vn password=..."), which --results does not take: as a
// folder its name would keep the password on the disk.
bool IsConnectionString(const std::string& text);

// Why --results (with --outbox) cannot be used, for the usage error; empty
// when it can. It never repeats the text, which may hold a password.
std::string ResultsTargetProblem(const std::string& results, const std::string& outbox);

// The URI as a message may show it: without a password.
std::string ServerLabel(const std::string& uri);

struct ResultsTarget {
  std::string folder;  // the store written for every film: the results folder, or the outbox
  std::string server;  // the line server's URI; empty for a results folder
};

// results: a folder or a server URI. outbox: the outbox folder for a server,
// empty for the default "Outbox" in the working directory (empty: the current one).
ResultsTarget ChooseResultsTarget(const std::string& results, const std::string& outbox, const std::string& workdir);

}  // namespace vn
