/*
 * Keeps the deviation rule and the sample-list keys of the additional-parameters file. It checks
 * and formats the rule, exchanges the four dialog edits with DeviationSettings members, and reads
 * and updates the file. Both writers, WriteSampleSettings and RecordSampleInUse, go through
 * UpdateSettingsFile, which loads the file, applies a change callback and saves the whole
 * document, so keys they do not touch stay. ReadSampleSettings and ReadSampleInUse share
 * DeviationFrom, so both see the rule the same way.
 */
#include "samples/sample_settings.h"

#include <functional>

#include "config/additional_parameters_defaults.h"
#include "samples/sample_file.h"
#include "samples/sample_messages.h"

namespace vn {

// --- the deviation rule ------------------------------------------------------

bool DeviationLeavesNoRoom(const DeviationSettings& d) {
  // The sum is taken in 64 bits so that two large 32-bit amounts cannot overflow. A negative total
  // counts as no room too: 0 below and -5 above gives -5.
  if (d.DeviationMethod == kAbsoluteDeviation)
    return static_cast<std::int64_t>(d.AbsoluteDeviationNegative) + d.AbsoluteDeviationPositive <= 0;
  // Both bytes are promoted to int, so the sum is 0 only when both percentages are 0.
  return d.RelativeDeviationNegative + d.RelativeDeviationPositive == 0;
}

std::string DeviationText(const DeviationSettings& d) {
  if (d.DeviationMethod == kAbsoluteDeviation)
    return "-" + std::to_string(d.AbsoluteDeviationNegative) + "/+" + std::to_string(d.AbsoluteDeviationPositive);
  return "-" + std::to_string(d.RelativeDeviationNegative) + "%/+" + std::to_string(d.RelativeDeviationPositive) +
         "%";
}

// --- the deviation edits -----------------------------------------------------

namespace {

template <typename Member>
std::function<void(std::int64_t)> Into(Member& member) {
  // The function keeps a reference to the member, so it must not outlive the settings object. Each
  // value is narrowed to the member's own type.
  return [&member](std::int64_t value) { member = static_cast<Member>(value); };
}

}  // namespace

std::optional<ExchangeFailure> ExchangeDeviationEdits(const DeviationEditTexts& texts, DeviationSettings& d,
                                                      Presenter& presenter) {
  // Listed in DeviationEdit order; ExchangeFields works through them in this order.
  const ExchangeField fields[] = {
      {texts[kAbsoluteNegativeEdit], ExchangeKind::Signed32, 0, kAbsoluteNegativeMax,
       Into(d.AbsoluteDeviationNegative)},
      {texts[kAbsolutePositiveEdit], ExchangeKind::Signed32, 0, -1, Into(d.AbsoluteDeviationPositive)},
      {texts[kRelativeNegativeEdit], ExchangeKind::Byte, 0, kPercentageMax, Into(d.RelativeDeviationNegative)},
      {texts[kRelativePositiveEdit], ExchangeKind::Byte, 0, kPercentageMax, Into(d.RelativeDeviationPositive)},
  };
  return ExchangeFields(fields, presenter);
}

DeviationEditTexts FormatDeviationEdits(const DeviationSettings& d) {
  // Element order matches the DeviationEdit indices that ExchangeDeviationEdits reads.
  return {std::to_string(d.AbsoluteDeviationNegative), std::to_string(d.AbsoluteDeviationPositive),
          std::to_string(d.RelativeDeviationNegative), std::to_string(d.RelativeDeviationPositive)};
}

// --- the settings file -------------------------------------------------------

namespace {

constexpr char kBasicParameters[] = "BasicParameters";
constexpr char kTestStandards[] = "TestStandards";
constexpr char kSampleInformation[] = "SampleInformation";
constexpr char kSampleInUsePath[] = "SampleInUseFullDirectory";
constexpr char kSampleInUseFingerprint[] = "SampleInUseFingerprint";

DeviationSettings DeviationFrom(const ProfileDocument& file) {
  DeviationSettings d;
  d.DeviationMethod = file.ReadInt(kTestStandards, "DeviationMethod");
  d.AbsoluteDeviationNegative = file.ReadInt(kTestStandards, "AbsoluteDeviationNegative");
  d.AbsoluteDeviationPositive = file.ReadInt(kTestStandards, "AbsoluteDeviationPositive");
  // The percentages keep only the low 8 bits of what is read; for example, 300 becomes 44.
  d.RelativeDeviationNegative = static_cast<std::uint8_t>(file.ReadInt(kTestStandards, "RelativeDeviationNegative"));
  d.RelativeDeviationPositive = static_cast<std::uint8_t>(file.ReadInt(kTestStandards, "RelativeDeviationPositive"));
  return d;
}

SampleSettings SettingsFrom(const ProfileDocument& file) {
  SampleSettings s;
  s.deviation = DeviationFrom(file);
  // The capacity is read here but never written by WriteKeys.
  s.NumberOfSamplesListMAX = file.ReadInt(kSampleInformation, "NumberOfSamplesListMAX");
  s.NumberOfSamplesListed = file.ReadInt(kSampleInformation, "NumberOfSamplesListed");
  return s;
}

bool WriteDeviationKeys(ProfileDocument& file, const DeviationSettings& d) {
  bool written = true;
  const auto put = [&](const char* key, std::int64_t value) {
    // The write comes before `&& written`, so a failed key does not stop the later keys from being
    // written; it only makes the result false.
    written = file.WriteString(kTestStandards, key, std::to_string(value)) && written;
  };
  put("DeviationMethod", d.DeviationMethod);
  put("AbsoluteDeviationNegative", d.AbsoluteDeviationNegative);
  put("AbsoluteDeviationPositive", d.AbsoluteDeviationPositive);
  put("RelativeDeviationNegative", d.RelativeDeviationNegative);
  put("RelativeDeviationPositive", d.RelativeDeviationPositive);
  return written;
}

bool WriteKeys(ProfileDocument& file, const SampleSettings& s, const std::string& configFilePath) {
  // The configuration path, the deviation keys and NumberOfSamplesListed are all attempted, and
  // the result is false if any one was refused. NumberOfSamplesListMAX is left as it stands in the
  // file.
  bool written = file.WriteString(kBasicParameters, "BasicParametersFullDirectory", configFilePath);
  written = WriteDeviationKeys(file, s.deviation) && written;
  return file.WriteString(kSampleInformation, "NumberOfSamplesListed", std::to_string(s.NumberOfSamplesListed)) &&
         written;
}

bool WriteSampleInUseKeys(ProfileDocument& file, const SampleInUseRecord& sample, const DeviationSettings& d) {
  // The path and fingerprint are written together with the rule, so the recorded sample and the
  // rule it was put into use with always change in one save.
  bool written = file.WriteString(kSampleInformation, kSampleInUsePath, sample.path);
  written = file.WriteString(kSampleInformation, kSampleInUseFingerprint, sample.fingerprint) && written;
  return WriteDeviationKeys(file, d) && written;
}

// The additional-parameters file with some keys changed, saved whole or not
// at all; a new file carries every key, an unreadable one is left alone.
SampleSettingsWriteResult UpdateSettingsFile(const std::string& appDirectory,
                                             const std::function<bool(ProfileDocument&)>& change,
                                             const WriteFaultHook& fault) {
  const std::string path = SampleSettingsPath(appDirectory);
  ProfileLoadResult loaded = LoadAdditionalParameters(path);
  if (loaded.status == ProfileLoadStatus::Unreadable) return {false, FileOpenFailedMessage(path)};
  // A key that cannot be stored (a path with a line break) is left out; the others are still saved.
  const bool allKeys = change(loaded.document);
  // The document is saved even when a key was refused, so the accepted keys reach the disk. The
  // refusal is then still reported as a write failure.
  if (!loaded.document.Save(path, fault)) return {false, FileWriteFailedMessage(path)};
  if (!allKeys) return {false, FileWriteFailedMessage(path)};
  return {true, {}};
}

}  // namespace

// Uses plain ProfileDocument::Load rather than LoadAdditionalParameters. When the file cannot be
// read, the result keeps the default settings, the load status and an open-failed message.
SampleSettingsReadResult ReadSampleSettings(const std::string& appDirectory) {
  const std::string path = SampleSettingsPath(appDirectory);
  const ProfileLoadResult loaded = ProfileDocument::Load(path);
  SampleSettingsReadResult result;
  result.status = loaded.status;
  if (!result.ok()) {
    result.message = FileOpenFailedMessage(path);
    return result;
  }
  result.settings = SettingsFrom(loaded.document);
  result.BasicParametersFullDirectory = loaded.document.ReadString(kBasicParameters, "BasicParametersFullDirectory");
  return result;
}

SampleSettingsWriteResult WriteSampleSettings(const std::string& appDirectory, const SampleSettings& settings,
                                              const std::string& configFilePath, const WriteFaultHook& fault) {
  return UpdateSettingsFile(
      appDirectory, [&](ProfileDocument& file) { return WriteKeys(file, settings, configFilePath); }, fault);
}

// --- the sample in use -------------------------------------------------------

SampleInUseReadResult ReadSampleInUse(const std::string& appDirectory) {
  const ProfileLoadResult loaded = ProfileDocument::Load(SampleSettingsPath(appDirectory));
  SampleInUseReadResult result;
  // Any status other than Loaded returns no sample and the default rule, which is percentage with
  // zeros.
  if (loaded.status != ProfileLoadStatus::Loaded) return result;
  const ProfileDocument& file = loaded.document;
  result.deviation = DeviationFrom(file);
  SampleInUseRecord sample{file.ReadString(kSampleInformation, kSampleInUsePath),
                           file.ReadString(kSampleInformation, kSampleInUseFingerprint)};
  // Both keys must be non-empty; a path without a fingerprint, or the reverse, counts as no sample
  // in use.
  if (!sample.path.empty() && !sample.fingerprint.empty()) result.sample = std::move(sample);
  return result;
}

SampleSettingsWriteResult RecordSampleInUse(const std::string& appDirectory, const SampleInUseRecord& sample,
                                            const DeviationSettings& deviation, const WriteFaultHook& fault) {
  return UpdateSettingsFile(
      appDirectory, [&](ProfileDocument& file) { return WriteSampleInUseKeys(file, sample, deviation); }, fault);
}

}  // namespace vn
