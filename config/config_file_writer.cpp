/*
 * Turns a TestParameters record into the 22-line file text and writes it whole. Formatting runs
 * before the disk is touched, so a comment that cannot be converted to GBK ends in EncodingFailed
 * with no file opened. Otherwise WriteFileAtomically runs, and the step it failed at chooses
 * between OpenFailed and WriteFailed.
 */
#include "config/config_file.h"

#include "config/config_lines.h"
#include "platform/atomic_file.h"
#include "platform/gbk.h"

namespace vn {

std::optional<std::string> FormatConfigFile(const TestParameters& parameters) {
  std::string bytes;
  const auto& formats = ConfigLineFormats();
  for (std::size_t line = 0; line < formats.size(); ++line) {
    // Each comment is converted before its line is appended, so a failure returns nothing rather
    // than a partly built text.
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
  // A successful write returns the default result: status Ok, with an empty message and an empty
  // systemMessage.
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
