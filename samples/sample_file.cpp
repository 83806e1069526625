/*
 * Writes, checks and reads sample files. These are profile documents holding channel counts, six
 * channel-flag lists, one row of node values per displayed y channel, and area statistics. Writing
 * starts from the template document, fills in the header, rows and statistics, then claims a
 * time-stamped name by creating the file. Checking compares a loaded file's counts, flag lists and
 * row shapes with the TestParameters in force. Only a file that passes has its rows read, visiting
 * the value of each VA or KEY node. Header reading gives the list record of an imported file.
 */
#include "samples/sample_file.h"

#include <charconv>
#include <cstdint>

#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile_line.h"
#include "platform/profile_value.h"
#include "samples/sample_messages.h"
#include "samples/sample_statistics.h"

namespace vn {

// --- where the files live ----------------------------------------------------

namespace {

// Every path built here lies in <appDirectory>/Config.
std::string ConfigFile(const std::string& appDirectory, const std::string& name) {
  return JoinPath(JoinPath(appDirectory, "Config"), name);
}

}  // namespace

// Row y is stored under "Y" followed by y, so row 3 goes under "Y3".
std::string SampleRowKey(std::size_t y) { return "Y" + std::to_string(y); }

std::string SampleTemplatePath(const std::string& appDirectory) {
  return ConfigFile(appDirectory, "SampleTemplate.ini");
}

std::string SampleLowLimitFilePath(const std::string& appDirectory) {
  return ConfigFile(appDirectory, "SampleRawDataLow.ini");
}

std::string SampleHighLimitFilePath(const std::string& appDirectory) {
  return ConfigFile(appDirectory, "SampleRawDataHigh.ini");
}

std::string SampleSettingsPath(const std::string& appDirectory) {
  return ConfigFile(appDirectory, "AdditionalPara1.ini");
}

// --- the texts of a file -----------------------------------------------------

std::string SampleValueToken(std::int32_t value) { return FormatPadded(value, 10) + ","; }

// Each flag becomes "1," when non-zero and "0," otherwise, so flags {1,0,2} give "1,0,1,".
// CheckFlags reads exactly this form back.
std::string FlagListText(const ChannelFlags& flags) {
  std::string text;
  text.reserve(2 * flags.size());
  for (const std::uint8_t flag : flags) text += flag != 0 ? "1," : "0,";
  return text;
}

std::string SampleRowText(const TestParameters& parameters, const SampleValues& values, std::size_t y) {
  std::string row;
  // A row outside the y channels, or one not displayed, gives an empty text. Inside it, only nodes
  // IsDisplayNode accepts produce a token: the padded value for VA or KEY nodes,
  // kUntestedNodeToken for the rest.
  if (y >= SampleYChannels(parameters) || parameters.display_area_y[y] == 0) return row;
  const auto cy = static_cast<std::uint8_t>(y);
  for (std::size_t x = 0; x < SampleXChannels(parameters); ++x) {
    if (!IsDisplayNode(parameters, x, y)) continue;
    const auto cx = static_cast<std::uint8_t>(x);
    row += CarriesSampleValue(ClassifyNode(parameters, cx, cy)) ? SampleValueToken(values.At(x, y))
                                                                : std::string(kUntestedNodeToken);
  }
  return row;
}

// --- the template ------------------------------------------------------------

ProfileDocument SampleDocumentFromTemplate(const std::string& appDirectory) {
  ProfileLoadResult loaded = ProfileDocument::Load(SampleTemplatePath(appDirectory));
  // A template that did not load gives an empty document, so the file then holds only the keys
  // written afterwards.
  if (loaded.status != ProfileLoadStatus::Loaded) return ProfileDocument{};
  return std::move(loaded.document);
}

// --- the check ---------------------------------------------------------------

namespace {

// Pairs a header key with the TestParameters member holding the same flag list, so one loop checks
// all six lists.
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
  token = TrimProfileBlanks(token);
  // The sign is stripped here and the whole trimmed token must be consumed. So " -7 " passes,
  // "12a" fails because parsing stops short, and "-" alone fails as empty.
  if (!token.empty() && token.front() == '-') token.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  return !token.empty() && error == std::errc{} && end == token.data() + token.size();
}

std::string CheckCount(const ProfileDocument& file, const char* key, unsigned expected) {
  if (!file.HasKey(kSampleConfigurationSection, key)) return std::string("缺少 ") + key;
  const std::string text(TrimProfileBlanks(file.ReadString(kSampleConfigurationSection, key)));
  // The trimmed text must equal the decimal count exactly, so "08" or "8.0" against 8 is refused.
  if (text == std::to_string(expected)) return {};
  return std::string(key) + "=" + text + "，与当前配置（" + std::to_string(expected) + "）不同";
}

// The list as "1," / "0," entries; entries the text leaves out count as 0.
std::string CheckFlags(const ProfileDocument& file, const FlagKey& flagKey, const ChannelFlags& expected) {
  if (!file.HasKey(kSampleConfigurationSection, flagKey.key)) return std::string("缺少 ") + flagKey.key;
  const std::string value = file.ReadString(kSampleConfigurationSection, flagKey.key);
  std::string_view text = value;
  // One entry is taken per expected flag. Once the text runs out, entries are empty and read as 0,
  // so "1,0," matches expected {1,0,0}.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::size_t comma = text.find(',');
    const std::string_view entry = TrimProfileBlanks(text.substr(0, comma));
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    // Anything other than empty, "1" or "0" becomes -1, which never matches an expected flag.
    const int flag = entry.empty() ? 0 : entry == "1" ? 1 : entry == "0" ? 0 : -1;
    if (flag != (expected[i] != 0 ? 1 : 0)) return std::string(flagKey.key) + " 与当前配置不同";
  }
  // Text left after the expected entries is a mismatch, such as a fourth "1," for three flags. A
  // trailing comma leaves nothing and passes.
  if (!TrimProfileBlanks(text).empty()) return std::string(flagKey.key) + " 与当前配置不同";
  return {};
}

std::string CheckRow(const ProfileDocument& file, const TestParameters& p, std::size_t y) {
  const std::string key = SampleRowKey(y);
  if (!file.HasKey(kSampleContextSection, key)) return "缺少 " + key + " 行";
  const std::string row = file.ReadString(kSampleContextSection, key);
  std::string_view rest = row;
  std::size_t expected = 0;
  // One value is expected per displayed x channel, so x flags {1,0,1,1} expect three values.
  for (std::size_t x = 0; x < SampleXChannels(p); ++x) expected += p.display_area_x[x] != 0 ? 1 : 0;
  for (std::size_t index = 1; index <= expected; ++index) {
    const std::size_t comma = rest.find(',');
    // Every expected value must end with a comma. For example, a row "5,6" with three expected
    // stops at the second value and reports one found.
    if (comma == std::string_view::npos)
      return key + " 行应有 " + std::to_string(expected) + " 个值，只有 " + std::to_string(index - 1) + " 个";
    if (!IsSampleNumber(rest.substr(0, comma)))
      return key + " 行第 " + std::to_string(index) + " 个值" + Quoted(rest.substr(0, comma)) + "不是数字";
    rest.remove_prefix(comma + 1);
  }
  // Anything but blanks after the last expected comma is reported as extra data.
  if (!TrimProfileBlanks(rest).empty()) return key + " 行多出数据" + Quoted(TrimProfileBlanks(rest));
  return {};
}

}  // namespace

std::string FindSampleFileProblem(const ProfileDocument& file, const TestParameters& p) {
  // A file with neither channel count is not taken for a sample at all. One with only one count
  // passes here and is then refused by CheckCount as missing the other.
  if (!file.HasKey(kSampleConfigurationSection, "x_channel_valid") &&
      !file.HasKey(kSampleConfigurationSection, "y_channel_valid"))
    return "不是样本文件（没有 [Sample_Configuration] 的通道数）";
  // The checks run in a fixed order (counts, then flags, then displayed rows), and only the first
  // problem found is reported.
  for (const auto& [key, expected] : {std::pair{"x_channel_valid", p.x_channel_valid},
                                      std::pair{"y_channel_valid", p.y_channel_valid}})
    if (std::string problem = CheckCount(file, key, expected); !problem.empty()) return problem;
  for (const FlagKey& flagKey : kFlagKeys)
    if (std::string problem = CheckFlags(file, flagKey, p.*flagKey.flags); !problem.empty()) return problem;
  for (std::size_t y = 0; y < SampleYChannels(p); ++y) {
    // Rows whose display_area_y flag is 0 are not checked, so they may be missing or hold
    // anything.
    if (p.display_area_y[y] == 0) continue;
    if (std::string problem = CheckRow(file, p, y); !problem.empty()) return problem;
  }
  return {};
}

SampleFileCheck CheckSampleFile(const std::string& path, const TestParameters& parameters) {
  ProfileLoadResult loaded = ProfileDocument::Load(path);
  SampleFileCheck check;
  // A missing file returns the check as default-constructed with no problem text.
  // SampleFileRefusedMessage then reports it as a file that could not be opened.
  if (loaded.status == ProfileLoadStatus::Missing) return check;
  if (loaded.status == ProfileLoadStatus::Unreadable) {
    check.status = SampleFileStatus::Unreadable;
    check.problem = loaded.problem;
    return check;
  }
  check.problem = FindSampleFileProblem(loaded.document, parameters);
  check.status = check.problem.empty() ? SampleFileStatus::Usable : SampleFileStatus::Invalid;
  // The document is moved into the check only when it passed. This lets ReadSampleRows read rows
  // from a document already checked against these parameters.
  if (check.ok()) check.document = std::move(loaded.document);
  return check;
}

OperatorMessage SampleFileRefusedMessage(const std::string& path, const SampleFileCheck& check) {
  // Any status but Invalid, including a missing or unreadable file, gets the open-failure message.
  // An invalid file gets the dialog message naming the problem found.
  if (check.status != SampleFileStatus::Invalid) return FileOpenFailedMessage(path);
  return SampleDialogMessage("样本文件 \"" + path + "\" 不能使用：" + check.problem);
}

// --- reading the rows --------------------------------------------------------

namespace {

// The text before the first comma; the rest of the row moves past it. A row
// without a comma gives an empty token and stays as it is.
std::string_view TakeToken(std::string_view& row) {
  const std::size_t comma = row.find(',');
  if (comma == std::string_view::npos) return {};
  const std::string_view token = row.substr(0, comma);
  row.remove_prefix(comma + 1);
  return token;
}

void ReadRow(std::string_view row, const TestParameters& p, std::size_t y, const SampleNodeVisitor& visit) {
  // Only the leading spaces of the whole row are dropped here. Blanks inside later tokens are
  // passed on to LeadingProfileInteger with the token.
  const std::size_t first = row.find_first_not_of(' ');
  row.remove_prefix(first == std::string_view::npos ? row.size() : first);
  const auto cy = static_cast<std::uint8_t>(y);
  for (std::size_t x = 0; x < SampleXChannels(p); ++x) {
    if (p.display_area_x[x] == 0) continue;  // the writers leave no token here
    // A token is consumed for every displayed x, even one whose node carries no value, which keeps
    // later values in their columns. Once the commas run out, each token is empty.
    const std::int32_t value = LeadingProfileInteger(TakeToken(row));
    const auto cx = static_cast<std::uint8_t>(x);
    if (CarriesSampleValue(ClassifyNode(p, cx, cy))) visit(cx, cy, value);
  }
}

}  // namespace

// Reads the rows without any check. The path overload below checks the file first.
void ReadSampleRows(const ProfileDocument& file, const TestParameters& parameters, const SampleNodeVisitor& visit) {
  for (std::size_t y = 0; y < SampleYChannels(parameters); ++y) {
    if (parameters.display_area_y[y] == 0) continue;
    ReadRow(file.ReadString(kSampleContextSection, SampleRowKey(y)), parameters, y, visit);
  }
}

SampleFileCheck ReadSampleRows(const std::string& path, const TestParameters& parameters,
                               const SampleNodeVisitor& visit) {
  SampleFileCheck check = CheckSampleFile(path, parameters);
  // A file that fails the check visits nothing, and the check is returned so the caller can build
  // the refusal.
  if (check.ok()) ReadSampleRows(check.document, parameters, visit);
  return check;
}

// --- reading the header ------------------------------------------------------

SampleHeaderResult ReadSampleHeader(const std::string& path) {
  const ProfileLoadResult loaded = ProfileDocument::Load(path);
  const ProfileDocument& file = loaded.document;
  const auto number = [&](const char* key) { return file.ReadInt(kSampleConfigurationSection, key); };

  SampleHeaderResult result;
  // The record is filled below whatever the load status, so a failed load is told apart only by
  // ok() and the message.
  result.status = loaded.status;
  if (!result.ok()) result.message = FileOpenFailedMessage(path);
  SampleRecord& record = result.record;
  record.path = path;
  record.time = file.ReadString(kSampleConfigurationSection, "Time");
  // Every header read here is marked as imported, whatever Source key the file itself holds.
  record.source = kSampleSourceImported;
  record.VAaverage = number("VAaverage");
  record.VAmax = static_cast<std::uint32_t>(number("VAmax"));
  record.VAmin = static_cast<std::uint32_t>(number("VAmin"));
  record.KEYaverage = number("KEYaverage");
  record.KEYmax = static_cast<std::uint32_t>(number("KEYmax"));
  record.KEYmin = static_cast<std::uint32_t>(number("KEYmin"));
  return result;
}

// --- the moment of writing ---------------------------------------------------

namespace {

std::string TwoDigits(int value) { return LastChars(FormatZeroPadded(value, 10), 2); }

}  // namespace

SampleTime CurrentSampleTime() { return CurrentLocalDateTime(); }

// The stamp is the last four characters of the padded year followed by SampleTimeValue. The
// header's Time key holds only SampleTimeValue, without the year.
std::string SampleFileStamp(const SampleTime& time) {
  return LastChars(FormatZeroPadded(time.year, 10), 4) + SampleTimeValue(time);
}

std::string SampleTimeValue(const SampleTime& time) {
  return TwoDigits(time.month) + TwoDigits(time.day) + TwoDigits(time.hour) + TwoDigits(time.minute) +
         TwoDigits(time.second);
}

// --- the name of a new file --------------------------------------------------

std::optional<std::string> SampleFileCandidate(const std::string& directory, const SampleTime& time, int attempt) {
  // Attempt 1 uses the bare stamp, and later attempts add "-" and the number, so attempt 2 gives
  // <stamp>-2.ini. Attempts outside 1 to kLastSampleNameSuffix give no name.
  if (attempt < 1 || attempt > kLastSampleNameSuffix) return std::nullopt;
  const std::string stamp = SampleFileStamp(time);
  return JoinPath(directory, attempt == 1 ? stamp + ".ini" : stamp + "-" + std::to_string(attempt) + ".ini");
}

// --- writing a new file ------------------------------------------------------

namespace {

void WriteHeader(ProfileDocument& file, const SampleRecord& record, const TestParameters& p) {
  const auto put = [&](const char* key, const std::string& value) {
    file.WriteString(kSampleConfigurationSection, key, value);
  };
  put("Time", record.time);
  put("Source", std::to_string(record.source));
  put("x_channel_valid", std::to_string(p.x_channel_valid));
  put("y_channel_valid", std::to_string(p.y_channel_valid));
  put("display_area_x", FlagListText(p.display_area_x));
  put("display_area_y", FlagListText(p.display_area_y));
  put("test_va_area_x", FlagListText(p.test_va_area_x));
  put("test_va_area_y", FlagListText(p.test_va_area_y));
  put("test_key_area_x", FlagListText(p.test_key_area_x));
  put("test_key_area_y", FlagListText(p.test_key_area_y));
}

void WriteRows(ProfileDocument& file, const TestParameters& p, const SampleValues& values) {
  for (std::size_t y = 0; y < SampleYChannels(p); ++y)
    file.WriteString(kSampleContextSection, SampleRowKey(y), SampleRowText(p, values, y));
}

void WriteStatistics(ProfileDocument& file, const AreaStatistics& s) {
  const auto put = [&](const char* key, const std::string& value) {
    file.WriteString(kSampleConfigurationSection, key, value);
  };
  put("VAaverage", std::to_string(s.VAaverage));
  put("VAmax", std::to_string(s.VAmax));
  put("VAmin", std::to_string(s.VAmin));
  put("KEYaverage", std::to_string(s.KEYaverage));
  put("KEYmax", std::to_string(s.KEYmax));
  put("KEYmin", std::to_string(s.KEYmin));
}

}  // namespace

SampleWriteResult WriteSampleFile(const SampleFolders& folders, const TestParameters& parameters,
                                  const SampleValues& values, std::uint8_t source, const SampleTime& time,
                                  const WriteFaultHook& fault) {
  SampleWriteResult result;
  SampleRecord& record = result.record;
  record.time = SampleTimeValue(time);
  record.source = source;
  // Overwrites only the AreaStatistics base of the record, keeping the time and source set above.
  static_cast<AreaStatistics&>(record) = ComputeAreaStatistics(parameters, values);

  ProfileDocument file = SampleDocumentFromTemplate(folders.appDirectory);
  WriteHeader(file, record, parameters);
  WriteRows(file, parameters, values);
  WriteStatistics(file, record);
  // The text is built once before any name is tried, so every retry writes the same contents.
  const std::string text = file.ToText();
  // The name is claimed by creating the file, so a second writer in the same
  // second (also another process) moves on to the next name.
  for (int attempt = 1;; ++attempt) {
    const std::optional<std::string> path = SampleFileCandidate(folders.sampleWorkDirectory, time, attempt);
    // When every suffix is taken, the write fails and the message names the work directory.
    if (!path) {
      result.status = SampleWriteStatus::NoFreeName;
      result.message = FileWriteFailedMessage(folders.sampleWorkDirectory);
      return result;
    }
    if (FileExists(*path)) continue;  // plainly taken: no need to write it to find out
    record.path = *path;
    const AtomicWriteResult saved = CreateFileAtomically(record.path, text, fault);
    if (saved) break;
    // A failure other than a name collision ends the write at once. A collision loops on to the
    // next suffix.
    if (!saved.nameTaken) {
      result.status = SampleWriteStatus::SaveFailed;
      result.message = FileWriteFailedMessage(record.path);
      return result;
    }
  }
  result.status = SampleWriteStatus::Written;
  return result;
}

SampleWriteResult WriteCapturedSample(const MainWindowState& state, const SampleTime& time) {
  // The captured values are the last run's measurements converted by ToSampleValues, marked with
  // the captured source.
  return WriteSampleFile({state.appDirectory, state.sampleWorkDirectory}, state.testParameters,
                         ToSampleValues(state.run.measuredValues), kSampleSourceCaptured, time);
}

SampleWriteResult WriteAverageSample(const MainWindowState& state, const SampleValues& averaged,
                                     const SampleTime& time) {
  // Uses the same writer as a capture, but with the averaged values and the averaged source.
  return WriteSampleFile({state.appDirectory, state.sampleWorkDirectory}, state.testParameters, averaged,
                         kSampleSourceAveraged, time);
}

}  // namespace vn
