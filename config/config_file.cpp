#include "config/config_file.h"

#include <algorithm>
#include <array>
#include <optional>

#include "config/config_lines.h"
#include "config/config_values.h"
#include "config/config_summary.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/gbk.h"
#include "platform/regular_file.h"

namespace vn {

namespace {

// Hands out the lines of a byte buffer. A line ends at LF; a CR just before
// the LF (or at the very end) belongs to the line end. Text after the last LF
// is a line of its own only when it is not empty.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

  bool Next(std::string_view& line) {
    if (position_ >= bytes_.size()) return false;
    std::size_t end = bytes_.find('\n', position_);
    if (end == std::string_view::npos) end = bytes_.size();
    line = bytes_.substr(position_, end - position_);
    position_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

// A line split at its first "=": the key before it exactly as written, the
// value after it up to the first "%" (or to the end of a line without one),
// blanks and tabs trimmed. Nothing for a line without "=".
struct SplitLine {
  std::string_view key;
  std::string_view value;
};

std::optional<SplitLine> Split(std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view rest = line.substr(equals + 1);
  return SplitLine{line.substr(0, equals), TrimBlanksAndTabs(rest.substr(0, rest.find('%')))};
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Reads the lines one by one into the record, each of the 22 keys exactly
// once; stops at the first line that fails and says why.
class LinesApplied {
 public:
  explicit LinesApplied(TestParameters& parameters) : parameters_(parameters) {}

  // The reason the line fails, or nothing once it is applied.
  std::optional<std::string> Apply(std::size_t number, std::string_view line) {
    if (number > kConfigLineCount) return "文件多于 22 行";
    const std::optional<SplitLine> split = Split(line);
    if (!split) return "不是 键=值 的行";
    const std::optional<std::size_t> index = FindConfigLine(split->key);
    if (!index) return "未知的键 " + Quoted(split->key);
    if (lineOf_[*index] != 0)
      return "键 " + std::string(split->key) + " 重复（第 " + std::to_string(lineOf_[*index]) + " 行已有）";
    if (!ApplyConfigValue(*index, split->value, parameters_))
      return std::string(split->key) + " 的值 " + Quoted(split->value) + " 不对，应为 " + ConfigValueRule(*index);
    lineOf_[*index] = number;
    return std::nullopt;
  }

  // The first key of the table that no line has set.
  std::string FirstMissingKey() const {
    const auto missing = std::find(lineOf_.begin(), lineOf_.end(), std::size_t{0});
    if (missing == lineOf_.end()) return {};
    return std::string(ConfigLineFormats()[static_cast<std::size_t>(missing - lineOf_.begin())].key);
  }

  const std::array<std::size_t, kConfigLineCount>& LineOf() const { return lineOf_; }

 private:
  TestParameters& parameters_;
  std::array<std::size_t, kConfigLineCount> lineOf_{};  // the line that set each key, 0: none yet
};

// Lines may come in any order, so a lower limit read after its upper limit
// can end up at or above it. Such a pair is never left in force: the file
// fails at the later of the two lines (unless it failed already), and the
// pair goes back to what it was before the file was read.
struct LimitPair {
  std::uint16_t TestParameters::*lower;
  std::uint16_t TestParameters::*upper;
  std::size_t lowerIndex;
  std::size_t upperIndex;
};

constexpr LimitPair kLimitPairs[] = {
    {&TestParameters::rawdata_va_min, &TestParameters::rawdata_va_max, 2, 3},
    {&TestParameters::rawdata_key_min, &TestParameters::rawdata_key_max, 4, 5},
};

std::size_t CheckLimitPairs(const TestParameters& before, TestParameters& parameters,
                            const std::array<std::size_t, kConfigLineCount>& lineOf) {
  std::size_t failedLine = 0;
  for (const LimitPair& pair : kLimitPairs) {
    if (parameters.*pair.lower < parameters.*pair.upper) continue;
    parameters.*pair.lower = before.*pair.lower;
    parameters.*pair.upper = before.*pair.upper;
    const std::size_t line = std::max(lineOf[pair.lowerIndex], lineOf[pair.upperIndex]);
    if (failedLine == 0 || line < failedLine) failedLine = line;
  }
  return failedLine;
}

ConfigParseResult LineFailure(std::size_t line, const std::string& reason) {
  const ImportFailureTexts texts = DescribeImportFailure(static_cast<std::uint8_t>(line));
  ConfigParseResult result;
  result.status = ConfigParseStatus::LineFailed;
  result.errorLine = static_cast<std::uint8_t>(line);
  result.message = texts.message;
  if (!reason.empty()) result.message.text += "：" + reason;
  result.logLine = texts.logLine;
  return result;
}

// A configuration whose visible-area and key regions hold no node inside the
// valid channels judges nothing, so every film would pass.
bool TestsAnyNode(const TestParameters& parameters) {
  return CountNodesIn(parameters, NodeArea::Visible) + CountNodesIn(parameters, NodeArea::Key) > 0;
}

ConfigParseResult NothingToTest() {
  ConfigParseResult result;
  result.status = ConfigParseStatus::NoTestedNodes;
  result.message = {kNoTestedNodesText, "配置错误", MessageIcon::Stop};
  result.logLine = "配置文件错误>_<,没有要测试的节点。";
  return result;
}

}  // namespace

ConfigParseResult ParseConfigText(std::string_view bytes, TestParameters& parameters) {
  // Old editors end a file with Ctrl-Z, which Windows reads as white space.
  while (!bytes.empty() && bytes.back() == '\x1A') bytes.remove_suffix(1);
  const TestParameters before = parameters;
  LineReader reader(bytes);
  LinesApplied applied(parameters);
  std::string_view line;
  std::size_t linesRead = 0;
  std::size_t failedLine = 0;
  std::string reason;
  while (failedLine == 0 && reader.Next(line)) {
    ++linesRead;
    if (auto refused = applied.Apply(linesRead, line)) {
      failedLine = linesRead;
      reason = std::move(*refused);
    }
  }
  if (failedLine == 0 && linesRead < kConfigLineCount) {
    failedLine = linesRead + 1;
    reason = "缺少键 " + applied.FirstMissingKey();
  }
  const std::size_t pairLine = CheckLimitPairs(before, parameters, applied.LineOf());
  if (failedLine == 0 && pairLine != 0) {
    failedLine = pairLine;
    reason = "下限不小于上限";
  }
  if (failedLine == 0 && !TestsAnyNode(parameters)) {
    parameters = before;
    parameters.RebuildKeyNodeMap();
    return NothingToTest();
  }
  parameters.RebuildKeyNodeMap();
  return failedLine == 0 ? ConfigParseResult{} : LineFailure(failedLine, reason);
}

ConfigParseResult ParseConfigFile(const std::string& path, TestParameters& parameters) {
  const FileReadResult read = ReadRegularFile(path, kConfigFileLimit);
  if (!read) {
    ConfigParseResult result;
    result.status = ConfigParseStatus::OpenFailed;
    result.message.text = "step2:打开文件 \"" + path + " \"失败！";
    result.detail = DescribeFileRefusal(path, read, kConfigFileLimit);
    return result;
  }
  return ParseConfigText(read.bytes, parameters);
}

ImportFailureTexts DescribeImportFailure(std::uint8_t line) {
  const std::string number = P2(line);
  ImportFailureTexts texts;
  texts.logLine = "配置文件错误>_<,位置在第" + number + "行。";
  texts.message = {"配置文件错误，位置在第" + number + "行", "配置错误", MessageIcon::Stop};
  return texts;
}

std::optional<std::string> FormatConfigFile(const TestParameters& parameters) {
  std::string bytes;
  const auto& formats = ConfigLineFormats();
  for (std::size_t line = 0; line < formats.size(); ++line) {
    const auto comment = Utf8ToGbk(formats[line].comment);
    if (!comment) return std::nullopt;
    bytes.append(formats[line].key);
    bytes += '=';
    bytes += FormatConfigValue(line, parameters);
    bytes += "\t%";
    bytes += *comment;
    bytes += "\r\n";
  }
  return bytes;
}

ConfigWriteResult WriteConfigFile(const std::string& path, const TestParameters& parameters,
                                  const WriteFaultHook& fault) {
  ConfigWriteResult result;
  const auto bytes = FormatConfigFile(parameters);
  if (!bytes) {
    result.status = ConfigWriteStatus::EncodingFailed;
    result.message.text = path + ": GBK conversion is not available";
    return result;
  }
  const AtomicWriteResult written = WriteFileAtomically(path, *bytes, fault);
  if (written) return result;
  result.systemMessage = written.systemMessage;
  if (written.failedStep == WriteStep::Open) {
    result.status = ConfigWriteStatus::OpenFailed;
    result.message.text = path + "打开失败！";
  } else {
    result.status = ConfigWriteStatus::WriteFailed;
    result.message.text = path + ": " + written.systemMessage;
  }
  return result;
}

}  // namespace vn
