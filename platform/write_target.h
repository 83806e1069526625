// Where a whole-file write really goes. A symbolic link is followed, so the
// link stays a link and its target gets the new content; a target that is a
// folder, a device or anything but a regular file is refused rather than
// replaced; the mode and owner of the file that is replaced are kept.
#pragma once

#include <string>

namespace vn {

struct WriteTarget {
  bool ok = false;
  std::string path;     // the file the rename replaces: the path with its links followed
  bool exists = false;  // a regular file is there now
  unsigned mode = 0;    // its permission bits, when it exists
  long owner = -1;      // its owner and group, when it exists (not on Windows)
  long group = -1;
  std::string problem;  // when not ok, why ("not a regular file")
};

WriteTarget ResolveWriteTarget(const std::string& path);

// The temporary file names a write of `path` uses: PATH.tmpPID-N.
std::string TemporaryNamePrefix(const std::string& path);

// Removes temporary files of this target left by processes that no longer run.
void RemoveStaleTemporaries(const std::string& path);

}  // namespace vn
