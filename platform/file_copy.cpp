/*
 * Reads the source whole, then writes it to the target atomically; systemMessage comes only from
 * the write and stays empty when the source is unreadable.
 */
#include "platform/file_copy.h"
#include "platform/regular_file.h"

namespace vn {

CopyResult CopyFileReplacing(const std::string& source, const std::string& target,
                             const WriteFaultHook& fault) {
  CopyResult result;
  std::string bytes;
  if (!ReadWholeFile(source, bytes)) {
    result.status = CopyStatus::SourceUnreadable;
    return result;
  }
  const AtomicWriteResult written = WriteFileAtomically(target, bytes, fault);
  result.status = written ? CopyStatus::Copied : CopyStatus::TargetWriteFailed;
  result.systemMessage = written.systemMessage;
  return result;
}

}  // namespace vn
