// What the result panel says is in force, or what to do while Start is grey.
#include <gtest/gtest.h>

#include "config/setup_in_force.h"

namespace vn {
namespace {

// Each case sets the criterion, readiness, file path and sample in a fresh state. When not ready,
// the text asks for a configuration, except under sample deviation with a file, where it asks for
// a sample. When ready, it names the basis and the last part of the path with either separator, or
// the default name when the path is empty.
TEST(SetupInForceText, NamesTheBasisTheFilesOrWhatToDo) {
  struct Case {
    const char* name;
    Criterion criterion;
    bool ready;
    std::string configFilePath;
    SampleInForce sample;
    std::string expected;
  };
  const Case cases[] = {
      {"new station", Criterion::ValueRange, false, "", {}, "请载入测试配置"},
      {"configuration refused", Criterion::ValueRange, false, "/st/Config/a.txt", {}, "请载入测试配置"},
      {"sample deviation without a sample", Criterion::SampleDeviation, false, "/st/Config/a.txt", {},
       "判定依据：样本偏差；请重新选择样本"},
      {"value range from a file", Criterion::ValueRange, true, "/st/Config/a.txt", {},
       "判定依据：测试值上下限范围；配置 a.txt"},
      {"value range, defaults confirmed", Criterion::ValueRange, true, "", {},
       "判定依据：测试值上下限范围；配置 默认配置"},
      {"Windows path", Criterion::ValueRange, true, "C:\\st\\Config\\b.txt", {},
       "判定依据：测试值上下限范围；配置 b.txt"},
      {"sample in use", Criterion::SampleDeviation, true, "/st/Config/a.txt", {"/st/Sample/g.ini", "-300/+500"},
       "判定依据：样本偏差；配置 a.txt；样本 g.ini，偏差 -300/+500"},
  };
  for (const Case& c : cases) {
    MainWindowState state;
    state.criterion = c.criterion;
    state.criterionReady = c.ready;
    state.configFilePath = c.configFilePath;
    state.sampleInForce = c.sample;
    EXPECT_EQ(SetupInForceText(state), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace vn
