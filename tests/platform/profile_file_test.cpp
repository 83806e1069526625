/*
 * Tests the profile (INI) file layer in a fresh folder per test. Reading a key from a missing file
 * returns the default and never creates the file. Writes create or update the file with CRLF line
 * ends, matching section and key names without regard to case. A save that fails at any write step
 * leaves the old bytes and no temporary behind. Further tests cover a folder in the file's place,
 * refused values, one ProfileDocument saving many keys, CopyFileReplacing replacing its target
 * whole or not at all, and DeleteIniFiles removing only the folder's own .ini files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "platform/regular_file.h"
#include "platform/atomic_file.h"
#include "platform/file_copy.h"
#include "platform/ini_cleanup.h"
#include "platform/paths.h"
#include "platform/profile_document.h"
#include "platform/profile_file.h"

namespace vn {
namespace {

namespace fs = std::filesystem;

// Every test works in a folder of its own under the temporary directory.
class ProfileFileTest : public ::testing::Test {
 protected:
  // The random number in the folder name keeps repeated runs of a test, and folders left by an
  // aborted run, from sharing a folder; ASSERT_TRUE ends the test when the folder can't be made.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::random_device random;
    folder_ = JoinPath(TemporaryDirectory(),
                       std::string("vn_profile_") + info->name() + "_" + std::to_string(random()));
    ASSERT_TRUE(EnsureDirectory(folder_));
  }
  // remove_all also takes subfolders a test made, such as "sub" and "folder.ini".
  void TearDown() override { fs::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return JoinPath(folder_, name); }

  // Setup files go through WriteFileAtomically too; an ASSERT failure here returns only from Put,
  // not from the calling test.
  void Put(const std::string& name, const std::string& bytes) const {
    ASSERT_TRUE(WriteFileAtomically(PathOf(name), bytes));
  }

  // On a failed read the failure names the file and the result is empty.
  std::string Contents(const std::string& name) const {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(PathOf(name), bytes)) << name;
    return bytes;
  }

  // Lists only the folder's direct entries, which is how the tests see that no temporary file was
  // left.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
    return names;
  }

  std::string folder_;
};

// Defaults are empty text and 0 unless given; Load reports Missing rather than an empty document,
// and neither reads nor Load creates the file.
TEST_F(ProfileFileTest, MissingFileReadsDefaultsAndIsCreatedByTheFirstWrite) {
  const std::string path = PathOf("AdditionalPara1.ini");
  EXPECT_EQ(ReadProfileString(path, "BasicParameters", "BasicParametersFullDirectory"), "");
  EXPECT_EQ(ReadProfileString(path, "BasicParameters", "BasicParametersFullDirectory", "none"), "none");
  EXPECT_EQ(ReadProfileInt(path, "BasicParameters", "Criterion"), 0);
  EXPECT_EQ(ReadProfileInt(path, "BasicParameters", "Criterion", 7), 7);
  EXPECT_EQ(ProfileDocument::Load(path).status, ProfileLoadStatus::Missing);
  EXPECT_FALSE(FileExists(path));

  ASSERT_TRUE(WriteProfileString(path, "BasicParameters", "Criterion", "1"));
  EXPECT_EQ(Contents("AdditionalPara1.ini"), "[BasicParameters]\r\nCriterion=1\r\n");
}

TEST_F(ProfileFileTest, SuccessiveWritesBuildAndUpdateTheFile) {
  const std::string path = PathOf("AdditionalPara1.ini");
  // Input uses LF ends and one blank line; the expected text below shows all ends rewritten as
  // CRLF.
  Put("AdditionalPara1.ini", "; kept\n[TestStandards]\nDeviationMethod=0\n\n[SampleInformation]\nNumberOfSamplesListMAX=20\n");
  ASSERT_TRUE(WriteProfileString(path, "TestStandards", "AbsoluteDeviationNegative", "500"));
  ASSERT_TRUE(WriteProfileString(path, "teststandards", "DEVIATIONMETHOD", "1"));
  ASSERT_TRUE(WriteProfileString(path, "BasicParameters", "Criterion", "1"));
  ASSERT_TRUE(WriteProfileString(path, "SampleInformation", "NumberOfSamplesListed", "3"));

  // Traced: the second write finds DeviationMethod despite the lower-case section and replaces it
  // in place under the new spelling; AbsoluteDeviationNegative goes before the blank line ending
  // its section; the unknown BasicParameters section is added at the end of the file; the comment
  // line is kept.
  EXPECT_EQ(Contents("AdditionalPara1.ini"),
            "; kept\r\n[TestStandards]\r\nDEVIATIONMETHOD=1\r\nAbsoluteDeviationNegative=500\r\n\r\n"
            "[SampleInformation]\r\nNumberOfSamplesListMAX=20\r\nNumberOfSamplesListed=3\r\n"
            "[BasicParameters]\r\nCriterion=1\r\n");
  EXPECT_EQ(ReadProfileInt(path, "TestStandards", "DeviationMethod"), 1);
  EXPECT_EQ(ReadProfileInt(path, "SampleInformation", "NumberOfSamplesListMAX"), 20);
}

TEST_F(ProfileFileTest, AFailedSaveLeavesTheOldFileIntactAndNoTemporaryBehind) {
  const std::string original = "[A]\r\nx=1\r\ny=2\r\n";
  // Each step fails on its own turn: the fault callback answers true only for the step named by
  // failing.
  const WriteStep steps[] = {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename};
  for (const WriteStep failing : steps) {
    SCOPED_TRACE(static_cast<int>(failing));
    Put("a.ini", original);
    const auto fault = [failing](WriteStep step) { return step == failing; };
    const ProfileWriteResult result = WriteProfileString(PathOf("a.ini"), "A", "x", "changed", fault);
    EXPECT_EQ(result.status, ProfileWriteStatus::SaveFailed);
    EXPECT_FALSE(result);
    EXPECT_EQ(Contents("a.ini"), original);
    // Only "a.ini" remains, so no temporary outlived the failed save.
    EXPECT_EQ(Names(), std::set<std::string>{"a.ini"});
  }
}

TEST_F(ProfileFileTest, AFolderInPlaceOfTheFileIsNeitherReadNorReplaced) {
  const std::string path = PathOf("Config.ini");
  ASSERT_TRUE(EnsureDirectory(path));
  // A folder counts as Unreadable, not Missing, so the write below refuses instead of creating a
  // file over it.
  EXPECT_EQ(ProfileDocument::Load(path).status, ProfileLoadStatus::Unreadable);
  EXPECT_EQ(WriteProfileString(path, "A", "x", "1").status, ProfileWriteStatus::FileUnreadable);
  EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(ProfileFileTest, RefusedEntryLeavesTheFileUntouched) {
  Put("a.ini", "[A]\nx=1\n");
  // A value with a line break would add a "[B]" section; it is refused, and the file keeps its LF
  // ends, so it was not rewritten.
  EXPECT_EQ(WriteProfileString(PathOf("a.ini"), "A", "x", "1\n[B]").status, ProfileWriteStatus::Refused);
  EXPECT_EQ(Contents("a.ini"), "[A]\nx=1\n");
}

TEST_F(ProfileFileTest, DocumentSavesManyKeysInOneWrite) {
  // Loading a missing file still yields a usable empty document to fill.
  ProfileDocument document = ProfileDocument::Load(PathOf("sample.ini")).document;
  for (int y = 0; y < 52; ++y) {
    ASSERT_TRUE(document.WriteString("Sample_Context", "Y" + std::to_string(y), std::to_string(y) + ","));
  }
  ASSERT_TRUE(document.Save(PathOf("sample.ini")));
  const ProfileDocument reread = ProfileDocument::Load(PathOf("sample.ini")).document;
  EXPECT_EQ(reread.ReadString("Sample_Context", "Y0"), "0,");
  EXPECT_EQ(reread.ReadString("sample_context", "y51"), "51,");
  // Equal text after reload shows the save and parse round-trip without change; the lookups above
  // also match in a different case.
  EXPECT_EQ(reread.ToText(), document.ToText());
}

TEST_F(ProfileFileTest, CopyReplacesTheTargetWholeOrNotAtAll) {
  Put("SampleTemplate.ini", "[Sample_Configuration]\r\nTime=\r\n");
  Put("new.ini", "old content that is longer than the template\r\n");
  // The target is longer than the source, so equal contents show nothing of its old tail is left.
  ASSERT_TRUE(CopyFileReplacing(PathOf("SampleTemplate.ini"), PathOf("new.ini")));
  EXPECT_EQ(Contents("new.ini"), "[Sample_Configuration]\r\nTime=\r\n");

  const auto failRename = [](WriteStep step) { return step == WriteStep::Rename; };
  Put("SampleTemplate.ini", "changed template\r\n");
  EXPECT_EQ(CopyFileReplacing(PathOf("SampleTemplate.ini"), PathOf("new.ini"), failRename).status,
            CopyStatus::TargetWriteFailed);
  EXPECT_EQ(Contents("new.ini"), "[Sample_Configuration]\r\nTime=\r\n");

  // A missing source fails before the target is touched, so the previous copy stays.
  EXPECT_EQ(CopyFileReplacing(PathOf("absent.ini"), PathOf("new.ini")).status, CopyStatus::SourceUnreadable);
  EXPECT_EQ(Contents("new.ini"), "[Sample_Configuration]\r\nTime=\r\n");
}

TEST_F(ProfileFileTest, DeletesOnlyTheIniFilesOfTheFolderItself) {
  // Of these only "a.ini", "B.INI" and "c.Ini" end in ".ini" in any case, giving the count of 3
  // below; "ini", "xini" and "d.ini.bak" stay.
  for (const char* name : {"a.ini", "B.INI", "c.Ini", "d.ini.bak", "e.txt", "ini", "xini"}) Put(name, "x");
  ASSERT_TRUE(EnsureDirectory(PathOf("folder.ini")));
  ASSERT_TRUE(EnsureDirectory(PathOf("sub")));
  Put("sub/inner.ini", "x");

  const IniCleanupResult result = DeleteIniFiles(folder_);
  EXPECT_TRUE(result.folderListed);
  EXPECT_EQ(result.deleted, 3u);
  EXPECT_EQ(result.failed, 0u);
  EXPECT_EQ(Names(), (std::set<std::string>{"d.ini.bak", "e.txt", "ini", "xini", "folder.ini", "sub"}));
  // Files in subfolders are not visited, and the folder named "folder.ini" is kept.
  EXPECT_TRUE(FileExists(PathOf("sub/inner.ini")));

  // A folder that can't be listed is reported through folderListed rather than as zero deletions.
  EXPECT_FALSE(DeleteIniFiles(PathOf("no such folder")).folderListed);
}

}  // namespace
}  // namespace vn
