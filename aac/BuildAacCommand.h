#pragma once
// Choosing the AAC encoder by the job's encoder number and planning its command line.
#include <string>

#include "engine/JobRecord.h"
#include "engine/ToolPlan.h"
#include "engine/ToolSettings.h"

namespace tavrix {

// The plan of an AAC or MP4 job whose files are named after `stem`: the encoder's command line
// (for iTunes, its own conversion), the file it writes and the result. Nothing when no encoder has
// the number. Changes nothing.
ToolPlan BuildAacCommand(const JobRecord& job, const std::string& stem, const ToolSettings& settings,
                         PlanDetail detail = PlanDetail::Whole);

}  // namespace tavrix
