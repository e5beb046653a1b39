#pragma once
// The one plan of a job's encode step, made both when the job is queued (to claim its result
// path) and when it is encoded.
#include <string>

#include "engine/JobRecord.h"
#include "engine/ToolPlan.h"
#include "engine/ToolSettings.h"

namespace tavrix {

// What encoding `job` to its format and encoder takes when every file is named after `stem`
// (the target base, or the private stem the encode step writes under): the tool's command line,
// the file it writes and the result, stem + the result's extension. Changes nothing.
// With PlanDetail::PathsOnly the command line stays empty.
ToolPlan PlanEncoder(const JobRecord& job, const std::string& stem, const ToolSettings& settings,
                     PlanDetail detail = PlanDetail::Whole);

}  // namespace tavrix
