// A golden-sample file: the node values and the header it holds, where the
// files live, how a file is laid out as text, checked against the
// configuration in force, read back and written new. The writers and the
// readers are kept together because each reads what the other lays out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/operator_message.h"
#include "engine/main_window_state.h"
#include "engine/node_judgement.h"
#include "engine/node_matrix.h"
#include "engine/test_parameters.h"
#include "platform/atomic_file.h"
#include "platform/local_time.h"
#include "platform/profile_document.h"

namespace vn {

// --- node values -------------------------------------------------------------

// Node values of a sample as the writers, the readers and the averaging hold
// them: one signed 32-bit value per node, element (x, y) at 52*x + y.

using SampleValues = BasicNodeMatrix<std::int32_t>;

// The raw values of a run, widened.
inline SampleValues ToSampleValues(const NodeMatrix& measured) {
  SampleValues values;
  for (std::size_t i = 0; i < kNodeCount; ++i) values.values[i] = measured.values[i];
  return values;
}

// --- the nodes a file speaks about -------------------------------------------

// Which nodes a sample file speaks about: the display nodes inside the
// channels in use, of which only the VA and KEY nodes carry a value.

inline std::size_t SampleXChannels(const TestParameters& p) {
  return std::min<std::size_t>(p.x_channel_valid, kXChannelCount);
}

inline std::size_t SampleYChannels(const TestParameters& p) {
  return std::min<std::size_t>(p.y_channel_valid, kYChannelCount);
}

inline bool IsDisplayNode(const TestParameters& p, std::size_t x, std::size_t y) {
  return p.display_area_x[x] != 0 && p.display_area_y[y] != 0;
}

inline bool CarriesSampleValue(NodeArea area) { return area == NodeArea::Visible || area == NodeArea::Key; }

// Calls visit(x, y, area) for every display node inside the channels in use,
// Y channel by Y channel and, within one, in ascending X.
template <typename Visit>
void ForEachDisplayNode(const TestParameters& p, Visit visit) {
  for (std::size_t y = 0; y < SampleYChannels(p); ++y) {
    if (p.display_area_y[y] == 0) continue;
    for (std::size_t x = 0; x < SampleXChannels(p); ++x) {
      if (p.display_area_x[x] == 0) continue;
      const auto cx = static_cast<std::uint8_t>(x);
      const auto cy = static_cast<std::uint8_t>(y);
      visit(cx, cy, ClassifyNode(p, cx, cy));
    }
  }
}

// --- the header --------------------------------------------------------------

// The header of a golden sample: where its file is, where it came from, when
// it was written and the summary values of its VA and KEY nodes. The node
// values themselves stay in the file and are read when they are needed.

// Source codes as stored in the `Source` key and listed by the sample dialog.
inline constexpr std::uint8_t kSampleSourceCaptured = 1;  // "当前数据"
inline constexpr std::uint8_t kSampleSourceImported = 2;  // "样本文件"
inline constexpr std::uint8_t kSampleSourceAveraged = 3;  // "平均样本"

// The summary values of the display nodes of the two judged areas.
struct AreaStatistics {
  std::uint32_t KEYmin = 0;
  std::uint32_t KEYmax = 0;
  std::int32_t KEYaverage = 0;
  std::uint32_t VAmin = 0;
  std::uint32_t VAmax = 0;
  std::int32_t VAaverage = 0;

  friend bool operator==(const AreaStatistics&, const AreaStatistics&) = default;
};

struct SampleRecord : AreaStatistics {
  std::string path;         // full path of the sample file
  std::uint8_t source = 0;  // kSampleSource...; any other value is an unknown sample
  std::string time;         // "MMDDhhmmss" of writing, or the `Time` of an imported file

  friend bool operator==(const SampleRecord&, const SampleRecord&) = default;
};

// --- where the files live ----------------------------------------------------

// Where the golden-sample files live and the names inside them.

// Sections and keys of a sample file.
inline constexpr char kSampleConfigurationSection[] = "Sample_Configuration";
inline constexpr char kSampleContextSection[] = "Sample_Context";

// "Y0" .. "Y51": the key of the row of Y channel y.
std::string SampleRowKey(std::size_t y);

// The file every new sample starts from: <appDirectory>/Config/SampleTemplate.ini.
std::string SampleTemplatePath(const std::string& appDirectory);

// The records of the limits of the sample last put into use:
// <appDirectory>/Config/SampleRawDataLow.ini and .../SampleRawDataHigh.ini.
std::string SampleLowLimitFilePath(const std::string& appDirectory);
std::string SampleHighLimitFilePath(const std::string& appDirectory);

// The additional-parameters file that keeps the sample dialog's settings:
// <appDirectory>/Config/AdditionalPara1.ini.
std::string SampleSettingsPath(const std::string& appDirectory);

// --- the texts of a file -----------------------------------------------------

// The texts of a sample file: flag lists, value tokens and node rows.

// The token of an other (untested) display node.
inline constexpr char kUntestedNodeToken[] = "    0,";

// The value right-aligned in five characters and a comma ("    5,", "12345,").
// A value of more than five characters is written whole ("-12345,",
// "123456,"), so the token always reads back as the value.
std::string SampleValueToken(std::int32_t value);

// All 52 flags, each "1," or "0,".
std::string FlagListText(const ChannelFlags& flags);

// The row of Y channel y: one token per display node (x, y), x ascending
// over the X channels in use; a VA or KEY node gives its value, an other
// node kUntestedNodeToken, a non-display node nothing. Empty when the Y
// channel is not displayed or not in use.
std::string SampleRowText(const TestParameters& parameters, const SampleValues& values, std::size_t y);

// --- the template ------------------------------------------------------------

// The start of every new sample file: the contents of the template
// "Config\SampleTemplate.ini". A template that is missing or cannot be read
// gives an empty start, and the keys are then laid out in the order of
// writing.

ProfileDocument SampleDocumentFromTemplate(const std::string& appDirectory);

// --- the check ---------------------------------------------------------------

// Whether a sample file can be used under the configuration in force, checked
// whole before anything is derived from it. A file that is empty, cut short,
// binary, in another encoding or made under another configuration would
// otherwise read as rows of zeros, and limits derived from zeros fail every
// good film and pass the bad ones.

// What is wrong with the file, in the operator's words; empty when it is a
// sample of this configuration: the channel counts and the six channel flag
// lists equal the configuration's, and every displayed row holds one number
// per display node.
std::string FindSampleFileProblem(const ProfileDocument& file, const TestParameters& parameters);

enum class SampleFileStatus { Usable, Missing, Unreadable, Invalid };

struct SampleFileCheck {
  SampleFileStatus status = SampleFileStatus::Missing;
  ProfileDocument document;  // the file as read, when Usable
  std::string problem;       // Invalid: what is wrong; Unreadable: why it cannot be read
  bool ok() const { return status == SampleFileStatus::Usable; }
};

// Reads the file (a regular file of bounded size) and checks it.
SampleFileCheck CheckSampleFile(const std::string& path, const TestParameters& parameters);

// The message for a file that cannot be used: the open-failure message for a
// file that cannot be read, otherwise one naming the file and what is wrong.
OperatorMessage SampleFileRefusedMessage(const std::string& path, const SampleFileCheck& check);

// --- reading the rows --------------------------------------------------------

// Reading the node rows of a sample file under the configuration in force.
// Each row is read as the writers lay it out: one comma-ended token per
// display node, so a token is taken only for the X channels in use whose
// display flag is set, and rows of Y channels that are not displayed are
// skipped. Only the VA and KEY nodes are handed on; the tokens of other nodes
// are read and dropped.

using SampleNodeVisitor = std::function<void(std::uint8_t x, std::uint8_t y, std::int32_t value)>;

// Leading blanks of the row are skipped; a token is the text before the next
// comma, and a row without a further comma gives empty tokens. A token's value
// is its leading decimal integer (optional sign); no digits give 0.
void ReadSampleRows(const ProfileDocument& file, const TestParameters& parameters, const SampleNodeVisitor& visit);

// Reads and checks the whole file first (CheckSampleFile); a file that cannot
// be read or is no sample of this configuration visits nothing and says why.
SampleFileCheck ReadSampleRows(const std::string& path, const TestParameters& parameters,
                               const SampleNodeVisitor& visit);

// --- reading the header ------------------------------------------------------

// Reading the header of an existing sample file, as the import does: its
// path, its `Time` and its six summary values. The source becomes 2 (a
// sample file) whatever the file says; channel counts, flags and rows are
// not read.

struct SampleHeaderResult {
  ProfileLoadStatus status = ProfileLoadStatus::Missing;
  // Filled in every case; a file that cannot be read gives an empty time and zeros.
  SampleRecord record;
  OperatorMessage message;  // when the file cannot be read

  bool ok() const { return status == ProfileLoadStatus::Loaded; }
};

SampleHeaderResult ReadSampleHeader(const std::string& path);

// --- the moment of writing ---------------------------------------------------

// The moment a sample file is written, read once per file from the local
// calendar time, and the two texts made from it: the file name stamp and the
// `Time` value.

using SampleTime = LocalDateTime;

SampleTime CurrentSampleTime();

// "YYYYMMDDhhmmss": four digits of the year, two of every other part.
std::string SampleFileStamp(const SampleTime& time);

// "MMDDhhmmss", the `Time` value of a sample file.
std::string SampleTimeValue(const SampleTime& time);

// --- the name of a new file --------------------------------------------------

// The name of a new sample file: the moment of writing, "YYYYMMDDhhmmss.ini",
// in the sample work directory. A name that is already taken (a second sample
// within the same second) gets "-2" before ".ini", then "-3" and so on, so no
// sample ever replaces another.

inline constexpr int kLastSampleNameSuffix = 9999;

// The candidate name number `attempt`: 1 the plain stamp, 2.. with "-N";
// nothing beyond kLastSampleNameSuffix.
std::optional<std::string> SampleFileCandidate(const std::string& directory, const SampleTime& time, int attempt);

// --- writing a new file ------------------------------------------------------

// Writing a new sample file. The file starts as a copy of the template
// ("Config\SampleTemplate.ini"; an empty start when it is missing), gets the
// header keys, the flag lists, the node rows of the Y channels in use and the
// summary values, and is saved in one atomic step: a sample file is either
// whole or absent. Keys the template already holds keep their place; every
// other line of the template stays as it is.

enum class SampleWriteStatus {
  Written,
  NoFreeName,  // every name of that second is taken
  SaveFailed,  // the sample work directory cannot be written
};

struct SampleWriteResult {
  SampleWriteStatus status = SampleWriteStatus::SaveFailed;
  // The header of the new sample; its path is set whenever a name was found.
  SampleRecord record;
  OperatorMessage message;  // when not written

  bool ok() const { return status == SampleWriteStatus::Written; }
};

struct SampleFolders {
  std::string appDirectory;         // holds Config/SampleTemplate.ini
  std::string sampleWorkDirectory;  // receives the new file
};

SampleWriteResult WriteSampleFile(const SampleFolders& folders, const TestParameters& parameters,
                                  const SampleValues& values, std::uint8_t source, const SampleTime& time,
                                  const WriteFaultHook& fault = {});

// The values of the last run (measuredValues), source 1.
SampleWriteResult WriteCapturedSample(const MainWindowState& state, const SampleTime& time = CurrentSampleTime());

// Averaged values, source 3.
SampleWriteResult WriteAverageSample(const MainWindowState& state, const SampleValues& averaged,
                                     const SampleTime& time = CurrentSampleTime());

}  // namespace vn
