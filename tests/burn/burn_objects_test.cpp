/*
 * Drives BurnObjects and BurnConfigurationFile against a simulated board and checks the write
 * reports they send. The fixture connects the rig, runs the connection sequence to Ready and
 * clears the recording, so each test sees only its own burn. Writes() keeps reports whose byte 3
 * is 0. In those, bytes 4 and 5 hold the address, low byte first; byte 2 is the data length plus
 * 2; and byte 6 is the first data byte, as the checks below use them. A completed burn sends its
 * data chunks, then a backup write, then a reset write.
 */
#include <gtest/gtest.h>

#include "burn/burn_objects.h"
#include "controller/connection_sequence.h"
#include "platform/atomic_file.h"
#include "support/sim_fixture.h"

namespace vn {
namespace {

std::string XcfgHeader() { return "[COMMENTS]\r\nSaved by: test\r\n"; }

// One object section of the given size, data byte k = (seed + k) & 0xFF.
std::string ObjectSection(std::uint16_t address, int size, int seed) {
  std::string text = "[OBJECT_T7 INSTANCE 0]\r\nOBJECT_ADDRESS=" + std::to_string(address) + "\r\n";
  text += "OBJECT_SIZE=" + std::to_string(size) + "\r\n";
  // Values wrap at 256, so any seed gives valid width-1 data.
  for (int k = 0; k < size; ++k) text += std::to_string(k) + " 1 DATA=" + std::to_string((seed + k) & 0xFF) + "\r\n";
  return text;
}

class BurnObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.Connect());
    ConnectionState state;
    ASSERT_EQ(ConnectionSequence(rig.controller, state, SheetType::Gff), ConnectionOutcome::Ready);
    // Drops the reports sent while connecting, so Writes() counts only the burn.
    rig.board.ClearRecording();
  }

  std::vector<BridgeReport> Writes() const {
    std::vector<BridgeReport> writes;
    for (const BridgeReport& r : rig.OutputReports())
      if (r[3] == 0) writes.push_back(r);
    return writes;
  }

  test::SimRig rig;
  BurnImage image;
};

TEST_F(BurnObjectsTest, LongObjectIsWrittenInChunksOfFiftyEight) {
  ASSERT_TRUE(ParseBurnBytes(XcfgHeader() + ObjectSection(0x0800, 130, 1), image));
  std::vector<int> progress;
  ASSERT_EQ(BurnObjects(rig.controller, image, [&](int p) { progress.push_back(p); }), BurnWrite::Complete);
  const auto writes = Writes();
  // 130 bytes split into chunks of 58, 58 and 14. Byte 2 reads 60, 60 and 16, each the length plus
  // 2, and the address advances by 58 per chunk.
  ASSERT_EQ(writes.size(), 3u + 2u) << "three chunks, then backup and reset";
  const std::pair<int, int> chunks[] = {{0x0800, 60}, {0x0800 + 58, 60}, {0x0800 + 116, 16}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(writes[i][4] | writes[i][5] << 8, chunks[i].first);
    EXPECT_EQ(writes[i][2], chunks[i].second);
  }
  EXPECT_EQ(writes[1][6], (1 + 58) & 0xFF) << "the second chunk starts with data byte 58";
  // The fourth write is the backup, with byte 6 equal to 0x55, and the fifth is the reset, with
  // 0x01.
  EXPECT_EQ(writes[3][6], 0x55);
  EXPECT_EQ(writes[4][6], 0x01);
  // Progress is reported once for each of the controller's 16 objects, even though the image holds
  // only one section.
  EXPECT_EQ(progress.size(), 16u) << "one value per object of the controller";
  EXPECT_EQ(progress.back(), 100);
  // What was burned is kept through the backup and the reset.
  rig.board.WithController([](SimController& c) {
    // Peek reads the simulated memory after the reset, showing the data survived it.
    for (int k = 0; k < 130; ++k) ASSERT_EQ(c.Peek(static_cast<std::uint16_t>(0x0800 + k)), (1 + k) & 0xFF) << k;
  });
  EXPECT_EQ(rig.sim().resets(), 1);
}

TEST_F(BurnObjectsTest, OnlyAsManyBlocksAsTheControllerHasObjects) {
  std::string text = XcfgHeader();
  // 20 sections 16 bytes apart, with data byte 0 equal to i, so block i's first byte reads i.
  for (int i = 0; i < 20; ++i) text += ObjectSection(static_cast<std::uint16_t>(0x0900 + 16 * i), 2, i);
  ASSERT_TRUE(ParseBurnBytes(text, image));
  ASSERT_EQ(BurnObjects(rig.controller, image), BurnWrite::Complete);
  EXPECT_EQ(Writes().size(), 16u + 2u);
  rig.board.WithController([](SimController& c) {
    EXPECT_EQ(c.Peek(0x0900 + 16 * 15), 15) << "block 15 is burned";
    EXPECT_EQ(c.Peek(0x0900 + 16 * 16), 0) << "block 16 is not";
  });
}

TEST_F(BurnObjectsTest, FewerSectionsWriteNothingForEmptyBlocks) {
  ASSERT_TRUE(ParseBurnBytes(XcfgHeader() + ObjectSection(0x0A00, 4, 9), image));
  ASSERT_EQ(BurnObjects(rig.controller, image), BurnWrite::Complete);
  // Block 0 takes one chunk; empty blocks send no write, which leaves only the backup and the
  // reset.
  EXPECT_EQ(Writes().size(), 1u + 2u);
}

TEST_F(BurnObjectsTest, ExampleFileThroughTheWholeProcedure) {
  const BurnResult result =
      BurnConfigurationFile(rig.controller, std::string(VN_TEST_DATA_DIR) + "/xcfg/example.xcfg", image);
  EXPECT_EQ(result.outcome, BurnOutcome::Burned);
  EXPECT_TRUE(rig.log.Contains("更新烧录文件成功 ( 9: 5:30)"));
  rig.board.WithController([](SimController& c) {
    EXPECT_EQ(c.PeekBlock(300, 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(c.PeekBlock(304, 3), (std::vector<std::uint8_t>{32, 232, 3}));
  });
}

TEST_F(BurnObjectsTest, RefusedFileNamesTheParsersFindingAndLine) {
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"short_object.xcfg", "烧录文件不正确！第 6 行：对象数据不足其大小"},
      {"data_not_decimal.xcfg", "烧录文件不正确！第 17 行：DATA 应为十进制数，宽度 1 为 0~255，宽度 2 为 0~65535"},
      {"data_too_wide.xcfg", "烧录文件不正确！第 23 行：DATA 应为十进制数，宽度 1 为 0~255，宽度 2 为 0~65535"},
      {"address_out_of_range.xcfg", "烧录文件不正确！第 20 行：OBJECT_ADDRESS 应为 0~65535 的十进制数"},
      {"overlapping_objects.xcfg", "烧录文件不正确！第 19 行：对象的地址范围与前面的对象重叠（第 12 行）"},
      {"no_objects.xcfg", "烧录文件不正确！没有可烧录的对象"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const BurnResult result =
        BurnConfigurationFile(rig.controller, std::string(VN_TEST_DATA_DIR) + "/xcfg/" + c.file, image);
    EXPECT_EQ(result.outcome, BurnOutcome::FileRefused);
    EXPECT_EQ(result.message, c.message);
    // A refused file sends no report at all, not even a reset.
    EXPECT_TRUE(rig.OutputReports().empty());
    EXPECT_FALSE(rig.log.Contains("更新烧录文件成功 ( 9: 5:30)"));
  }
}

TEST_F(BurnObjectsTest, RefusedFileWritesNothing) {
  const std::string path = test::TestFolderPath("refused").string() + ".xcfg";
  ASSERT_TRUE(WriteFileAtomically(path, "[VERSION_INFO_HEADER]\r\nFAMILY_ID=1\r\n"));
  const BurnResult result = BurnConfigurationFile(rig.controller, path, image);
  EXPECT_EQ(result.outcome, BurnOutcome::FileRefused);
  EXPECT_EQ(result.message, "烧录文件不正确！第 1 行：注释段之前有其他段");
  EXPECT_TRUE(rig.OutputReports().empty());
  EXPECT_EQ(BurnConfigurationFile(rig.controller, path + ".missing", image).message, "打开烧录文件失败！");
}

TEST_F(BurnObjectsTest, BoardRemovedMidBurnIsAFailureNeverASuccess) {
  FaultPlan plan;
  // The removal is planned at transaction index transactions() + 1 of the simulated board. The
  // burn must end as BurnFailed and log failure, never success.
  plan.at[rig.board.transactions() + 1] = SimFault::Remove;
  rig.board.SetFaultPlan(plan);
  const BurnResult result =
      BurnConfigurationFile(rig.controller, std::string(VN_TEST_DATA_DIR) + "/xcfg/example.xcfg", image);
  EXPECT_EQ(result.outcome, BurnOutcome::BurnFailed);
  EXPECT_TRUE(rig.log.Contains("更新烧录文件失败 ( 9: 5:30)"));
  EXPECT_FALSE(rig.log.Contains("更新烧录文件成功 ( 9: 5:30)"));
}

// An interrupted burn stops before the next chunk wherever the request comes:
// nothing more is written, nothing is backed up, the controller is reset so
// it comes back with its stored configuration, and the log says so.
TEST_F(BurnObjectsTest, AStopRequestEndsTheBurnCleanlyAtAnyPoint) {
  const std::string text = XcfgHeader() + ObjectSection(0x0800, 130, 1) + ObjectSection(0x0900, 4, 2);
  const std::string path = test::TestFolderPath("stopped").string() + ".xcfg";
  ASSERT_TRUE(WriteFileAtomically(path, text));
  struct Case {
    int stopBeforeChunk;  // the request comes before this chunk (4 chunks in all)
    std::size_t chunksWritten;
  };
  // The 130 bytes need three chunks and the 4-byte object one, four in all. The callback is asked
  // before each chunk and once more after the last. asked++ >= stopBeforeChunk first returns true
  // on call number stopBeforeChunk, counting from 0, so Case{4, 4} stops after all four chunks but
  // before the backup.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{4, 4}}) {
    SCOPED_TRACE("stop before chunk " + std::to_string(c.stopBeforeChunk));
    rig.board.ClearRecording();
    rig.log.Clear();
    const int backupsBefore = rig.sim().backups();
    const int resetsBefore = rig.sim().resets();
    int asked = 0;
    const BurnResult result = BurnConfigurationFile(rig.controller, path, image, {}, [&] {
      return asked++ >= c.stopBeforeChunk;
    });
    EXPECT_EQ(result.outcome, BurnOutcome::Stopped);
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), c.chunksWritten + 1) << "the chunks before the stop, then the reset";
    EXPECT_EQ(writes.back()[6], 0x01) << "the last write is the reset";
    EXPECT_EQ(rig.sim().backups(), backupsBefore) << "nothing half-written is backed up";
    EXPECT_EQ(rig.sim().resets(), resetsBefore + 1);
    EXPECT_TRUE(rig.log.Contains("烧录已中止 ( 9: 5:30)"));
    EXPECT_FALSE(rig.log.Contains("更新烧录文件成功 ( 9: 5:30)"));
  }
}

TEST(BurnProgressTest, TruncatedPercentages) {
  std::vector<int> twenty, three;
  // The percentage is truncated, never rounded: 100 / 3 = 33.3 gives 33 and 200 / 3 = 66.7 gives
  // 66.
  for (int i = 1; i <= 20; ++i) twenty.push_back(BurnProgressPercent(i, 20));
  for (int i = 1; i <= 3; ++i) three.push_back(BurnProgressPercent(i, 3));
  EXPECT_EQ(twenty.front(), 5);
  EXPECT_EQ(twenty[1], 10);
  EXPECT_EQ(twenty.back(), 100);
  EXPECT_EQ(three, (std::vector<int>{33, 66, 100}));
}

}  // namespace
}  // namespace vn
