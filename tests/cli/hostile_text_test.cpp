// Names that people and scanners type stay text: a spreadsheet does not run
// them, a terminal does not obey them, and what cannot be recorded is refused
// before a film is tested.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli_run.h"
#include "platform/atomic_file.h"
#include "results/record_json.h"
#include "results/results_folder.h"
#include "results/stored_records.h"

namespace vn {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::RunCli;

// Each test gets a fresh folder with a "results" folder inside it; station runs record there, and
// the report and stored-record helpers read it back from there.
class HostileTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::FreshFolder("hostile-text");
    results = (dir / "results").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  // Runs one "test" on the "good" profile into the fixture's results folder, with the given
  // options appended after --results.
  CliResult Test(const std::vector<std::string>& names) const {
    std::vector<std::string> options = {"--results", results};
    options.insert(options.end(), names.begin(), names.end());
    return RunCli(test::StationArgs(dir, "good", options, {"test"}));
  }

  fs::path dir;
  std::string results;
};

TEST_F(HostileTextTest, TheCsvExportKeepsFormulasAsText) {
  // Each case gives the station and serial as typed and as the CSV must show them: a leading =, +,
  // - or @ gets an apostrophe in front, so "-2+3" becomes "'-2+3", while the plain number "-42"
  // and the Chinese name pass unchanged.
  const struct {
    std::string station, serial, csvStation, csvSerial;
  } cases[] = {
      {"=cmd|' /C calc'!A0", "+SUM(1+1)", "'=cmd|' /C calc'!A0", "'+SUM(1+1)"},
      {"@station", "-2+3", "'@station", "'-2+3"},
      {"站一", "-42", "站一", "-42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.station);
    ASSERT_EQ(Test({"--station", c.station, "--serial", c.serial}).exitCode, 0);
  }
  const std::string csvPath = (dir / "export.csv").string();
  ASSERT_EQ(RunCli({"report", results, "--csv", csvPath}).exitCode, 0);
  const std::string csv = test::FileText(csvPath);
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with a byte-order mark, as a spreadsheet reads it";
  const auto rows = test::CsvRecords(csv);
  // One CSV row per case; the loop below also relies on the rows coming in the order the films
  // were tested.
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(cases[i].station);
    EXPECT_EQ(rows[i].at("station"), cases[i].csvStation);
    EXPECT_EQ(rows[i].at("serial"), cases[i].csvSerial);
  }
}

TEST_F(HostileTextTest, WhatCannotBeRecordedIsRefusedBeforeTheFilm) {
  // The cases are a serial one character over the limit, an escape sequence, a tab, a control
  // character made of two UTF-8 bytes, and a results target holding a password; each must exit
  // with code 2 and its own message.
  const struct {
    std::vector<std::string> options;
    std::string message;
  } cases[] = {
      {{"--serial", std::string(201, 'S')}, "--serial is longer than 200 characters"},
      {{"--station", "line\x1b[2J"}, "--station holds a control character"},
      {{"--serial", "SN\t1"}, "--serial holds a control character"},
      {{"--serial", "SN\xC2\x9B" "1"}, "--serial holds a control character"},
      {{"--results", "host=line dbname=vn password=s3cret"}, "--results takes a folder or a line server"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> options = c.options;
    const CliResult run = RunCli(test::StationArgs(dir, "good", options, {"test"}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // This check runs for every case, so no refusal message may echo the password from the results
    // target.
    EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << "a password is never repeated";
    EXPECT_EQ(run.out.find("verdict"), std::string::npos) << "no film was tested";
  }
  // Exactly 200 characters are accepted, so the limit includes 200.
  EXPECT_EQ(Test({"--serial", std::string(200, 'S')}).exitCode, 0) << "200 characters are enough";
  std::string chinese;
  for (int i = 0; i < 200; ++i) chinese += "序";
  // Each 序 takes three bytes in UTF-8, so this name is 600 bytes but 200 characters, and it must
  // still pass.
  EXPECT_EQ(Test({"--station", chinese}).exitCode, 0) << "characters are counted, not bytes";
}

TEST_F(HostileTextTest, InvalidUtf8IsReplacedNotStored) {
  // The invalid bytes are not refused the way control characters are; the run succeeds and records
  // the film.
  ASSERT_EQ(Test({"--serial", "SN\xFF\xFE" "7"}).exitCode, 0);
  const std::vector<std::string> lines = test::StoredJsonLines(results);
  ASSERT_EQ(lines.size(), 1u);
  // Each of the two invalid bytes becomes its own three-byte replacement, the same in the JSON
  // line and the CSV, with "SN" and "7" kept around them.
  EXPECT_EQ(nlohmann::json::parse(lines[0])["serial"], "SN\xEF\xBF\xBD\xEF\xBF\xBD" "7");
  EXPECT_NE(test::StoredCsv(results).find("SN\xEF\xBF\xBD\xEF\xBF\xBD" "7"), std::string::npos);
}

// Records written by any station are shown, never obeyed.
TEST_F(HostileTextTest, TheReportShowsControlCharactersAsCodes) {
  // The record goes straight into a day file, past the CLI's checks that would refuse these names,
  // so the report meets them as another station might have stored them.
  FilmRecord film;
  film.time = "2024-05-01 09:00:00";
  film.station = "\x1b[2Jline";
  film.serial = "SN\x1b]0;owned\x07";
  film.verdict = "PASS";
  film.judged = true;
  film.selfTestPassed = 1;
  fs::create_directories(results);
  ASSERT_TRUE(WriteFileAtomically((fs::path(results) / "results-20240501.jsonl").string(),
                                  JsonRecordLine(film) + JsonRecordLine(film)));
  const CliResult report = RunCli({"report", results});
  ASSERT_EQ(report.exitCode, 0) << report.err;
  EXPECT_EQ(report.out.find('\x1b'), std::string::npos) << "no escape reaches the terminal";
  EXPECT_EQ(report.out.find('\x07'), std::string::npos);
  EXPECT_NE(report.out.find("\\x1B[2Jline"), std::string::npos) << report.out;
  // The escape and bell bytes must appear as the visible text \x1B and \x07, with the rest of each
  // name kept as it was.
  EXPECT_NE(report.out.find("SN\\x1B]0;owned\\x07"), std::string::npos) << report.out;
}

}  // namespace
}  // namespace vn
