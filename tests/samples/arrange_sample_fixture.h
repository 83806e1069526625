// The sample dialog's rules on a tester with the simulated board, a view
// that only records, and file dialogs answered from a script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "samples/arrange_sample_logic.h"
#include "samples/sample_capture.h"
#include "samples/sample_file.h"
#include "support/scripted_file_chooser.h"
#include "support/tester_rig.h"

namespace vn::test {

// Keeps in memory whatever the logic shows, so tests can read rows, ticks, edit texts, the chosen
// method, focus, enabled controls and the select-all caption, and can tick rows as an operator
// would; it draws nothing.
class RecordingSampleView : public ArrangeSampleView {
 public:
  struct Row {
    SampleRowTexts texts;
    bool ticked = false;
  };

  void InsertRow(std::size_t row, const SampleRowTexts& texts) override {
    // Rows are placed at the index the logic gives, so index 0 puts a new row at the top, and
    // every new row starts unticked.
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(row), Row{texts, false});
  }
  void RemoveAllRows() override { rows.clear(); }
  std::size_t RowCount() const override { return rows.size(); }
  // at() throws std::out_of_range for a row that does not exist, so a wrong index ends the test
  // instead of reading past the vector.
  bool RowTicked(std::size_t row) const override { return rows.at(row).ticked; }
  void SetRowTicked(std::size_t row, bool ticked) override { rows.at(row).ticked = ticked; }
  DeviationEditTexts DeviationTexts() const override { return edits; }
  int DeviationMethodChoice() const override { return method; }
  void ShowDeviation(const DeviationSettings& settings) override {
    edits = FormatDeviationEdits(settings);
    // Only methods 0 and 1 select a radio; any other value is kept as -1, no radio chosen.
    method = settings.DeviationMethod == 0 || settings.DeviationMethod == 1 ? settings.DeviationMethod : -1;
  }
  void FocusDeviationEdit(std::size_t edit) override { focused = edit; }
  void SetEnabled(ArrangeSampleControl control, bool on) override { enabled[control] = on; }
  void ShowSelectAll(bool ticked, const std::string& caption) override {
    selectAllTicked = ticked;
    selectAllCaption = caption;
  }

  // A control the logic never passed to SetEnabled counts as disabled.
  bool Enabled(ArrangeSampleControl control) const {
    const auto it = enabled.find(control);
    return it != enabled.end() && it->second;
  }
  void Tick(std::initializer_list<std::size_t> which) {
    for (const std::size_t row : which) rows.at(row).ticked = true;
  }

  std::vector<Row> rows;
  DeviationEditTexts edits;
  int method = -1;
  std::size_t focused = 99;
  std::map<ArrangeSampleControl, bool> enabled;
  bool selectAllTicked = false;
  std::string selectAllCaption;
};

class ArrangeSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory name joins suite, test name and a random number so that tests, and runs of
    // other build trees, never share files; anything left at that path is removed before the rig
    // starts.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::temp_directory_path() /
           ("vn4820-arrange-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
            std::to_string(std::random_device{}()));  // apart from runs of other build trees
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    rig = std::make_unique<TesterRig>(FilmProfile{}, root.string());
    // The logic is built from the rig's tester and the fixture's view and chooser, which is why
    // TearDown resets it before the rig and removes the directory last.
    logic = std::make_unique<ArrangeSampleLogic>(rig->tester, view, files);
  }
  void TearDown() override {
    logic.reset();
    rig.reset();
    std::filesystem::remove_all(root);
  }

  void WriteSettings(const std::string& sampleInformation) {
    // Binary mode keeps the CRLF line ends as written; the deviation is absolute 500 below and 800
    // above, and an empty argument leaves the SampleInformation section without keys.
    std::ofstream(SampleSettingsPath(root.string()), std::ios::binary)
        << "[TestStandards]\r\nDeviationMethod=0\r\nAbsoluteDeviationNegative=500\r\n"
           "AbsoluteDeviationPositive=800\r\n[SampleInformation]\r\n"
        << sampleInformation;
  }
  // The capture button, then timer 4 of the main window, then timer 11.
  bool CaptureOne() {
    // Returns false if the button refuses, or if the capture claims to be finished before the run;
    // clearing captureRequested after storing is what lets CaptureFinished report true.
    if (logic->Capture() != CaptureStart::Requested) return false;
    if (logic->CaptureFinished()) return false;  // still pending
    const RunOutcome outcome = rig->tester.RunTest(RunPurpose::SampleCapture);
    logic->StoreCapturedSample(outcome);
    rig->tester.state().captureRequested = false;
    return logic->CaptureFinished();
  }
  std::string Path(const std::string& name) const {
    // make_preferred turns the name's separators into the platform's, so paths compare equal with
    // those the logic builds.
    return (root / std::filesystem::path(name).make_preferred()).string();
  }
  // A sample of the configuration in force, imported later: its time 0102030405, VAmax 26000.
  void WriteGoldenSample(const std::string& path) {
    // The sample is written from the test parameters in force and then given fixed Time and VAmax
    // values, so an import shows known texts.
    const SampleWriteResult written = WriteSampleFile({root.string(), root.string()}, rig->tester.state().testParameters,
                                                      SampleValues{}, kSampleSourceCaptured, SampleTime{});
    ASSERT_TRUE(written.ok());
    ProfileDocument document = ProfileDocument::Load(written.record.path).document;
    document.WriteString(kSampleConfigurationSection, "Time", "0102030405");
    document.WriteString(kSampleConfigurationSection, "VAmax", "26000");
    ASSERT_TRUE(document.Save(path));
  }
  RecordingPresenter& presenter() { return rig->presenter; }

  std::filesystem::path root;
  std::unique_ptr<TesterRig> rig;
  RecordingSampleView view;
  ScriptedFileChooser files;
  std::unique_ptr<ArrangeSampleLogic> logic;
};

}  // namespace vn::test
