// Whether a sample file can be used under the configuration in force, checked
// whole before anything is derived from it. A file that is empty, cut short,
// binary, in another encoding or made under another configuration would
// otherwise read as rows of zeros, and limits derived from zeros fail every
// good film and pass the bad ones.
#pragma once

#include <string>

#include "config/operator_message.h"
#include "engine/test_parameters.h"
#include "platform/profile_document.h"

namespace vn {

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

}  // namespace vn
