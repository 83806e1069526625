/*
 * Turns a parse result into operator text. BurnParseMessage gives the headline for each outcome
 * and BurnRejectionText the reason for each rejection. BurnRefusalMessage joins them with the line
 * numbers the parser recorded; only a Rejected result gets a reason and lines appended.
 */
#include "burn/burn_parse_result.h"

namespace vn {

std::string_view BurnParseMessage(BurnParseOutcome outcome) {
  switch (outcome) {
    case BurnParseOutcome::Accepted:
      return {};
    case BurnParseOutcome::Rejected:
      return "烧录文件不正确！";
    case BurnParseOutcome::HeaderMissing:
      return "烧录文件头错误！";
    case BurnParseOutcome::Unopenable:
      return "打开烧录文件失败！";
  }
  // A value outside the listed enumerators yields an empty message.
  return {};
}

std::string_view BurnRejectionText(BurnRejection rejection) {
  switch (rejection) {
    case BurnRejection::None: return {};
    case BurnRejection::CommentsNotFirst: return "注释段之前有其他段";
    case BurnRejection::TypeOutOfRange: return "对象类型不在 1~100 之间";
    case BurnRejection::TooManyObjects: return "对象段太多";
    case BurnRejection::LineOutOfOrder: return "应依次为 OBJECT_ADDRESS、OBJECT_SIZE 和数据行";
    case BurnRejection::MalformedDataLine: return "数据行格式错误（应为“偏移 宽度=值”，宽度 1 或 2）";
    case BurnRejection::SizeInvalid: return "OBJECT_SIZE 应为 0~253 的十进制数";
    case BurnRejection::AddressInvalid: return "OBJECT_ADDRESS 应为 0~65535 的十进制数";
    case BurnRejection::DataInvalid: return "DATA 应为十进制数，宽度 1 为 0~255，宽度 2 为 0~65535";
    case BurnRejection::ObjectPastMemoryEnd: return "对象超出控制器地址 65535";
    case BurnRejection::ObjectsOverlap: return "对象的地址范围与前面的对象重叠";
    case BurnRejection::NoObjects: return "没有可烧录的对象";
    case BurnRejection::OffsetMismatch: return "数据行的偏移与位置不符";
    case BurnRejection::DataBeyondSize: return "数据超出对象大小";
    case BurnRejection::ObjectIncomplete: return "对象数据不足其大小";
  }
  return {};
}

namespace {

std::string LineText(std::size_t line) { return "第 " + std::to_string(line) + " 行"; }

}  // namespace

std::string BurnRefusalMessage(const BurnParseResult& result) {
  std::string message(BurnParseMessage(result.outcome));
  if (result.outcome != BurnParseOutcome::Rejected) return message;
  const std::string_view reason = BurnRejectionText(result.rejection);
  // A rejection without a line, such as NoObjects, puts the reason right after the headline with
  // no line text.
  if (result.lineNumber == 0) return message + std::string(reason);
  message += LineText(result.lineNumber);
  // The separator is added only when there is a reason, so a Rejected result with None shows just
  // the headline and line.
  if (!reason.empty()) message += "：" + std::string(reason);
  if (result.overlappedLine != 0) message += "（" + LineText(result.overlappedLine) + "）";
  return message;
}

}  // namespace vn
