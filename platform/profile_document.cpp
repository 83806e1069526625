/*
 * Holds a profile file as a list of classified lines. FromText strips any byte-order mark, records
 * the encoding and splits the text into lines; lookups find a section header, bound its lines by
 * the next header and search or insert key lines there. ToText joins the lines and re-encodes them
 * as they were read, and Save writes that text whole.
 */
#include "platform/profile_document.h"

#include <utility>

#include "platform/regular_file.h"
#include "platform/utf16_text.h"

namespace vn {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// The text of the file as UTF-8 (or GBK bytes), its mark removed.
std::string DecodeFile(std::string_view bytes, ProfileEncoding& encoding) {
  // The three marks start with different bytes, so at most one matches; text with none is kept as
  // its raw bytes.
  if (bytes.starts_with(kUtf8Mark)) {
    encoding = ProfileEncoding::Utf8Mark;
    return std::string(bytes.substr(kUtf8Mark.size()));
  }
  if (bytes.starts_with(kUtf16LittleMark)) {
    encoding = ProfileEncoding::Utf16Little;
    return Utf16ToUtf8(bytes.substr(kUtf16LittleMark.size()), Utf16Order::LittleEndian);
  }
  if (bytes.starts_with(kUtf16BigMark)) {
    encoding = ProfileEncoding::Utf16Big;
    return Utf16ToUtf8(bytes.substr(kUtf16BigMark.size()), Utf16Order::BigEndian);
  }
  encoding = ProfileEncoding::Plain;
  return std::string(bytes);
}

std::string EncodeFile(const std::string& text, ProfileEncoding encoding) {
  switch (encoding) {
    // Each case puts back the mark DecodeFile removed, so a loaded file is saved in the form it
    // was read.
    case ProfileEncoding::Utf8Mark: return std::string(kUtf8Mark) + text;
    case ProfileEncoding::Utf16Little:
      return std::string(kUtf16LittleMark) + Utf8ToUtf16(text, Utf16Order::LittleEndian);
    case ProfileEncoding::Utf16Big: return std::string(kUtf16BigMark) + Utf8ToUtf16(text, Utf16Order::BigEndian);
    case ProfileEncoding::Plain: break;
  }
  return text;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A section name holding "]" or a line break would not read back as the same header once written
// as "[name]".
bool AcceptableSection(std::string_view section) {
  return !section.empty() && !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

// A key containing "=" would split there when read, and a leading "[" or ";" could make the line
// read as a header or a comment.
bool AcceptableKey(std::string_view key) {
  return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
         key.front() != '[' && key.front() != ';';
}

}  // namespace

bool AcceptableProfileEntry(std::string_view section, std::string_view key, std::string_view value) {
  // Names are judged after trimming, so " a " passes while a name of blanks alone fails.
  return AcceptableSection(TrimProfileBlanks(section)) && AcceptableKey(TrimProfileBlanks(key)) &&
         !HasLineBreak(value);
}

ProfileLoadResult ProfileDocument::Load(const std::string& path) {
  ProfileLoadResult result;
  const FileReadResult read = ReadRegularFile(path, kProfileFileLimit);
  // Only a missing file gives an empty usable document; any other read failure is Unreadable, with
  // a description of the refusal.
  if (read) {
    result.status = ProfileLoadStatus::Loaded;
    result.document = FromText(read.bytes);
  } else if (read.status == FileReadStatus::Missing) {
    result.status = ProfileLoadStatus::Missing;
  } else {
    result.status = ProfileLoadStatus::Unreadable;
    result.problem = DescribeFileRefusal(path, read, kProfileFileLimit);
  }
  return result;
}

ProfileDocument ProfileDocument::FromText(std::string_view bytes) {
  ProfileDocument document;
  const std::string decoded = DecodeFile(bytes, document.encoding_);
  std::string_view text = decoded;
  // A line ends in CR LF, LF or a CR alone, as the system reads the file.
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    // A CR LF pair counts as one line end; comparing next with the size keeps a final CR in range.
    // Example: a\r\nb\rc\n gives the lines a, b and c, with no empty line after the last end.
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    text.remove_prefix(next);
    document.lines_.push_back(ClassifyProfileLine(std::string(line)));
  }
  return document;
}

std::string ProfileDocument::ReadString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue) const {
  const std::optional<std::size_t> index = FindKey(section, key);
  // A missing key yields the default with its trailing spaces dropped and cut to the value limit,
  // like a stored value.
  if (!index) return CutToProfileLimit(WithoutTrailingSpaces(defaultValue));
  return CutToProfileLimit(StripProfileQuotes(lines_[*index].value));
}

std::int32_t ProfileDocument::ReadInt(std::string_view section, std::string_view key,
                                      std::int32_t defaultValue) const {
  const std::optional<std::size_t> index = FindKey(section, key);
  if (!index) return defaultValue;
  const std::string_view value = StripProfileQuotes(lines_[*index].value);
  if (value.empty()) return defaultValue;
  return LeadingProfileInteger(value);
}

bool ProfileDocument::HasKey(std::string_view section, std::string_view key) const {
  return FindKey(section, key).has_value();
}

bool ProfileDocument::WriteString(std::string_view section, std::string_view key,
                                  std::string_view value) {
  if (!AcceptableProfileEntry(section, key, value)) return false;
  // Trimmed only after validation; the new line uses the trimmed key but the value exactly as
  // passed.
  section = TrimProfileBlanks(section);
  key = TrimProfileBlanks(key);
  std::string line = std::string(key) + "=" + std::string(value);
  // The first matching key line is replaced in place; otherwise the key joins its existing
  // section, or a new header and the key are appended.
  if (const std::optional<std::size_t> index = FindKey(section, key)) {
    lines_[*index] = ClassifyProfileLine(std::move(line));
  } else if (const std::optional<std::size_t> header = FindSection(section)) {
    InsertKeyLine(*header, std::move(line));
  } else {
    lines_.push_back(ClassifyProfileLine("[" + std::string(section) + "]"));
    lines_.push_back(ClassifyProfileLine(std::move(line)));
  }
  return true;
}

std::string ProfileDocument::ToText() const {
  std::string text;
  for (const ProfileLine& line : lines_) {
    // Every line, the last included, is followed by CR LF, so non-empty text ends with a line end.
    text += line.text;
    text += "\r\n";
  }
  return EncodeFile(text, encoding_);
}

AtomicWriteResult ProfileDocument::Save(const std::string& path, const WriteFaultHook& fault) const {
  return WriteFileAtomically(path, ToText(), fault);
}

std::optional<std::size_t> ProfileDocument::FindSection(std::string_view section) const {
  section = TrimProfileBlanks(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // The first header matching without regard to ASCII case wins; keys under a later header of
    // that name are never found.
    if (lines_[i].kind == ProfileLineKind::Section && ProfileNamesEqual(lines_[i].name, section)) return i;
  }
  return std::nullopt;
}

std::size_t ProfileDocument::SectionEnd(std::size_t header) const {
  std::size_t end = header + 1;
  while (end < lines_.size() && lines_[end].kind != ProfileLineKind::Section) ++end;
  return end;
}

std::optional<std::size_t> ProfileDocument::FindKey(std::string_view section, std::string_view key) const {
  const std::optional<std::size_t> header = FindSection(section);
  if (!header) return std::nullopt;
  key = TrimProfileBlanks(key);
  const std::size_t end = SectionEnd(*header);
  for (std::size_t i = *header + 1; i < end; ++i) {
    if (lines_[i].kind == ProfileLineKind::Key && ProfileNamesEqual(lines_[i].name, key)) return i;
  }
  return std::nullopt;
}

// Right after the section's last key line, so blank lines and comments that
// close the section stay behind the new key.
void ProfileDocument::InsertKeyLine(std::size_t header, std::string line) {
  // Example: with [S], a=1, ;note and a blank line at indexes 0 to 3, the new key goes to index 2;
  // a section without keys gets it at header + 1.
  std::size_t position = header + 1;
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind == ProfileLineKind::Key) position = i + 1;
  }
  const auto at = lines_.begin() + static_cast<std::ptrdiff_t>(position);
  lines_.insert(at, ClassifyProfileLine(std::move(line)));
}

}  // namespace vn
