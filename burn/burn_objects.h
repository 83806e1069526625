// Burning a parsed configuration into the controller: every object's bytes in
// chunks of 58, then the controller backs its configuration up and resets.
#pragma once

#include <functional>
#include <string>

#include "burn/burn_file.h"
#include "controller/burn_image.h"
#include "controller/controller.h"

namespace vn {

inline constexpr std::size_t kBurnChunk = 58;  // data bytes of one write (write count 60)

// The burn progress in percent after each object: (i + 1) / n x 100, truncated.
using BurnProgress = std::function<void(int percent)>;

int BurnProgressPercent(std::size_t burnedObjects, std::size_t objectCount);

// Asked before every chunk: true stops the burn where it stands (an operator
// interrupting it). No further byte is written, and the controller is reset
// without a backup, so it comes back with the configuration it had stored.
using BurnStopRequest = std::function<bool()>;

enum class BurnWrite { Complete, Failed, Stopped };

// Writes block i of the image as the controller's i-th object, for as many
// objects as the controller has, then backs up and resets. Stops at the first
// chunk that is not sent or not acknowledged (Failed), or when a stop is
// requested (Stopped). Complete when everything was written, backed up and reset.
BurnWrite BurnObjects(Controller& controller, const BurnImage& image, const BurnProgress& progress = {},
                      const BurnStopRequest& stop = {});

enum class BurnOutcome { Burned, FileRefused, BurnFailed, Stopped };

inline constexpr char kBurnStoppedLine[] = "烧录已中止";

struct BurnResult {
  BurnOutcome outcome = BurnOutcome::Burned;
  BurnParseResult parse;
  std::string message;  // the message box for a refused file
};

// "执行一次烧录": parse the file into the image, burn it, and log
// "更新烧录文件成功", "更新烧录文件失败" or, when stopped, "烧录已中止".
// A refused file writes nothing.
BurnResult BurnConfigurationFile(Controller& controller, const std::string& path, BurnImage& image,
                                 const BurnProgress& progress = {}, const BurnStopRequest& stop = {});

}  // namespace vn
