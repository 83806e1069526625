/*
 * Builds a sample file's text in memory and saves it under a newly claimed name. The template, the
 * test parameters and the node values go into the text; nothing touches the sample work directory
 * until the name is chosen. WriteSampleFile fills the record's time, source and area statistics
 * first. The header and summary keys written into the document therefore come from the same record
 * the caller gets back. WriteHeader, WriteRows and WriteStatistics each add keys to one
 * ProfileDocument, which is turned into text once. WriteCapturedSample and WriteAverageSample
 * differ only in the values and the source code they pass.
 */
#include "samples/sample_file_writer.h"

#include "platform/paths.h"
#include "samples/area_statistics.h"
#include "samples/sample_file_name.h"
#include "samples/sample_messages.h"
#include "samples/sample_nodes.h"
#include "samples/sample_paths.h"
#include "samples/sample_template.h"
#include "samples/sample_text.h"

namespace vn {

namespace {

// The time is stored as the record already holds it. The source and the channel counts go in as
// plain decimal, and each flag list goes through FlagListText.
void WriteHeader(ProfileDocument& file, const SampleRecord& record, const TestParameters& p) {
  const auto put = [&](const char* key, const std::string& value) {
    file.WriteString(kSampleConfigurationSection, key, value);
  };
  put("Time", record.time);
  put("Source", std::to_string(record.source));
  put("x_channel_valid", std::to_string(p.x_channel_valid));
  put("y_channel_valid", std::to_string(p.y_channel_valid));
  put("display_area_x", FlagListText(p.display_area_x));
  put("display_area_y", FlagListText(p.display_area_y));
  put("test_va_area_x", FlagListText(p.test_va_area_x));
  put("test_va_area_y", FlagListText(p.test_va_area_y));
  put("test_key_area_x", FlagListText(p.test_key_area_x));
  put("test_key_area_y", FlagListText(p.test_key_area_y));
}

// One row for each Y channel in use, capped by SampleYChannels at kYChannelCount. Rows are written
// even for Y channels whose display flag is 0, although ReadSampleRows skips those rows.
void WriteRows(ProfileDocument& file, const TestParameters& p, const SampleValues& values) {
  for (std::size_t y = 0; y < SampleYChannels(p); ++y)
    file.WriteString(kSampleContextSection, SampleRowKey(y), SampleRowText(p, values, y));
}

// The summary values share the configuration section with the header keys. They are read from the
// record, so they match what the caller receives.
void WriteStatistics(ProfileDocument& file, const AreaStatistics& s) {
  const auto put = [&](const char* key, const std::string& value) {
    file.WriteString(kSampleConfigurationSection, key, value);
  };
  put("VAaverage", std::to_string(s.VAaverage));
  put("VAmax", std::to_string(s.VAmax));
  put("VAmin", std::to_string(s.VAmin));
  put("KEYaverage", std::to_string(s.KEYaverage));
  put("KEYmax", std::to_string(s.KEYmax));
  put("KEYmin", std::to_string(s.KEYmin));
}

}  // namespace

SampleWriteResult WriteSampleFile(const SampleFolders& folders, const TestParameters& parameters,
                                  const SampleValues& values, std::uint8_t source, const SampleTime& time,
                                  const WriteFaultHook& fault) {
  SampleWriteResult result;
  SampleRecord& record = result.record;
  record.time = SampleTimeValue(time);
  record.source = source;
  // Assigns through the AreaStatistics base of the record, so only its statistics part is replaced
  // and the time and source set above stay.
  static_cast<AreaStatistics&>(record) = ComputeAreaStatistics(parameters, values);

  // A missing template gives an empty document, so every key below is then appended fresh.
  ProfileDocument file = SampleDocumentFromTemplate(folders.appDirectory);
  WriteHeader(file, record, parameters);
  WriteRows(file, parameters, values);
  WriteStatistics(file, record);
  // The text is fixed before the loop, so every name attempt saves exactly the same bytes.
  const std::string text = file.ToText();
  // The name is claimed by creating the file, so a second writer in the same
  // second (also another process) moves on to the next name.
  for (int attempt = 1;; ++attempt) {
    // Attempt 1, 2, 3 and so on give successive names for the same second. No candidate means
    // every name of that second is used up.
    const std::optional<std::string> path = SampleFileCandidate(folders.sampleWorkDirectory, time, attempt);
    if (!path) {
      result.status = SampleWriteStatus::NoFreeName;
      result.message = FileWriteFailedMessage(folders.sampleWorkDirectory);
      return result;
    }
    if (FileExists(*path)) continue;  // plainly taken: no need to write it to find out
    // The path is set before the save, so a SaveFailed result still names the file that was tried.
    record.path = *path;
    // nameTaken means another writer created this name after the FileExists check. The loop then
    // tries the next attempt; any other failure ends with SaveFailed.
    const AtomicWriteResult saved = CreateFileAtomically(record.path, text, fault);
    if (saved) break;
    if (!saved.nameTaken) {
      result.status = SampleWriteStatus::SaveFailed;
      result.message = FileWriteFailedMessage(record.path);
      return result;
    }
  }
  result.status = SampleWriteStatus::Written;
  return result;
}

// The last run's measured values are converted by ToSampleValues before the common writer sees
// them.
SampleWriteResult WriteCapturedSample(const MainWindowState& state, const SampleTime& time) {
  return WriteSampleFile({state.appDirectory, state.sampleWorkDirectory}, state.testParameters,
                         ToSampleValues(state.run.measuredValues), kSampleSourceCaptured, time);
}

SampleWriteResult WriteAverageSample(const MainWindowState& state, const SampleValues& averaged,
                                     const SampleTime& time) {
  return WriteSampleFile({state.appDirectory, state.sampleWorkDirectory}, state.testParameters, averaged,
                         kSampleSourceAveraged, time);
}

}  // namespace vn
