#include "results/station_settings.h"

#include <charconv>

#include "platform/paths.h"
#include "platform/profile_document.h"

namespace vn {

namespace {

constexpr char kSection[] = "Station";
constexpr int kMostHours = 24 * 366;
constexpr int kMostRetentionDays = 3660;

StationSettingsLoad Refused(const std::string& path, const std::string& what) {
  StationSettingsLoad load;
  load.ok = false;
  load.error = path + ": " + what;
  return load;
}

bool ToNumber(const std::string& text, int most, int& number) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, number);
  return !text.empty() && ec == std::errc() && ptr == end && number >= 0 && number <= most;
}

}  // namespace

std::string StationSettingsPath(const std::string& appDirectory) {
  return JoinPath(JoinPath(appDirectory.empty() ? CurrentDirectory() : appDirectory, "Config"), "Station.ini");
}

const ProfileRules& StationFileRules() {
  static const ProfileRules rules{
      {SectionWithKeys(kSection, {"Margin", "ReferenceSample", "ReferenceTolerance", "VerificationIntervalHours"})},
      false};
  return rules;
}

StationSettingsLoad LoadStationSettings(const std::string& appDirectory) {
  const std::string path = StationSettingsPath(appDirectory);
  const ProfileLoadResult loaded = ProfileDocument::Load(path);
  if (loaded.status == ProfileLoadStatus::Missing) return {};
  if (loaded.status == ProfileLoadStatus::Unreadable) return Refused(path, "cannot be read");
  const ProfileDocument& file = loaded.document;
  StationSettingsLoad load;
  if (file.HasKey(kSection, "Margin")) {
    const std::optional<MarginSetting> margin = ParseMarginSetting(file.ReadString(kSection, "Margin"));
    if (!margin) return Refused(path, std::string("Margin must be ") + kMarginUsage + " or off");
    load.settings.margin = *margin;
  }
  load.settings.referenceSample = file.ReadString(kSection, "ReferenceSample");
  load.settings.referenceTolerance = file.ReadString(kSection, "ReferenceTolerance");
  if (file.HasKey(kSection, "VerificationIntervalHours") &&
      !ToNumber(file.ReadString(kSection, "VerificationIntervalHours"), kMostHours,
                load.settings.verificationIntervalHours))
    return Refused(path, "VerificationIntervalHours must be a number of hours (0 for off)");
  if (file.HasKey(kSection, "OutboxRetentionDays") &&
      !ToNumber(file.ReadString(kSection, "OutboxRetentionDays"), kMostRetentionDays,
                load.settings.outboxRetentionDays))
    return Refused(path, "OutboxRetentionDays must be a number of days up to 3660 (0 keeps them for ever)");
  return load;
}

}  // namespace vn
