#pragma once
// The file a job will leave as its result, known when the job is queued.
#include <optional>
#include <string>

#include "engine/JobRecord.h"
#include "engine/ToolSettings.h"

namespace tavrix {

// targetBase plus the extension the job's format and encoder give; nothing when the job writes
// no file of a name known in advance (no format, an unknown encoder, iTunes).
std::optional<std::string> ExpectedResultPath(const JobRecord& job, const ToolSettings& settings);

}  // namespace tavrix
