#include "tools/ResultPath.h"

#include "tools/EncoderPlan.h"

namespace tavrix {

std::optional<std::string> ExpectedResultPath(const JobRecord& job, const ToolSettings& settings) {
  const ToolPlan plan = PlanEncoder(job, job.targetBase, settings, PlanDetail::PathsOnly);
  if (plan.action == PlanAction::Nothing) return std::nullopt;
  return plan.resultPath;
}

}  // namespace tavrix
