/*
 * Tests StationFolderFor against a StationFolderEnvironment whose variables, program folder,
 * writability check and current directory all come from each case, so nothing of the real
 * environment is read. Each case names the folder expected.
 */
#include "platform/station_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vn {
namespace {

// Where the station's files go, for the environments stations start in.
TEST(StationFolderTest, ChosenFromTheEnvironment) {
  // programFolderWritable is what the writable callback answers.
  struct Case {
    const char* what;
    bool windows;
    std::map<std::string, std::string> variables;
    std::string programFolder;
    bool programFolderWritable;
    std::string expected;
  } cases[] = {
      {"XDG_DATA_HOME set", false, {{"XDG_DATA_HOME", "/data/op"}, {"HOME", "/home/op"}}, "", false,
       "/data/op/vn4820-tester"},
      {"only HOME", false, {{"HOME", "/home/op"}}, "", false, "/home/op/.local/share/vn4820-tester"},
      {"a relative XDG_DATA_HOME is ignored", false, {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/op"}}, "", false,
       "/home/op/.local/share/vn4820-tester"},
      {"no home at all", false, {}, "", false, "/started/here"},
      {"Windows, the program's folder writable", true, {{"LOCALAPPDATA", "C:\\Users\\op\\AppData\\Local"}},
       "D:\\测试站", true, "D:\\测试站"},
      {"Windows, installed under Program Files", true, {{"LOCALAPPDATA", "C:\\Users\\op\\AppData\\Local"}},
       "C:\\Program Files\\vn4820", false, "C:\\Users\\op\\AppData\\Local\\vn4820-tester"},
      {"Windows, nothing better than the program's folder", true, {}, "C:\\Program Files\\vn4820", false,
       "C:\\Program Files\\vn4820"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StationFolderEnvironment environment;
    environment.windows = c.windows;
    // Unset names come back as empty text, so unset and empty look alike.
    environment.variable = [&](const char* name) {
      const auto found = c.variables.find(name);
      return found == c.variables.end() ? std::string() : found->second;
    };
    environment.programFolder = c.programFolder;
    environment.writable = [&](const std::string& folder) {
      // Fails when any folder other than the program folder is probed.
      EXPECT_EQ(folder, c.programFolder);
      return c.programFolderWritable;
    };
    environment.currentDirectory = "/started/here";
    EXPECT_EQ(StationFolderFor(environment), c.expected);
  }
}

}  // namespace
}  // namespace vn
