// The warnings about the station's own INI files under the working folder:
// Config/Station.ini, Config/AdditionalPara1.ini, Config/SampleTemplate.ini
// and the two limit record files. A line that nobody reads (a mistyped key, a
// second copy of a key or section, text before the first section) would
// otherwise turn a setting off without a word. Each front end says them when
// it reads the files: the CLI at every command, the window when it starts.
#pragma once

#include <string>
#include <vector>

namespace vn {

// One line per file that has something to say, in the order above.
std::vector<std::string> StationFileWarnings(const std::string& appDirectory);

}  // namespace vn
