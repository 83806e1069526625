// The acquisition buffers and results of the current test run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/node_matrix.h"

namespace vn {

inline constexpr std::size_t kPageCount = 26;
inline constexpr std::size_t kPageBytes = 128;
inline constexpr std::size_t kValuesPerPage = 64;

// What the result panel says under the verdict: why the film is NG, what a
// capture run did, or (with the station's margin) that a passing film has
// marginal nodes; and the nodes the lists bring into view.
struct RunReason {
  std::string text;  // one line; empty when there is nothing to say
  std::optional<NodePosition> failingValue;       // first failing node value
  std::optional<NodePosition> failingDifference;  // first failing difference
  std::optional<NodePosition> marginalValue;      // first marginal node value of a passing film
};

// What a run is for. A film is judged and counted; a golden-sample capture
// only acquires the film (its values become a sample): it is not judged
// against the criterion and not counted. A reference verification acquires
// the station's reference film to compare it with its reference values
// (results/reference_verification.h): it is not judged against the
// criterion, not counted, and its verdict is the comparison's.
enum class RunPurpose { Film, SampleCapture, ReferenceVerification };

// How a captured film would have been judged as a production film, so a film
// that would fail is not made a golden sample without a word. NotJudged: no
// capture has been judged in this run.
enum class CaptureJudgement { NotJudged, Passed, Ng };

struct RunState {
  std::array<std::uint8_t, kPageCount * kPageBytes> pageBuffer{};  // page p at bytes 128 p ..
  std::uint8_t expectedPage = 0;
  NodeMatrix stagingValues;
  NodeMatrix measuredValues;
  NodeMatrix baselineValues;
  DifferenceMatrix differenceValues;
  int filmNg = 0;
  int differenceNg = 0;
  int selfTestPassed = 0;
  std::uint8_t selfTestFaultX = 0;  // X channel at fault + 1, 0 for none
  std::uint8_t selfTestFaultY = 0;  // Y channel at fault + 1, 0 for none
  std::string selfTestText;
  RunPurpose purpose = RunPurpose::Film;
  CaptureJudgement captureJudgement = CaptureJudgement::NotJudged;  // of a capture run
  RunReason reason;

  // The start of a run: buffers and results cleared, the value matrices kept
  // (the lists show the last run until they are refilled).
  void ClearForRun() {
    pageBuffer.fill(0);
    expectedPage = 0;
    filmNg = 0;
    differenceNg = 0;
    selfTestPassed = 0;
    selfTestFaultX = 0;
    selfTestFaultY = 0;
    selfTestText.clear();
    purpose = RunPurpose::Film;
    captureJudgement = CaptureJudgement::NotJudged;
    reason = {};
  }
};

}  // namespace vn
