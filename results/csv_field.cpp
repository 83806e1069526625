/*
 * Writes and reads single CSV rows and protects fields a spreadsheet would run as formulas.
 * SpreadsheetSafeRow splits a row with CsvRowFields, passes each field through SpreadsheetSafe,
 * and joins them again with CsvRow.
 */
#include "results/csv_field.h"

namespace vn {

namespace {

// "-12", "+3.5", "7": a decimal number a spreadsheet reads as one.
bool IsDecimalNumber(std::string_view text) {
  // The sign is optional, and digits and at most one point may come in any order. "5." and ".5"
  // count, while "+", "." and "1.2.3" do not.
  std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

std::string_view WithoutLineEnd(std::string_view row) {
  if (row.size() >= 2 && row.substr(row.size() - 2) == "\r\n") return row.substr(0, row.size() - 2);
  if (!row.empty() && row.back() == '\n') return row.substr(0, row.size() - 1);
  return row;
}

}  // namespace

std::string CsvField(std::string_view text) {
  // Without a comma, quote, CR or LF the field is copied unchanged, and an empty field stays
  // empty.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvRow(const std::vector<std::string>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) row += ',';
    row += CsvField(fields[i]);
  }
  return row + "\r\n";
}

std::optional<std::vector<std::string>> CsvRowFields(std::string_view row) {
  row = WithoutLineEnd(row);
  // Starting from one empty field, "" yields one empty field and "a," yields two.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    // A quote outside a quoted stretch just toggles the state, so a"b,c"d reads as one field,
    // ab,cd.
    if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  if (quoted) return std::nullopt;
  return fields;
}

std::string SpreadsheetSafe(std::string_view text) {
  // find_first_of with result 0 means the very first character is one of the triggers. "-12" stays
  // as it is, and "-A1" becomes "'-A1".
  if (text.empty() || text.find_first_of("=+-@\t\r", 0) != 0 || IsDecimalNumber(text)) return std::string(text);
  return "'" + std::string(text);
}

std::string SpreadsheetSafeRow(std::string_view row) {
  std::vector<std::string> fields =
      CsvRowFields(row).value_or(std::vector<std::string>{std::string(WithoutLineEnd(row))});
  for (std::string& field : fields) field = SpreadsheetSafe(field);
  return CsvRow(fields);
}

}  // namespace vn
