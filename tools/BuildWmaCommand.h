#pragma once
// The WMA encoder's command line, with the tag arguments.
#include <string>

#include "engine/JobRecord.h"
#include "engine/ToolPlan.h"
#include "engine/ToolSettings.h"

namespace tavrix {

// The plan of a WMA job whose result is `stem` + ".wma": wm8eutil (not-started code 1001030) or
// the script (1001031) by job.wmaCodec; nothing when the codec is outside 0..4. The tag values
// come from "tagbuf.txt" in the current folder. Changes nothing.
ToolPlan BuildWmaCommand(const JobRecord& job, const std::string& stem, const ToolSettings& settings,
                         PlanDetail detail = PlanDetail::Whole);

}  // namespace tavrix
