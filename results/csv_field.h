// One CSV row: fields joined with commas, a field quoted when it holds a
// comma, a quote, CR or LF, quotes inside doubled. Rows end in CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

// What a CSV file for a spreadsheet begins with, so that a spreadsheet on a
// Chinese system reads it as UTF-8 rather than in the system's code page.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string CsvField(std::string_view text);
std::string CsvRow(const std::vector<std::string>& fields);

// The fields of one row as CsvRow writes it (its CR LF optional); nullopt
// when a quote is left open.
std::optional<std::vector<std::string>> CsvRowFields(std::string_view row);

// A field a spreadsheet would run as a formula (one that begins with "=",
// "+", "-", "@", a tab or a CR) behind an apostrophe, which the spreadsheet
// shows as text; numbers such as "-12" or "+3.5" stay numbers.
std::string SpreadsheetSafe(std::string_view text);
// A row with every field spreadsheet-safe; a row that cannot be read as CSV
// is kept whole in a single field, safe as well.
std::string SpreadsheetSafeRow(std::string_view row);

}  // namespace vn
