/*
 * Writes a parsed BurnImage into the controller and reports how it ended. BurnConfigurationFile
 * parses the file and then calls BurnObjects, which writes each object through WriteObject in
 * kBurnChunk pieces. The stop request is polled before every chunk and once more after the last
 * object, and progress is reported after each object. A stop goes through StopBurn's reset; a full
 * write is followed by backup and reset, and the result is mapped to a BurnOutcome and logged.
 */
#include "burn/burn_objects.h"

#include <algorithm>

namespace vn {

namespace {

BurnWrite WriteObject(Controller& controller, const ObjectImage& object, const BurnStopRequest& stop) {
  const auto data = object.Data();
  // For 100 data bytes the chunks start at offsets 0 and 58 and hold 58 and 42 bytes; an object
  // with no data sends nothing and counts as Complete.
  for (std::size_t offset = 0; offset < data.size(); offset += kBurnChunk) {
    if (stop && stop()) return BurnWrite::Stopped;
    const std::size_t count = std::min(kBurnChunk, data.size() - offset);
    const auto address = static_cast<std::uint16_t>(object.Address() + offset);
    if (controller.MemoryWrite(address, data.subspan(offset, count), controller.timing().burnChunkPauseMs) !=
        TransferResult::Done)
      return BurnWrite::Failed;
  }
  return BurnWrite::Complete;
}

// What was written is dropped: the reset brings back the stored configuration.
BurnWrite StopBurn(Controller& controller) {
  controller.ResetController();
  return BurnWrite::Stopped;
}

}  // namespace

int BurnProgressPercent(std::size_t burnedObjects, std::size_t objectCount) {
  // With no objects, the burn counts as fully done rather than dividing by zero.
  if (objectCount == 0) return 100;
  // Truncation, not rounding: 2 of 3 objects gives 66.
  return static_cast<int>(static_cast<double>(burnedObjects) / static_cast<double>(objectCount) * 100.0);
}

BurnWrite BurnObjects(Controller& controller, const BurnImage& image, const BurnProgress& progress,
                      const BurnStopRequest& stop) {
  // The stray-answer count is taken before any write so that only answers arriving during this
  // burn are compared at the end.
  const std::uint64_t strayBefore = controller.link().strayAnswers();
  // The count comes from the controller's object table, capped at the image's block count, not
  // from how many sections the file had.
  const std::size_t objects = std::min<std::size_t>(controller.table().objectCount(), BurnImage::kBlockCount);
  for (std::size_t i = 0; i < objects; ++i) {
    const BurnWrite written = WriteObject(controller, image.Blocks()[i], stop);
    if (written == BurnWrite::Stopped) return StopBurn(controller);
    if (written == BurnWrite::Failed) return BurnWrite::Failed;
    if (progress) progress(BurnProgressPercent(i + 1, objects));
  }
  // A stop requested after the last chunk still skips the backup and only resets.
  if (stop && stop()) return StopBurn(controller);
  // The reset follows even when the backup fails, so the controller is never
  // left half-configured; the burn then still counts as failed.
  const bool backedUp = controller.BackupSettings();
  const bool reset = controller.ResetController();
  // An acknowledgement out of step may have stood for a write that failed.
  const bool inStep = controller.link().strayAnswers() == strayBefore;
  return backedUp && reset && inStep ? BurnWrite::Complete : BurnWrite::Failed;
}

namespace {

// Failed falls through to the shared return, so any value not matched also maps to BurnFailed.
BurnOutcome OutcomeOf(BurnWrite written) {
  switch (written) {
    case BurnWrite::Complete: return BurnOutcome::Burned;
    case BurnWrite::Stopped: return BurnOutcome::Stopped;
    case BurnWrite::Failed: break;
  }
  return BurnOutcome::BurnFailed;
}

const char* LogLineOf(BurnOutcome outcome) {
  switch (outcome) {
    case BurnOutcome::Burned: return "更新烧录文件成功";
    case BurnOutcome::Stopped: return kBurnStoppedLine;
    default: return "更新烧录文件失败";
  }
}

}  // namespace

BurnResult BurnConfigurationFile(Controller& controller, const std::string& path, BurnImage& image,
                                 const BurnProgress& progress, const BurnStopRequest& stop) {
  BurnResult result;
  result.parse = ParseBurnFile(path, image);
  if (!result.parse) {
    result.outcome = BurnOutcome::FileRefused;
    result.message = BurnRefusalMessage(result.parse);
    return result;
  }
  result.outcome = OutcomeOf(BurnObjects(controller, image, progress, stop));
  // Only a burn that was attempted is logged; a refused file returns earlier with only its
  // message.
  controller.log().Append(LogLineOf(result.outcome), Stamp::Yes);
  return result;
}

}  // namespace vn
