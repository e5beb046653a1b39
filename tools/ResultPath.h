#pragma once
// The file a job will leave as its result, known when the job is queued.
#include <optional>
#include <string>

#include "engine/JobRecord.h"
#include "engine/ToolSettings.h"

namespace tavrix {

// targetBase plus the extension the job's format and encoder give, from the encode step's own
// plan; nothing when no encoder has the job's format, encoder number or codec.
std::optional<std::string> ExpectedResultPath(const JobRecord& job, const ToolSettings& settings);

}  // namespace tavrix
