/*
 * Turns the stored run into the text under the verdict. FindNgReason repeats the judgement
 * predicates on the run's matrices to find the first failing node of each kind, and writes one log
 * line per kind. It then chooses the reason text, with the self test first. MarginalReason does
 * the same for a passing film, using MarginalValues. Both return empty text for a film they do not
 * describe.
 */
#include "engine/ng_reason.h"

#include "engine/margin.h"
#include "engine/verdict.h"

namespace vn {

namespace {

std::string Range(NodeLimits limits) { return std::to_string(limits.lower) + "~" + std::to_string(limits.upper); }

std::string SelfTestReason(const RunState& run) {
  // A failed self test that left no text still gets fixed wording.
  return run.selfTestText.empty() ? std::string("自检未通过") : run.selfTestText;
}

}  // namespace

std::string NodeLabel(NodePosition node) { return "X" + std::to_string(node.x) + " Y" + std::to_string(node.y); }

std::string FailingValueLine(NodePosition node, std::int64_t value, NodeLimits limits) {
  return "NG：" + NodeLabel(node) + " = " + std::to_string(value) + "（范围 " + Range(limits) + "）";
}

std::string FailingDifferenceLine(NodePosition node, std::int64_t difference, NodeLimits limits) {
  return "NG：" + NodeLabel(node) + " 差值 = " + std::to_string(difference) + "（差值范围 " + Range(limits) + "）";
}

NgReason FindNgReason(const MainWindowState& s) {
  const RunState& run = s.run;
  NgReason ng;
  RunReason& reason = ng.reason;
  // While FilmPasses holds, the result is the default: empty text and no log lines.
  if (FilmPasses(run.selfTestPassed, run.filmNg, run.differenceNg)) return ng;
  // The basis holds references into s, so it must not outlive the state.
  const ValueBasis basis{s.testParameters, s.criterion, s.sampleLimits};
  reason.failingValue = FirstFailingValue(basis, run.measuredValues);
  if (const auto node = reason.failingValue) {
    const NodeArea area = ClassifyNode(s.testParameters, node->x, node->y);
    ng.logLines.push_back(
        FailingValueLine(*node, run.measuredValues.At(node->x, node->y), ValueLimitsOf(basis, area, *node)));
  }
  // With the difference criterion off, no difference node is looked for or logged.
  if (s.diffCriterionEnabled)
    reason.failingDifference = FirstFailingDifference(s.testParameters, s.differenceLimits, run.differenceValues);
  if (const auto node = reason.failingDifference) {
    const NodeArea area = ClassifyNode(s.testParameters, node->x, node->y);
    ng.logLines.push_back(FailingDifferenceLine(*node, run.differenceValues.At(node->x, node->y),
                                                    DifferenceLimitsOf(s.differenceLimits, area)));
  }
  // A failed self test takes the text even when node lines exist. Otherwise the first log line is
  // used, which is the value line when both kinds failed.
  if (run.selfTestPassed == 0)
    reason.text = SelfTestReason(run);
  else if (!ng.logLines.empty())
    reason.text = ng.logLines.front();
  else
    reason.text = "NG";  // not reached: a failed film has a failing kind
  return ng;
}

std::string MarginalValueLine(std::size_t marginalCount, NodePosition node, std::int64_t value, NodeLimits limits) {
  return "临界节点 " + std::to_string(marginalCount) + " 个：" + NodeLabel(node) + " = " + std::to_string(value) +
         "（范围 " + Range(limits) + "）";
}

RunReason MarginalReason(const MainWindowState& s) {
  const RunState& run = s.run;
  RunReason reason;
  // With the margin off or a failing film, the reason stays empty, with no marginal node.
  if (!s.margin.enabled() || !FilmPasses(run.selfTestPassed, run.filmNg, run.differenceNg)) return reason;
  const ValueBasis basis{s.testParameters, s.criterion, s.sampleLimits};
  const std::vector<NodePosition> marginal = MarginalValues(basis, s.margin, run.measuredValues);
  if (marginal.empty()) return reason;
  const NodePosition first = marginal.front();
  const NodeArea area = ClassifyNode(s.testParameters, first.x, first.y);
  // The count covers every marginal node, but only the first in X-major order is named and brought
  // into view.
  reason.text = MarginalValueLine(marginal.size(), first, run.measuredValues.At(first.x, first.y),
                                  ValueLimitsOf(basis, area, first));
  reason.marginalValue = first;
  return reason;
}

}  // namespace vn
