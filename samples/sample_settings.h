// The settings of the sample dialog: the deviation rule with its four edits,
// and the keys of the additional-parameters file that keep them together with
// the sample list's capacity.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "config/dialog_exchange.h"
#include "config/operator_message.h"
#include "platform/atomic_file.h"
#include "platform/profile_document.h"

namespace vn {

// --- the deviation rule ------------------------------------------------------

// How far a node may lie from its sample value: an absolute amount below and
// above, or a percentage below and above. The field names are the keys of
// section `TestStandards` in "AdditionalPara1.ini".

inline constexpr std::int32_t kAbsoluteDeviation = 0;    // "绝对偏差"
inline constexpr std::int32_t kPercentageDeviation = 1;  // "偏差百分比"

struct DeviationSettings {
  std::int32_t DeviationMethod = kPercentageDeviation;  // 0 absolute, any other value percentage
  std::int32_t AbsoluteDeviationNegative = 0;           // the dialog accepts 0..20000
  std::int32_t AbsoluteDeviationPositive = 0;           // any integer
  std::uint8_t RelativeDeviationNegative = 0;           // percent, the dialog accepts 0..100
  std::uint8_t RelativeDeviationPositive = 0;

  friend bool operator==(const DeviationSettings&, const DeviationSettings&) = default;
};

// True when the rule leaves no room around the sample value (0 below and 0
// above, or less): every film would be NG, so no sample is put into use so.
bool DeviationLeavesNoRoom(const DeviationSettings& settings);

// "-300/+500" (absolute) or "-10%/+10%" (percentage), as the log and the
// result panel name the rule in force.
std::string DeviationText(const DeviationSettings& settings);

// --- the deviation edits -----------------------------------------------------

// The four deviation edits of the sample dialog and their members:
// "偏差下限= -" absolute (an integer 0..20000), "偏差上限=" absolute (any
// integer), and the two percentages (a byte, then 0..100).

enum DeviationEdit : std::size_t {
  kAbsoluteNegativeEdit,
  kAbsolutePositiveEdit,
  kRelativeNegativeEdit,
  kRelativePositiveEdit,
};
using DeviationEditTexts = std::array<std::string, 4>;

inline constexpr std::int64_t kAbsoluteNegativeMax = 20000;
inline constexpr std::int64_t kPercentageMax = 100;

// In the order above, up to the first entry with a message; the settings
// keep what was taken until then.
std::optional<ExchangeFailure> ExchangeDeviationEdits(const DeviationEditTexts& texts, DeviationSettings& settings,
                                                      Presenter& presenter);

DeviationEditTexts FormatDeviationEdits(const DeviationSettings& settings);

// --- the settings file -------------------------------------------------------

// The keys of "Config\AdditionalPara1.ini" that belong to the golden
// samples: the deviation rule (section `TestStandards`), the sample list
// settings (section `SampleInformation`) and the path of the configuration
// file in use (`BasicParametersFullDirectory` in section `BasicParameters`).
// Other keys of the file (the judgement basis `Criterion`) are left as they
// stand.

struct SampleSettings {
  DeviationSettings deviation;
  std::int32_t NumberOfSamplesListMAX = 0;  // capacity of the sample list; never written
  std::int32_t NumberOfSamplesListed = 0;   // carried from reading to writing unchanged

  friend bool operator==(const SampleSettings&, const SampleSettings&) = default;
};

struct SampleSettingsReadResult {
  ProfileLoadStatus status = ProfileLoadStatus::Missing;
  // From the file, missing keys 0 (the percentages keep the low 8 bits of
  // what is read); the dialog's initial settings when the file cannot be read.
  SampleSettings settings;
  std::string BasicParametersFullDirectory;
  OperatorMessage message;  // 打开文件 "<path> "失败！ when the file cannot be read

  bool ok() const { return status == ProfileLoadStatus::Loaded; }
};

SampleSettingsReadResult ReadSampleSettings(const std::string& appDirectory);

struct SampleSettingsWriteResult {
  bool ok = false;
  OperatorMessage message;
};

// Writes `BasicParametersFullDirectory`, the five deviation keys and
// `NumberOfSamplesListed` as plain decimal text, in one atomic save; the
// file is created when missing and left alone when it exists but cannot be read.
SampleSettingsWriteResult WriteSampleSettings(const std::string& appDirectory, const SampleSettings& settings,
                                              const std::string& configFilePath, const WriteFaultHook& fault = {});

// --- the sample in use ---------------------------------------------------------

// The sample put into use, kept across restarts in section `SampleInformation`
// beside the list's settings: its path (`SampleInUseFullDirectory`) and the
// fingerprint of its contents (`SampleInUseFingerprint`, SHA-256), written
// together with the deviation rule it was put into use with. A file written
// before these keys existed has no sample in use.

struct SampleInUseRecord {
  std::string path;
  std::string fingerprint;

  friend bool operator==(const SampleInUseRecord&, const SampleInUseRecord&) = default;
};

struct SampleInUseReadResult {
  std::optional<SampleInUseRecord> sample;  // none recorded (or the file cannot be read)
  DeviationSettings deviation;               // the rule in the file, missing keys 0
};

SampleInUseReadResult ReadSampleInUse(const std::string& appDirectory);

// The sample's path, fingerprint and deviation rule in one atomic save; the
// other keys of the file stay as they are.
SampleSettingsWriteResult RecordSampleInUse(const std::string& appDirectory, const SampleInUseRecord& sample,
                                            const DeviationSettings& deviation, const WriteFaultHook& fault = {});

}  // namespace vn
