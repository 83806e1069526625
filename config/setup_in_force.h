// What the result panel says while it waits for a film: the judgement basis,
// the configuration file and, under sample deviation, the sample and its
// deviation rule; or, while "开始" stays grey for want of them, what to do.
#pragma once

#include <string>

#include "engine/main_window_state.h"

namespace vn {

inline constexpr char kLoadConfigurationLine[] = "请载入测试配置";
inline constexpr char kChooseSampleAgainLine[] = "请重新选择样本";

// Not confirmed: "请载入测试配置", or under sample deviation
// "判定依据：样本偏差；请重新选择样本". Confirmed:
// "判定依据：测试值上下限范围；配置 F" or
// "判定依据：样本偏差；配置 F；样本 S，偏差 D", with F and S file names
// (F "默认配置" when no file was imported or saved).
std::string SetupInForceText(const MainWindowState& state);

}  // namespace vn
