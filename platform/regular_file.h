// Reading a file a user named: only a regular file (or a link to one) is read,
// and never more than the caller's limit. A device, a folder or a FIFO is
// refused before any byte is read, so /dev/zero cannot fill the memory and a
// FIFO with no writer cannot block the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vn {

// Sane upper bounds for the files the tester reads. Each is far above any
// file a station makes and far below what would hurt the process.
inline constexpr std::size_t kConfigFileLimit = 1u << 20;       // configuration text file
inline constexpr std::size_t kProfileFileLimit = 8u << 20;      // INI files, golden samples
inline constexpr std::size_t kBurnFileLimit = 4u << 20;         // controller configuration files
inline constexpr std::size_t kSimProfileLimit = 1u << 20;       // simulated-board profiles
inline constexpr std::size_t kRecordLineLimit = 4u << 20;       // one line of a record file
inline constexpr std::size_t kCopiedFileLimit = 64u << 20;      // files copied or hashed
inline constexpr std::size_t kRecordFileLimit = std::size_t{1} << 32;  // a record file, read line by line

enum class FileReadStatus { Read, Missing, NotRegularFile, TooLarge, Unreadable };

struct FileReadResult {
  FileReadStatus status = FileReadStatus::Unreadable;
  std::string bytes;
  std::string systemMessage;  // the OS text when the system refused
  explicit operator bool() const { return status == FileReadStatus::Read; }
};

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes);

// Reads a regular file line by line (line ends and a '\r' before them removed),
// never holding more than one line; a line over the limit stops it as TooLarge.
using LineVisitor = std::function<void(std::string_view line)>;
FileReadResult ReadRegularFileLines(const std::string& path, std::size_t maxLineBytes, const LineVisitor& visit);

// Whether the path names a regular file or a link to one, checked without opening it.
bool IsRegularFileAt(const std::string& path);

// The whole of a regular file up to the limit; false for anything ReadRegularFile refuses.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes = kCopiedFileLimit);

// "FILE: not a regular file" and so on, for the CLI and the log.
std::string DescribeFileRefusal(const std::string& path, const FileReadResult& result, std::size_t maxBytes);

}  // namespace vn
