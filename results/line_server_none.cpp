// A build without the PostgreSQL client: no line server.
#include "results/line_server.h"

namespace vn {

bool LineServerSupported() { return false; }

std::unique_ptr<LineSender> StartLineSender(const std::string&, const std::string&, const SenderTiming&, OutboxKeeping) {
  return nullptr;
}

ReportLoad LoadServerReport(const std::string&, const DayRange&, std::optional<ProcessTrends>) {
  ReportLoad load;
  load.problem = kNoLineServerText;
  return load;
}

CsvExport ExportServerCsv(const std::string&, const DayRange&) {
  CsvExport out;
  out.problem = kNoLineServerText;
  return out;
}

}  // namespace vn
