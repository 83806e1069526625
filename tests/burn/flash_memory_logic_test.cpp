/*
 * Tests the flash-memory burn logic in two layers. The first layer is the pure helpers that map a
 * controller version to its label style and a burn mode to its enabled buttons. The second is a
 * FlashMemoryLogic built on a simulated tester rig and a scripted file chooser. Import takes the
 * chooser's next answer as the burn file, and only a successful import lets the buttons follow the
 * chosen mode. BurnOnce either writes the file's objects into the simulated controller or refuses
 * the file before any board transaction.
 */
#include "burn/flash_memory_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "support/scripted_file_chooser.h"
#include "support/tester_rig.h"

namespace vn {
namespace {

// Holds two objects, and the burn test expects the first of them at addresses 300 to 303.
const std::string kExample = std::string(VN_TEST_DATA_DIR) + "/xcfg/example.xcfg";

TEST(FlashMemoryLogicTest, VersionLabelColours) {
  struct Case {
    const char* version;
    std::uint32_t text;
    std::uint32_t background;
  };
  // Versions 1.0 and 1.1 differ only in text colour. Any other version, the empty one included,
  // gets the blue-on-black style, so both named branches and the default are checked.
  const Case cases[] = {{"1.0", 0x00FF00, 0xF0F0F0}, {"1.1", 0xFF0000, 0xF0F0F0},
                        {"2.1", 0x0000FF, 0x000000}, {"", 0x0000FF, 0x000000}};
  for (const Case& c : cases) {
    const VersionLabelStyle style = VersionLabelFor(c.version);
    // The label is a fixed prefix followed by the version as given, so an empty version yields the
    // bare prefix.
    EXPECT_EQ(style.text, std::string("IC版本:") + c.version);
    EXPECT_EQ(style.textColour, c.text) << c.version;
    EXPECT_EQ(style.backgroundColour, c.background) << c.version;
    EXPECT_EQ(style.faceName, "宋体");
    // Face and size never vary with version: 200 tenths of a point is 20 points.
    EXPECT_EQ(style.tenthsOfPoint, 200);
  }
}

TEST(FlashMemoryLogicTest, EachModeEnablesItsOwnButton) {
  EXPECT_EQ(ActionButtonsFor(kManualBurn), (BurnActionButtons{true, false, false}));
  EXPECT_EQ(ActionButtonsFor(kContinuousBurn), (BurnActionButtons{false, true, false}));
  EXPECT_EQ(ActionButtonsFor(kOfflineBurn), (BurnActionButtons{false, false, true}));
}

class FlashMemoryTest : public ::testing::Test {
 protected:
  // rig and files are declared before logic, so both are already constructed when logic is built
  // from them.
  test::TesterRig rig;
  test::ScriptedFileChooser files;
  FlashMemoryLogic logic{rig.tester, files};
};

TEST_F(FlashMemoryTest, ModeBeforeAFileChangesNoButton) {
  EXPECT_EQ(logic.buttons(), BurnActionButtons{});
  logic.ChooseMode(kContinuousBurn);
  EXPECT_EQ(logic.buttons(), BurnActionButtons{});
  files.answers = {kExample};
  ASSERT_TRUE(logic.Import());
  // The mode chosen while no file was loaded is kept and applied once the import succeeds.
  EXPECT_EQ(logic.buttons(), ActionButtonsFor(kContinuousBurn)) << "the mode chosen before counts";
  logic.ChooseMode(kManualBurn);
  EXPECT_EQ(logic.buttons(), ActionButtonsFor(kManualBurn));
  // The chooser records each request, so the dialog's filter and its starting path (Config under
  // the application directory) can be checked.
  EXPECT_EQ(files.requests[0].dialog.filter, "烧录文件(*.xcfg)|*.xcfg||");
  EXPECT_EQ(files.requests[0].dialog.initialPath,
            (std::filesystem::path(rig.tester.state().appDirectory) / "Config" / ".xcfg").string());
}

TEST_F(FlashMemoryTest, CancelledOrUnreadableImportTakesNoFile) {
  // One answer per call: a cancelled dialog, then a path that cannot be opened. Neither may set
  // the burn file or enable a button.
  files.answers = {std::nullopt, std::string("/no/such/file.xcfg")};
  EXPECT_FALSE(logic.Import());
  EXPECT_FALSE(logic.Import());
  EXPECT_TRUE(logic.burnFilePath().empty());
  EXPECT_EQ(logic.buttons(), BurnActionButtons{});
}

TEST_F(FlashMemoryTest, BurnOnceShowsTheProgressAndLogsTheSuccess) {
  ASSERT_TRUE(rig.Connect());
  files.answers = {kExample};
  ASSERT_TRUE(logic.Import());
  std::vector<int> shown;
  const BurnResult result = logic.BurnOnce([&](int p) { shown.push_back(p); });
  EXPECT_EQ(result.outcome, BurnOutcome::Burned);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.front(), 0);
  EXPECT_EQ(shown.back(), 100);
  // Progress must start at 0, end at 100 and never go back.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(rig.tester.state().burnProgress, 100);
  // The exact text, clock reading included, is compared, so the rig's clock must give the same
  // time on every run.
  EXPECT_TRUE(rig.tester.log().Contains("更新烧录文件成功 ( 9: 5:30)"));
  // Peek reads the simulated controller's memory directly, independent of the burn's own
  // reporting.
  rig.board.WithController([](SimController& c) {
    EXPECT_EQ(c.Peek(300), 1) << "the first object of the file reached its address";
    EXPECT_EQ(c.Peek(303), 4);
  });
}

TEST_F(FlashMemoryTest, RefusedFileGivesItsMessageAndWritesNothing) {
  ASSERT_TRUE(rig.Connect());
  // A random suffix keeps concurrent runs from sharing the file.
  const std::filesystem::path bad = std::filesystem::temp_directory_path() /
                                          ("vn4820-flash-refused-" + std::to_string(std::random_device{}()) + ".xcfg");
  {
    std::ofstream(bad) << "[VERSION_INFO_HEADER]\nFAMILY_ID=1\n";
  }
  files.answers = {bad.string()};
  ASSERT_TRUE(logic.Import());
  // Board traffic is snapshotted before the burn; equality afterwards proves the refusal sent
  // nothing.
  const auto transactions = rig.board.transactions();
  const BurnResult result = logic.BurnOnce({});
  // The file is removed before the expectations, so a failing check cannot leave it behind.
  std::filesystem::remove(bad);
  EXPECT_EQ(result.outcome, BurnOutcome::FileRefused);
  ASSERT_EQ(rig.presenter.messages.size(), 1u);
  EXPECT_EQ(rig.presenter.messages[0].text, "烧录文件不正确！第 1 行：注释段之前有其他段");
  EXPECT_EQ(rig.board.transactions(), transactions);
  EXPECT_EQ(rig.tester.state().burnProgress, 0);
}

TEST_F(FlashMemoryTest, DialogNamesTheLineOfAValueItRefuses) {
  ASSERT_TRUE(rig.Connect());
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"data_not_decimal.xcfg", "烧录文件不正确！第 17 行：DATA 应为十进制数，宽度 1 为 0~255，宽度 2 为 0~65535"},
      {"no_objects.xcfg", "烧录文件不正确！没有可烧录的对象"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Messages accumulate across iterations; clearing them lets each case expect exactly one.
    rig.presenter.messages.clear();
    files.answers = {std::string(VN_TEST_DATA_DIR) + "/xcfg/" + c.file};
    ASSERT_TRUE(logic.Import());
    const auto transactions = rig.board.transactions();
    EXPECT_EQ(logic.BurnOnce({}).outcome, BurnOutcome::FileRefused);
    ASSERT_EQ(rig.presenter.messages.size(), 1u);
    EXPECT_EQ(rig.presenter.messages[0].text, c.message);
    EXPECT_EQ(rig.board.transactions(), transactions);
    EXPECT_FALSE(rig.tester.log().Contains("更新烧录文件成功 ( 9: 5:30)"));
  }
}

}  // namespace
}  // namespace vn
