// The sections and keys a sample file (and the template it starts from) and
// the two limit record files may hold, for the warning about lines nobody reads.
#pragma once

#include "platform/profile_problems.h"

namespace vn {

// [Sample_Configuration] with its header keys and [Sample_Context] with the
// rows Y0..Y51; other sections (a template's own) are allowed.
const ProfileRules& SampleFileRules();

// [Sample_Context] with the rows Y0..Y51.
const ProfileRules& LimitFileRules();

// "Y0" .. "Y51" written without leading zeros (any letter case).
bool IsSampleRowKey(std::string_view key);

}  // namespace vn
