/*
 * Checks that a record name is at most kRecordNameMaxCharacters characters and holds no control
 * character, and words the fault for people.
 */
#include "results/record_names.h"

#include "platform/terminal_text.h"
#include "platform/valid_utf8.h"

namespace vn {

namespace {

// Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "é" (two bytes) counts as one.
std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

RecordNameFault CheckRecordName(std::string_view text) {
  // Length is checked first, so a text that is both too long and holds a tab reports TooLong.
  if (CharacterCount(ValidUtf8(text)) > kRecordNameMaxCharacters) return RecordNameFault::TooLong;
  if (HoldsControlCharacter(text)) return RecordNameFault::ControlCharacter;
  return RecordNameFault::None;
}

std::string RecordNameProblem(std::string_view text) {
  switch (CheckRecordName(text)) {
    case RecordNameFault::TooLong: return "is longer than " + std::to_string(kRecordNameMaxCharacters) + " characters";
    case RecordNameFault::ControlCharacter: return "holds a control character";
    case RecordNameFault::None: break;
  }
  return {};
}

}  // namespace vn
