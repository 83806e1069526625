/*
 * Checks a loaded sample file against the configuration in force and turns the verdict into a
 * status and an operator message. FindSampleFileProblem checks in a fixed order (channel counts,
 * then the six flag lists, then the rows of displayed Y channels) and returns only the first
 * problem it finds. CheckSampleFile loads the file, maps load failures to Missing or Unreadable,
 * and keeps the document only when nothing is wrong.
 */
#include "samples/sample_file_check.h"

#include <charconv>
#include <cstdint>

#include "platform/profile_line.h"
#include "samples/sample_messages.h"
#include "samples/sample_nodes.h"
#include "samples/sample_paths.h"

namespace vn {

namespace {

// Pairs a key name with the TestParameters member it must equal, so one loop checks all six flag
// lists.
struct FlagKey {
  const char* key;
  const ChannelFlags TestParameters::*flags;
};

constexpr FlagKey kFlagKeys[] = {
    {"display_area_x", &TestParameters::display_area_x}, {"display_area_y", &TestParameters::display_area_y},
    {"test_va_area_x", &TestParameters::test_va_area_x}, {"test_va_area_y", &TestParameters::test_va_area_y},
    {"test_key_area_x", &TestParameters::test_key_area_x}, {"test_key_area_y", &TestParameters::test_key_area_y},
};

std::string Quoted(std::string_view text) { return "“" + std::string(text) + "”"; }

// A whole decimal number with an optional minus sign, blanks around it allowed.
bool IsSampleNumber(std::string_view token) {
  // Blanks and one leading minus are stripped and from_chars must consume the rest whole, so
  // "12a", "+5", a lone "-" and values beyond the int32 range are refused while " -7 " passes.
  token = TrimProfileBlanks(token);
  if (!token.empty() && token.front() == '-') token.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  return !token.empty() && error == std::errc{} && end == token.data() + token.size();
}

// The trimmed text must equal the decimal form of the count, so "052" is refused where 52 is
// expected.
std::string CheckCount(const ProfileDocument& file, const char* key, unsigned expected) {
  if (!file.HasKey(kSampleConfigurationSection, key)) return std::string("缺少 ") + key;
  const std::string text(TrimProfileBlanks(file.ReadString(kSampleConfigurationSection, key)));
  if (text == std::to_string(expected)) return {};
  return std::string(key) + "=" + text + "，与当前配置（" + std::to_string(expected) + "）不同";
}

// The list as "1," / "0," entries; entries the text leaves out count as 0.
std::string CheckFlags(const ProfileDocument& file, const FlagKey& flagKey, const ChannelFlags& expected) {
  if (!file.HasKey(kSampleConfigurationSection, flagKey.key)) return std::string("缺少 ") + flagKey.key;
  const std::string value = file.ReadString(kSampleConfigurationSection, flagKey.key);
  std::string_view text = value;
  // Exactly expected.size() entries are read; once the text runs out every further entry is empty
  // and counts as 0.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::size_t comma = text.find(',');
    const std::string_view entry = TrimProfileBlanks(text.substr(0, comma));
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    // -1 marks anything but "1", "0" or nothing, and never equals an expected flag.
    const int flag = entry.empty() ? 0 : entry == "1" ? 1 : entry == "0" ? 0 : -1;
    if (flag != (expected[i] != 0 ? 1 : 0)) return std::string(flagKey.key) + " 与当前配置不同";
  }
  // Text left after the last expected entry means more flags than channels; a trailing comma
  // leaves nothing and passes.
  if (!TrimProfileBlanks(text).empty()) return std::string(flagKey.key) + " 与当前配置不同";
  return {};
}

std::string CheckRow(const ProfileDocument& file, const TestParameters& p, std::size_t y) {
  const std::string key = SampleRowKey(y);
  if (!file.HasKey(kSampleContextSection, key)) return "缺少 " + key + " 行";
  const std::string row = file.ReadString(kSampleContextSection, key);
  std::string_view rest = row;
  std::size_t expected = 0;
  // One token is expected per display X channel in use, whether or not that node carries a value.
  for (std::size_t x = 0; x < SampleXChannels(p); ++x) expected += p.display_area_x[x] != 0 ? 1 : 0;
  for (std::size_t index = 1; index <= expected; ++index) {
    const std::size_t comma = rest.find(',');
    // Every token, the last included, must end in a comma: with 3 expected, the row "5,6" reads 5,
    // finds no comma after 6 and reports only 1 value.
    if (comma == std::string_view::npos)
      return key + " 行应有 " + std::to_string(expected) + " 个值，只有 " + std::to_string(index - 1) + " 个";
    if (!IsSampleNumber(rest.substr(0, comma)))
      return key + " 行第 " + std::to_string(index) + " 个值" + Quoted(rest.substr(0, comma)) + "不是数字";
    rest.remove_prefix(comma + 1);
  }
  if (!TrimProfileBlanks(rest).empty()) return key + " 行多出数据" + Quoted(TrimProfileBlanks(rest));
  return {};
}

}  // namespace

std::string FindSampleFileProblem(const ProfileDocument& file, const TestParameters& p) {
  // Only a file with neither count key is called no sample; with one present, CheckCount names the
  // missing one.
  if (!file.HasKey(kSampleConfigurationSection, "x_channel_valid") &&
      !file.HasKey(kSampleConfigurationSection, "y_channel_valid"))
    return "不是样本文件（没有 [Sample_Configuration] 的通道数）";
  for (const auto& [key, expected] : {std::pair{"x_channel_valid", p.x_channel_valid},
                                      std::pair{"y_channel_valid", p.y_channel_valid}})
    if (std::string problem = CheckCount(file, key, expected); !problem.empty()) return problem;
  for (const FlagKey& flagKey : kFlagKeys)
    if (std::string problem = CheckFlags(file, flagKey, p.*flagKey.flags); !problem.empty()) return problem;
  // Rows of Y channels not in use or not displayed are never checked and may be absent.
  for (std::size_t y = 0; y < SampleYChannels(p); ++y) {
    if (p.display_area_y[y] == 0) continue;
    if (std::string problem = CheckRow(file, p, y); !problem.empty()) return problem;
  }
  return {};
}

SampleFileCheck CheckSampleFile(const std::string& path, const TestParameters& parameters) {
  ProfileLoadResult loaded = ProfileDocument::Load(path);
  SampleFileCheck check;
  if (loaded.status == ProfileLoadStatus::Missing) return check;
  if (loaded.status == ProfileLoadStatus::Unreadable) {
    check.status = SampleFileStatus::Unreadable;
    check.problem = loaded.problem;
    return check;
  }
  check.problem = FindSampleFileProblem(loaded.document, parameters);
  check.status = check.problem.empty() ? SampleFileStatus::Usable : SampleFileStatus::Invalid;
  // The document is moved out only for a usable file; otherwise the check holds an empty one.
  if (check.ok()) check.document = std::move(loaded.document);
  return check;
}

OperatorMessage SampleFileRefusedMessage(const std::string& path, const SampleFileCheck& check) {
  // Every status other than Invalid gets the generic open-failure message.
  if (check.status != SampleFileStatus::Invalid) return FileOpenFailedMessage(path);
  return SampleDialogMessage("样本文件 \"" + path + "\" 不能使用：" + check.problem);
}

}  // namespace vn
