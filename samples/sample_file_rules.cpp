/*
 * Defines which sections and keys a sample file and a limit record file may hold; each rule set is
 * built once, on first use, and shared.
 */
#include "samples/sample_file_rules.h"

#include "engine/test_parameters.h"
#include "samples/sample_file.h"

namespace vn {

bool IsSampleRowKey(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || (key[0] != 'Y' && key[0] != 'y')) return false;
  // A three-character key may not start with 0: "Y05" is refused while "Y0" and "Y5" pass.
  if (key[1] == '0' && key.size() > 2) return false;
  std::size_t y = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return false;
    y = y * 10 + static_cast<std::size_t>(c - '0');
  }
  // The number must name an existing Y channel, so "Y99" parses but fails here.
  return y < kYChannelCount;
}

const ProfileRules& SampleFileRules() {
  static const ProfileRules rules{
      {SectionWithKeys(kSampleConfigurationSection,
                       {"Time", "Source", "x_channel_valid", "y_channel_valid", "display_area_x", "display_area_y",
                        "test_va_area_x", "test_va_area_y", "test_key_area_x", "test_key_area_y", "VAaverage",
                        "VAmax", "VAmin", "KEYaverage", "KEYmax", "KEYmin"}),
       {kSampleContextSection, IsSampleRowKey}},
      true};
  return rules;
}

const ProfileRules& LimitFileRules() {
  static const ProfileRules rules{{{kSampleContextSection, IsSampleRowKey}}, false};
  return rules;
}

}  // namespace vn
