/*
 * Drives the sample dialog's logic through the fixture's tester rig, recording view and scripted
 * file chooser, checking what reaches the view, the presenter's messages, the files under the
 * temporary root and the tester's state. Each test writes the sample settings it needs, connects
 * the simulated board when the board matters, and calls Create before pressing any button.
 * Captures go through CaptureOne, which steps request, run and store in the order the main
 * window's timers would, so a capture only lists a row once the request has come down. The list
 * keeps two counts apart: the rows the view shows and the entries that capacity and select-all
 * count, and a refused capture at capacity resets only the entries.
 */
#include <fstream>

#include "arrange_sample_fixture.h"
#include "platform/profile_document.h"
#include "samples/sample_file.h"
#include "samples/sample_messages.h"

namespace vn {
namespace {

using test::ArrangeSampleTest;

TEST_F(ArrangeSampleTest, UnreadableSettingsGiveTheirMessageAndCapacityZero) {
  std::filesystem::remove(SampleSettingsPath(root.string()));
  // A directory where the settings file should be makes the open fail while the path still exists.
  std::filesystem::create_directory(SampleSettingsPath(root.string()));  // there, but no file to read
  logic->Create();
  ASSERT_EQ(presenter().messages.size(), 1u);
  EXPECT_EQ(presenter().messages[0].text, "打开文件 \"" + SampleSettingsPath(root.string()) + " \"失败！");
  EXPECT_EQ(presenter().messages[0].caption, "");
  // After the failure the dialog falls back to percentage deviation and a capture capacity of 0.
  EXPECT_EQ(logic->settings().deviation.DeviationMethod, kPercentageDeviation);
  EXPECT_EQ(logic->list().CaptureCapacity(), 0u);
  EXPECT_FALSE(view.Enabled(ArrangeSampleControl::AbsoluteControls));
  EXPECT_TRUE(view.Enabled(ArrangeSampleControl::PercentageControls));
  EXPECT_EQ(view.method, kPercentageDeviation);
}

TEST_F(ArrangeSampleTest, CreationReadsTheSettingsAndEnablesTheButtons) {
  // NumberOfSamplesListed does not create rows; only NumberOfSamplesListMAX sets the capacity,
  // here 10.
  WriteSettings("NumberOfSamplesListMAX=10\r\nNumberOfSamplesListed=4\r\n");
  ASSERT_TRUE(rig->Connect());
  logic->Create();
  EXPECT_TRUE(presenter().messages.empty());
  EXPECT_EQ(logic->settings().deviation.DeviationMethod, kAbsoluteDeviation);
  // The percentage edits show 0 because the written settings carry no relative values.
  EXPECT_EQ(view.edits, (DeviationEditTexts{"500", "800", "0", "0"}));
  EXPECT_EQ(logic->list().CaptureCapacity(), 10u);
  EXPECT_TRUE(view.Enabled(ArrangeSampleControl::AbsoluteControls));
  EXPECT_FALSE(view.Enabled(ArrangeSampleControl::PercentageControls));
  for (const auto c : {ArrangeSampleControl::AverageButton, ArrangeSampleControl::ClearButton,
                       ArrangeSampleControl::ImportButton, ArrangeSampleControl::ExportButton,
                       ArrangeSampleControl::CaptureButton})
    EXPECT_TRUE(view.Enabled(c));
  // The select-all box stays disabled while the list has no rows.
  EXPECT_FALSE(view.Enabled(ArrangeSampleControl::SelectAllBox));
}

TEST_F(ArrangeSampleTest, CaptureButtonFollowsTheLink) {
  logic->Create();
  // Create alone leaves capture off until a link tick sees the board connected.
  EXPECT_FALSE(view.Enabled(ArrangeSampleControl::CaptureButton));
  ASSERT_TRUE(rig->Connect());
  logic->LinkTick();
  EXPECT_TRUE(view.Enabled(ArrangeSampleControl::CaptureButton));
}

// An existing file without the key keeps its meaning (capacity 0), but the
// refusal says what to set instead of calling an empty list full.
TEST_F(ArrangeSampleTest, MissingCapacityRefusesEveryCaptureSayingWhatToSet) {
  WriteSettings("");
  ASSERT_TRUE(rig->Connect());
  logic->Create();
  EXPECT_EQ(logic->Capture(), CaptureStart::Refused);
  ASSERT_EQ(presenter().messages.size(), 1u);
  EXPECT_NE(presenter().messages[0].text.find("NumberOfSamplesListMAX=32"), std::string::npos);
  EXPECT_NE(presenter().messages[0].text.find(SampleSettingsPath(root.string())), std::string::npos);
  EXPECT_EQ(presenter().messages[0].text.find("列表已满"), std::string::npos);
  EXPECT_EQ(presenter().messages[0].caption, "提示");
  // A refused capture sends no request to the board.
  EXPECT_EQ(rig->tester.state().captureRequested, 0);
  EXPECT_TRUE(view.Enabled(ArrangeSampleControl::CaptureButton)) << "the board is ready and nothing is pending";
  EXPECT_TRUE(view.Enabled(ArrangeSampleControl::AverageButton));
  EXPECT_TRUE(view.Enabled(ArrangeSampleControl::SelectAllBox));
}

TEST_F(ArrangeSampleTest, CaptureListsTheSampleOnceTheRequestIsDown) {
  WriteSettings("NumberOfSamplesListMAX=5\r\n");
  ASSERT_TRUE(rig->Connect());
  logic->Create();
  // Entry numbers are shown with a leading space, and the captured file goes to the samples folder
  // under the root.
  ASSERT_TRUE(CaptureOne());
  ASSERT_EQ(view.rows.size(), 1u);
  EXPECT_EQ(view.rows[0].texts[0], " 0");
  EXPECT_EQ(view.rows[0].texts[2], "当前数据");
  EXPECT_EQ(logic->list().entryCount(), 1u);
  EXPECT_TRUE(std::filesystem::exists(logic->list().Path(0)));
  EXPECT_EQ(std::filesystem::path(logic->list().Path(0)).parent_path(), root / "samples");
  EXPECT_TRUE(view.Enabled(ArrangeSampleControl::CaptureButton));
}

TEST_F(ArrangeSampleTest, AbortedCaptureListsNothing) {
  WriteSettings("NumberOfSamplesListMAX=5\r\n");
  // Without Connect the run is aborted, yet the request still ends so CaptureOne returns true.
  logic->Create();  // no board: the run is aborted
  EXPECT_TRUE(CaptureOne()) << "the request ends";
  EXPECT_TRUE(view.rows.empty());
  EXPECT_EQ(logic->list().entryCount(), 0u);
}

TEST_F(ArrangeSampleTest, CaptureAtCapacityRestartsAtTheTopKeepingTheRows) {
  WriteSettings("NumberOfSamplesListMAX=2\r\n");
  ASSERT_TRUE(rig->Connect());
  logic->Create();
  ASSERT_TRUE(CaptureOne());
  ASSERT_TRUE(CaptureOne());
  // With capacity 2, the third press is refused as full and the entry count falls to 0.
  EXPECT_EQ(logic->Capture(), CaptureStart::Refused);
  EXPECT_EQ(presenter().messages.back().text, "列表已满，请清空！");
  EXPECT_EQ(view.rows.size(), 2u) << "the rows stay";
  EXPECT_EQ(logic->list().entryCount(), 0u);
  // The next capture becomes entry 0 and is inserted above the two old rows, giving three rows.
  ASSERT_TRUE(CaptureOne());
  EXPECT_EQ(view.rows.size(), 3u);
  EXPECT_EQ(view.rows[0].texts[0], " 0") << "inserted at the top";
}

TEST_F(ArrangeSampleTest, OperationsOnAnEmptyListSaySo) {
  logic->Create();
  // Earlier messages from Create are dropped so only the three operations' messages are counted.
  presenter().messages.clear();
  logic->Average();
  logic->Export();
  logic->UseSelected();
  ASSERT_EQ(presenter().messages.size(), 3u);
  for (const auto& m : presenter().messages) EXPECT_EQ(m.text, "列表为空，请先获取样本或者导入样本文件");
  // On an empty list no file dialog is opened.
  EXPECT_TRUE(files.requests.empty());
}

TEST_F(ArrangeSampleTest, CaptureThreeAverageUseAndJudgeBySample) {
  WriteSettings("NumberOfSamplesListMAX=10\r\n");
  ASSERT_TRUE(rig->ConnectAndConfirm());
  logic->Create();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(CaptureOne()) << i;
  // Two ticks are one short of the three averaging needs, so no row is added.
  view.Tick({0, 1});
  logic->Average();
  EXPECT_EQ(presenter().messages.back().text, "请先在“□”打钩选中至少3个样本，再点击“生成平均样本”");
  EXPECT_EQ(view.rows.size(), 3u);
  view.Tick({2});
  logic->Average();
  ASSERT_EQ(view.rows.size(), 4u);
  EXPECT_EQ(view.rows[3].texts[2], "平均样本");
  // The average becomes row 3, numbered after the three captures.
  EXPECT_EQ(view.rows[3].texts[0], " 3");

  for (auto& row : view.rows) row.ticked = false;
  view.Tick({3});
  // Absolute 1000 below and 1000 above the sample give node (4, 4) limits 2000 apart.
  view.edits = {"1000", "1000", "0", "0"};
  view.method = kAbsoluteDeviation;
  logic->UseSelected();
  const MainWindowState& s = rig->tester.state();
  EXPECT_EQ(s.criterion, Criterion::SampleDeviation);
  EXPECT_EQ(s.criterionReady, 1);
  EXPECT_TRUE(rig->tester.log().Contains("配置文件正确"));
  EXPECT_EQ(logic->record().path, logic->list().Path(3));
  EXPECT_TRUE(view.Enabled(ArrangeSampleControl::UseButton));
  const std::size_t node = NodeIndex(4, 4);
  EXPECT_EQ(s.sampleLimits.upper[node] - s.sampleLimits.lower[node], 2000);

  const RunOutcome run = rig->tester.RunTest();
  EXPECT_TRUE(run.judged && run.passed) << "a film like the sample passes against its limits";
  // Inside the value range 19000..28000, but 1500 above the sample.
  const auto value = static_cast<std::uint16_t>(s.sampleLimits.lower[node] + 1000 + 1500);
  ASSERT_LE(value, 28000);
  rig->board.WithController([value](SimController& c) {
    // The override makes node (4, 4) read that value on the next run.
    static_cast<SimTouchController&>(c).profile().overrides.push_back({4, 4, value});
  });
  EXPECT_FALSE(rig->tester.RunTest().passed) << "judged by the sample, not by the value range";
}

TEST_F(ArrangeSampleTest, UseSelectedNeedsExactlyOneTick) {
  WriteSettings("NumberOfSamplesListMAX=10\r\n");
  ASSERT_TRUE(rig->Connect());
  logic->Create();
  ASSERT_TRUE(CaptureOne());
  ASSERT_TRUE(CaptureOne());
  logic->UseSelected();
  // No tick and two ticks are refused with different messages, and no criterion is put into use.
  EXPECT_EQ(presenter().messages.back().text, "请先在“□”打钩选中1个样本，再点击“使用选中样本”");
  view.Tick({0, 1});
  logic->UseSelected();
  EXPECT_EQ(presenter().messages.back().text, "最多只能选择1个样本用于测试");
  EXPECT_EQ(rig->tester.state().criterionReady, 0);
}

TEST_F(ArrangeSampleTest, SettingsAreTakenUpToTheFailingEditAndShownAgain) {
  WriteSettings("NumberOfSamplesListMAX=10\r\n");
  ASSERT_TRUE(rig->Connect());
  logic->Create();
  ASSERT_TRUE(CaptureOne());
  view.Tick({0});
  // The edits are read in order: 100 is taken as the negative amount, then "oops" stops parsing,
  // so the positive amount keeps the 800 from the settings.
  view.edits = {"100", "oops", "0", "0"};
  logic->UseSelected();
  EXPECT_EQ(presenter().messages.front().text, "请输入一个整数。");
  // Focus goes to the edit that failed.
  EXPECT_EQ(view.focused, kAbsolutePositiveEdit);
  EXPECT_EQ(logic->settings().deviation.AbsoluteDeviationNegative, 100);
  EXPECT_EQ(logic->settings().deviation.AbsoluteDeviationPositive, 800);
  EXPECT_EQ(view.edits[kAbsolutePositiveEdit], "800") << "the controls show the settings again";
  EXPECT_EQ(rig->tester.state().criterionReady, 1) << "the operation went on";
}

TEST_F(ArrangeSampleTest, ImportListsTheFileWhereItIs) {
  // A capacity of 0 limits captures only; imports still go into the list.
  WriteSettings("NumberOfSamplesListMAX=0\r\n");
  logic->Create();
  WriteGoldenSample(Path("golden.ini"));
  // The first answer imports the sample, the second is a cancel, and the third names a file that
  // does not exist, so one row results.
  files.answers = {Path("golden.ini"), std::nullopt, Path("missing.ini")};
  logic->Import();
  logic->Import();
  logic->Import();
  ASSERT_EQ(view.rows.size(), 1u);
  // The row shows the sample's time, a source label and its VAmax.
  EXPECT_EQ(view.rows[0].texts[1], "0102030405");
  EXPECT_EQ(view.rows[0].texts[2], "样本文件");
  EXPECT_EQ(view.rows[0].texts[3], "26000");
  // The imported file is listed at its own path, not copied into the samples folder.
  EXPECT_EQ(logic->list().Path(0), Path("golden.ini"));
  EXPECT_EQ(files.requests[0].dialog.filter, "文本文件(*.ini)|*.ini||");
  // The open dialog starts in the Sample folder under the root with the name ".ini".
  EXPECT_EQ(files.requests[0].dialog.initialPath, (root / "Sample" / ".ini").string());
  logic->Clear();
  EXPECT_TRUE(std::filesystem::exists(Path("golden.ini"))) << "clearing leaves imported files alone";
  EXPECT_TRUE(view.rows.empty());
  EXPECT_FALSE(view.Enabled(ArrangeSampleControl::AverageButton));
}

// The same refusal as the CLI's, as a message box: nothing is listed.
TEST_F(ArrangeSampleTest, ImportRefusesAFileThatIsNoSampleOfThisConfiguration) {
  WriteSettings("NumberOfSamplesListMAX=0\r\n");
  logic->Create();
  std::ofstream(Path("header-only.ini"), std::ios::binary)
      << "[Sample_Configuration]\r\nSource=1\r\nTime=0102030405\r\nVAmax=26000\r\n";
  files.answers = {Path("header-only.ini")};
  logic->Import();
  EXPECT_TRUE(view.rows.empty());
  ASSERT_EQ(presenter().messages.size(), 1u);
  EXPECT_EQ(presenter().messages[0].text,
            "样本文件 \"" + Path("header-only.ini") + "\" 不能使用：不是样本文件（没有 [Sample_Configuration] 的通道数）");
  EXPECT_EQ(presenter().messages[0].caption, "提示");
}

// A film that would be NG becomes a sample only when the operator answers Yes;
// the question defaults to No.
TEST_F(ArrangeSampleTest, AnNgFilmIsListedOnlyWhenTheOperatorKeepsIt) {
  WriteSettings("NumberOfSamplesListMAX=10\r\n");
  logic->Create();
  ASSERT_TRUE(rig->ConnectAndConfirm());
  // Node (5, 7) read as 1200 makes the film judged NG.
  rig->sim().profile().overrides.push_back({5, 7, 1200});  // an open node
  // Each NG capture asks once; No drops the film and Yes lists it.
  for (const MessageResult answer : {MessageResult::No, MessageResult::Yes}) {
    presenter().messages.clear();
    presenter().answers = {answer};
    ASSERT_TRUE(CaptureOne());
    ASSERT_EQ(presenter().messages.size(), 1u);
    EXPECT_EQ(presenter().messages[0].text, "该膜片判定为NG，仍要作为样本吗？");
    EXPECT_EQ(presenter().messages[0].buttons, MessageButtons::YesNoDefaultNo);
  }
  ASSERT_EQ(view.rows.size(), 1u) << "only the film the operator kept";
  rig->sim().profile().overrides.clear();
  presenter().messages.clear();
  ASSERT_TRUE(CaptureOne());
  EXPECT_TRUE(presenter().messages.empty()) << "a good film is kept without a question";
  EXPECT_EQ(view.rows.size(), 2u);
}

TEST_F(ArrangeSampleTest, ListIsFullAtThirtyTwoEntries) {
  WriteSettings("NumberOfSamplesListMAX=100\r\n");
  logic->Create();
  WriteGoldenSample(Path("golden.ini"));
  // One answer more than 32 so the 33rd import has a file to offer.
  for (int i = 0; i < 33; ++i) files.answers.push_back(Path("golden.ini"));
  for (int i = 0; i < 32; ++i) logic->Import();
  EXPECT_EQ(view.rows.size(), 32u);
  EXPECT_TRUE(presenter().messages.empty());
  logic->Import();
  EXPECT_EQ(view.rows.size(), 32u);
  ASSERT_EQ(presenter().messages.size(), 1u);
  EXPECT_EQ(presenter().messages[0].text, "列表已满，请清空！");
  // A capacity of 100 is capped at 32, so capture is refused as well.
  EXPECT_EQ(logic->Capture(), CaptureStart::Refused) << "a capacity above 32 counts as 32";
}

TEST_F(ArrangeSampleTest, ExportCopiesEachTickedRowAndUnticksIt) {
  WriteSettings("NumberOfSamplesListMAX=10\r\n");
  ASSERT_TRUE(rig->Connect());
  logic->Create();
  ASSERT_TRUE(CaptureOne());
  ASSERT_TRUE(CaptureOne());
  ASSERT_TRUE(CaptureOne());
  logic->Export();
  EXPECT_EQ(presenter().messages.back().text, "请先在“□”打钩选中至少1个样本，再点击“导出样本文件”");
  view.Tick({0, 1, 2});
  // "first" has no extension and is saved as first.ini; the second row is cancelled; "third.ini"
  // keeps its one extension.
  files.answers = {Path("first"), std::nullopt, Path("third.ini")};
  logic->Export();
  EXPECT_EQ(files.requests.size(), 3u);
  EXPECT_TRUE(std::filesystem::exists(Path("first.ini")));
  EXPECT_TRUE(std::filesystem::exists(Path("third.ini")));
  EXPECT_FALSE(std::filesystem::exists(Path("third.ini.ini")));
  // Each ticked row is unticked whether its dialog was saved or cancelled.
  for (const auto& row : view.rows) EXPECT_FALSE(row.ticked) << "unticked after OK and after Cancel";
  EXPECT_TRUE(files.requests[0].save);
  // Export uses a save dialog that asks before overwriting a file.
  EXPECT_TRUE(files.requests[0].dialog.confirmOverwrite);
}

TEST_F(ArrangeSampleTest, SelectAllTicksOnlyTheCountedRows) {
  WriteSettings("NumberOfSamplesListMAX=1\r\n");
  ASSERT_TRUE(rig->Connect());
  logic->Create();
  ASSERT_TRUE(CaptureOne());
  // With capacity 1 this press is refused and resets the entries, so the next capture is entry 0
  // at the top.
  logic->Capture();  // refused: the entries restart at the top
  ASSERT_TRUE(CaptureOne());
  ASSERT_EQ(view.rows.size(), 2u);
  // Select all ticks only the rows counted as entries: the new top row, not the older row below
  // it.
  logic->SelectAll(true);
  EXPECT_TRUE(view.rows[0].ticked);
  EXPECT_FALSE(view.rows[1].ticked);
  EXPECT_EQ(view.selectAllCaption, "全部取消");
  logic->SelectAll(false);
  EXPECT_FALSE(view.rows[0].ticked);
  EXPECT_EQ(view.selectAllCaption, "全选");
}

TEST_F(ArrangeSampleTest, ClearingEmptiesTheWorkDirectory) {
  WriteSettings("NumberOfSamplesListMAX=10\r\n");
  ASSERT_TRUE(rig->Connect());
  logic->Create();
  ASSERT_TRUE(CaptureOne());
  // A file in the samples folder that capture did not make is removed by Clear as well.
  std::ofstream(root / "samples" / "stray.ini") << "x";
  logic->Clear();
  EXPECT_TRUE(std::filesystem::is_empty(root / "samples"));
  EXPECT_EQ(logic->list().entryCount(), 0u);
}

TEST_F(ArrangeSampleTest, DeviationRadiosSwitchTheControls) {
  logic->Create();
  // Each method enables its own group of edits and disables the other.
  logic->ChooseDeviationMethod(kAbsoluteDeviation);
  EXPECT_TRUE(view.Enabled(ArrangeSampleControl::AbsoluteControls));
  EXPECT_FALSE(view.Enabled(ArrangeSampleControl::PercentageControls));
  logic->ChooseDeviationMethod(kPercentageDeviation);
  EXPECT_FALSE(view.Enabled(ArrangeSampleControl::AbsoluteControls));
  EXPECT_TRUE(view.Enabled(ArrangeSampleControl::PercentageControls));
}

TEST_F(ArrangeSampleTest, ClosingWritesTheSettings) {
  WriteSettings("NumberOfSamplesListMAX=7\r\nNumberOfSamplesListed=4\r\n");
  logic->Create();
  rig->tester.state().configFilePath = "/cfg/film.txt";
  // Close saves what the view shows, not what was loaded: method 1 for percentage, and the four
  // edits as absolute below and above, then relative below and above.
  view.edits = {"10", "20", "30", "40"};
  view.method = kPercentageDeviation;
  logic->Close();
  const ProfileLoadResult file = ProfileDocument::Load(SampleSettingsPath(root.string()));
  ASSERT_EQ(file.status, ProfileLoadStatus::Loaded);
  const ProfileDocument& d = file.document;
  EXPECT_EQ(d.ReadString("BasicParameters", "BasicParametersFullDirectory"), "/cfg/film.txt");
  EXPECT_EQ(d.ReadInt("TestStandards", "DeviationMethod"), 1);
  EXPECT_EQ(d.ReadInt("TestStandards", "AbsoluteDeviationNegative"), 10);
  EXPECT_EQ(d.ReadInt("TestStandards", "AbsoluteDeviationPositive"), 20);
  EXPECT_EQ(d.ReadInt("TestStandards", "RelativeDeviationNegative"), 30);
  EXPECT_EQ(d.ReadInt("TestStandards", "RelativeDeviationPositive"), 40);
  // The listed count keeps the 4 written before, and the capacity key stays as it was in the file.
  EXPECT_EQ(d.ReadInt("SampleInformation", "NumberOfSamplesListed"), 4);
  EXPECT_EQ(d.ReadInt("SampleInformation", "NumberOfSamplesListMAX"), 7) << "never written, kept";
}

}  // namespace
}  // namespace vn

namespace vn::test {

// A rule that leaves no room around the sample would make every film NG: it
// is refused with a message and nothing is put into use.
TEST_F(ArrangeSampleTest, UseSelectedRefusesADeviationThatLeavesNoRoom) {
  struct Case {
    const char* name;
    int method;
    DeviationEditTexts edits;
    bool refused;
  };
  const Case cases[] = {
      {"absolute 0/0", kAbsoluteDeviation, {"0", "0", "10", "10"}, true},
      {"absolute -300/+(-300)", kAbsoluteDeviation, {"300", "-300", "10", "10"}, true},
      {"percentage 0/0", kPercentageDeviation, {"500", "500", "0", "0"}, true},
      {"absolute 0/+500", kAbsoluteDeviation, {"0", "500", "0", "0"}, false},
      {"percentage -10%/+0%", kPercentageDeviation, {"0", "0", "10", "0"}, false},
  };
  WriteSettings("NumberOfSamplesListMAX=10\r\n");
  ASSERT_TRUE(rig->Connect());
  logic->Create();
  ASSERT_TRUE(CaptureOne());
  view.Tick({0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no criterion and zeroed limits, so an upper limit of 0 at node (4, 4)
    // shows that no limits were set.
    rig->tester.state().criterionReady = false;
    rig->tester.state().sampleLimits = {};
    presenter().messages.clear();
    view.method = c.method;
    view.edits = c.edits;
    logic->UseSelected();
    EXPECT_EQ(rig->tester.state().criterionReady, !c.refused);
    EXPECT_EQ(rig->tester.state().sampleLimits.upper[NodeIndex(4, 4)] == 0, c.refused);
    if (c.refused) {
      ASSERT_EQ(presenter().messages.size(), 1u);
      EXPECT_EQ(presenter().messages[0].text, kZeroDeviationText);
      EXPECT_EQ(presenter().messages[0].caption, "提示");
    } else {
      EXPECT_TRUE(presenter().messages.empty());
      // An accepted rule puts the ticked entry's file into use as the sample.
      EXPECT_EQ(rig->tester.state().sampleInForce.path, logic->list().Path(0));
    }
  }
}

}  // namespace vn::test
