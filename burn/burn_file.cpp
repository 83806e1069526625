/*
 * Parses a configuration file's bytes into a BurnImage. ParseBurnFile reads the file up to
 * kBurnFileLimit and passes the bytes to ParseBurnBytes. That function feeds each line to an
 * XcfgParser that fills a separate image, and copies that image into the caller's only when no
 * line was rejected, a header was seen and at least one object section exists. The caller's image
 * is cleared on every path first.
 */
#include "burn/burn_file.h"

#include "burn/xcfg_parser.h"
#include "platform/regular_file.h"

namespace vn {

namespace {

// Runs the parser over every line and then over the end of the file.
BurnRejection ParseLines(std::string_view bytes, XcfgParser& parser) {
  std::size_t lineNumber = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    // With no newline left, the rest is taken as the last line, so a file without a final line end
    // loses nothing; a trailing newline empties bytes and ends the loop without an extra empty
    // line.
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Pre-increment makes line numbers 1-based, matching BurnParseResult::lineNumber, where 0
    // means no line.
    const BurnRejection rejection = parser.TakeLine(line, ++lineNumber);
    if (rejection != BurnRejection::None) return rejection;
  }
  return parser.Finish();
}

}  // namespace

BurnParseResult ParseBurnBytes(std::string_view bytes, BurnImage& image) {
  image.Clear();
  // Parsing into a local image keeps the caller's image cleared for every outcome but acceptance.
  BurnImage parsed;
  XcfgParser parser(parsed);
  BurnParseResult result;
  result.rejection = ParseLines(bytes, parser);
  if (result.rejection != BurnRejection::None) {
    result.outcome = BurnParseOutcome::Rejected;
    result.lineNumber = parser.RejectedLine();
    result.overlappedLine = parser.OverlappedLine();
  } else if (!parser.HeaderSeen()) {
    result.outcome = BurnParseOutcome::HeaderMissing;
  } else if (parsed.SectionCount() == 0) {
    // A file cut short before its first object would otherwise burn nothing
    // and still report success.
    result.outcome = BurnParseOutcome::Rejected;
    result.rejection = BurnRejection::NoObjects;
  } else {
    image = parsed;
  }
  return result;
}

BurnParseResult ParseBurnFile(const std::string& path, BurnImage& image) {
  const FileReadResult read = ReadRegularFile(path, kBurnFileLimit);
  if (!read) {
    image.Clear();
    BurnParseResult result;
    result.outcome = BurnParseOutcome::Unopenable;
    result.unopenableReason = DescribeFileRefusal(path, read, kBurnFileLimit);
    return result;
  }
  return ParseBurnBytes(read.bytes, image);
}

}  // namespace vn
