/*
 * Reads a named file only when it is a regular file, passing it in 64 KiB chunks to a sink that
 * either gathers the whole content or splits it into lines. ReadChecked classifies the path
 * without opening it, then the platform's ReadChunks opens, checks again and reads. A sink that
 * returns false ends the read as TooLarge.
 */
#include "platform/regular_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/native_path.h"

#if defined(_WIN32)
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vn {

namespace {

// Takes each chunk as it is read; false stops the reading as too large.
using ChunkSink = std::function<bool(std::string_view)>;

// The OS message is filled only when an errno is passed; the Windows reader passes none, so its
// Unreadable carries no message.
FileReadResult Outcome(FileReadStatus status, int error = 0) {
  FileReadResult result;
  result.status = status;
  if (error != 0) result.systemMessage = std::strerror(error);
  return result;
}

std::string SizeText(std::size_t bytes) {
  if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

#if defined(_WIN32)

FileReadResult ReadChunks(const std::string& path, std::size_t, const ChunkSink& sink) {
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) return Outcome(FileReadStatus::Unreadable);
  char chunk[65536];
  // A short last read still has gcount() above zero and is passed on; the size limit is left to
  // the sink here.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
    if (!sink({chunk, static_cast<std::size_t>(in.gcount())})) return Outcome(FileReadStatus::TooLarge);
  // bad() tells a read error apart from the plain end of the file.
  return Outcome(in.bad() ? FileReadStatus::Unreadable : FileReadStatus::Read);
}

#else

FileReadResult ReadDescriptor(int fd, const ChunkSink& sink) {
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Outcome(FileReadStatus::Unreadable, errno);
    if (got == 0) return Outcome(FileReadStatus::Read);
    if (!sink({chunk, static_cast<std::size_t>(got)})) return Outcome(FileReadStatus::TooLarge);
  }
}

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; fstat then
// tells what was opened before anything is read. A file larger than the
// limit is refused at once; one that grows while it is read is caught by the sink.
FileReadResult ReadChunks(const std::string& path, std::size_t sizeLimit, const ChunkSink& sink) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // ENOENT here means the file went away after ReadChecked looked at it.
  if (fd < 0) return Outcome(errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Unreadable, errno);
  struct stat info {};
  FileReadResult result;
  if (::fstat(fd, &info) != 0) {
    result = Outcome(FileReadStatus::Unreadable, errno);
  } else if (!S_ISREG(info.st_mode)) {
    result = Outcome(FileReadStatus::NotRegularFile);
  } else if (static_cast<std::uintmax_t>(info.st_size) > sizeLimit) {
    // The size fstat reports is checked against the limit before a single byte is read.
    result = Outcome(FileReadStatus::TooLarge);
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Reading goes on with O_NONBLOCK already cleared, since the file is known to be regular.
    result = ReadDescriptor(fd, sink);
  }
  ::close(fd);
  return result;
}

#endif

// Refuses what is plainly no regular file before opening it at all.
FileReadResult ReadChecked(const std::string& path, std::size_t sizeLimit, const ChunkSink& sink) {
  if (path.empty()) return Outcome(FileReadStatus::Missing);
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(NativePath(path), error);
  if (status.type() == std::filesystem::file_type::not_found) return Outcome(FileReadStatus::Missing);
  // When status() fails for a reason other than absence, the path is still opened so that the
  // open's own error is reported.
  if (!error && status.type() != std::filesystem::file_type::regular) return Outcome(FileReadStatus::NotRegularFile);
  return ReadChunks(path, sizeLimit, sink);
}

}  // namespace

bool IsRegularFileAt(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(NativePath(path), error);
}

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  std::string bytes;
  FileReadResult result = ReadChecked(path, maxBytes, [&](std::string_view chunk) {
    bytes.append(chunk);
    // The size is checked after appending, so up to one chunk beyond maxBytes is held before the
    // read stops.
    return bytes.size() <= maxBytes;
  });
  // The bytes go into the result only on success; a refused read carries none.
  if (result) result.bytes = std::move(bytes);
  return result;
}

FileReadResult ReadRegularFileLines(const std::string& path, std::size_t maxLineBytes, const LineVisitor& visit) {
  std::string line;
  // The whole file may reach kRecordFileLimit; only each line is held to maxLineBytes.
  FileReadResult result = ReadChecked(path, kRecordFileLimit, [&](std::string_view chunk) {
    // A line may span chunks: its start waits in line until a '\n' arrives, so chunks "ab\r\ncd"
    // and "e\n" give "ab" and "cde".
    for (std::size_t end; (end = chunk.find('\n')) != std::string_view::npos; chunk.remove_prefix(end + 1)) {
      line.append(chunk.substr(0, end));
      // The '\r' still counts here, so with a limit of 2 the line "ab\r" stops the read.
      if (line.size() > maxLineBytes) return false;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      visit(line);
      line.clear();
    }
    line.append(chunk);
    return line.size() <= maxLineBytes;
  });
  // A last line without a line end is visited only when the read succeeded.
  if (result && !line.empty()) visit(line);
  return result;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  FileReadResult result = ReadRegularFile(path, maxBytes);
  if (!result) return false;
  bytes = std::move(result.bytes);
  return true;
}

std::string DescribeFileRefusal(const std::string& path, const FileReadResult& result, std::size_t maxBytes) {
  switch (result.status) {
    case FileReadStatus::Read:
      return path + ": read";
    case FileReadStatus::Missing:
      return path + ": no such file";
    case FileReadStatus::NotRegularFile:
      return path + ": not a regular file (a folder, device or pipe is not read)";
    case FileReadStatus::TooLarge:
      return path + ": too large (over " + SizeText(maxBytes) + ")";
    case FileReadStatus::Unreadable:
      break;
  }
  return path + ": cannot be read" + (result.systemMessage.empty() ? "" : " (" + result.systemMessage + ")");
}

}  // namespace vn
