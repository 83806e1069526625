/*
 * Checks the CSV helpers: quoting of single fields, rows that parse back into the same fields,
 * prefixing of text a spreadsheet would treat as a formula, and making stored rows safe field by
 * field. Each table-driven case is traced by name so a failure points at its row.
 */
#include <gtest/gtest.h>

#include "results/csv_field.h"
#include "results_folder.h"

namespace vn {
namespace {

// Only a comma, a double quote, a carriage return or a line feed causes quoting, and quotes inside
// the field are doubled.
TEST(CsvFieldTest, QuotesOnlyWhatNeedsIt) {
  const struct {
    const char* name;
    std::string text;
    std::string field;
  } cases[] = {
      {"plain", "X 5 Y 7", "X 5 Y 7"},
      {"empty", "", ""},
      {"chinese", "通道对GND短路，位置在X 3", "通道对GND短路，位置在X 3"},  // a full-width comma is no separator
      {"comma", "a,b", "\"a,b\""},
      {"quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line feed", "a\nb", "\"a\nb\""},
      {"carriage return", "a\rb", "\"a\rb\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CsvField(c.text), c.field);
  }
}

// The row must end in CRLF, and the CRLF inside a field must survive the round trip as field text
// rather than ending the row.
TEST(CsvFieldTest, RowReadsBackAsItsFields) {
  const std::vector<std::string> fields = {"2024-05-01 09:05:30", "a,\"b\"", "", "line\r\nbreak", "测试"};
  const std::string row = CsvRow(fields);
  EXPECT_EQ(row.substr(row.size() - 2), "\r\n");
  const auto rows = test::ParseCsv(row);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], fields);
}

// A leading =, +, -, @, tab or carriage return gets an apostrophe, but plain signed numbers such
// as -12 and +3.5 stay as they are, while a lone "-" is still prefixed.
TEST(CsvFieldTest, WhatASpreadsheetWouldRunStaysText) {
  const struct {
    const char* text;
    const char* safe;
  } cases[] = {
      {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
      {"+SUM(A1)", "'+SUM(A1)"},
      {"-2+3", "'-2+3"},
      {"@cmd", "'@cmd"},
      {"\tSN1", "'\tSN1"},
      {"\rSN1", "'\rSN1"},
      {"-", "'-"},
      {"-12", "-12"},
      {"+3.5", "+3.5"},
      {"0.25", "0.25"},
      {"SN-1=2", "SN-1=2"},
      {"站一", "站一"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SpreadsheetSafe(c.text), c.safe);
  }
}

// A stored row is split into fields, each field is made safe and the row is rebuilt; a row that
// cannot be split, such as one with an unclosed quote, is treated as one field.
TEST(CsvFieldTest, RowsStoredBeforeAreMadeSafeFieldByField) {
  const std::vector<std::string> stored = {"2024-05-01 09:05:30", "=1+1", "a,\"b\"", "-5", "line\r\nbreak", "@x"};
  const auto safe = test::ParseCsv(SpreadsheetSafeRow(CsvRow(stored)));
  ASSERT_EQ(safe.size(), 1u);
  EXPECT_EQ(safe[0], (std::vector<std::string>{"2024-05-01 09:05:30", "'=1+1", "a,\"b\"", "-5", "line\r\nbreak", "'@x"}));
  EXPECT_EQ(SpreadsheetSafeRow("=1,\"open"), CsvRow({"'=1,\"open"})) << "a broken row stays one safe field";
  EXPECT_EQ(CsvRowFields("a,\"b"), std::nullopt);
}

}  // namespace
}  // namespace vn
