#pragma once
// Whether a job's result is there already (the setting IfExists skips such a job).
#include "engine/JobRecord.h"
#include "engine/ToolSettings.h"

namespace tavrix {

// True when the file the job would leave as its result is a regular file of at least one byte.
// A source of a type no route takes, or a job whose result name is not known in advance, has none.
bool ResultAlreadyThere(const JobRecord& job, const ToolSettings& settings);

}  // namespace tavrix
