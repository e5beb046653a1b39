#pragma once
// A job claims its result path when it is queued.
#include "engine/JobRecord.h"
#include "engine/ResultPathClaims.h"
#include "engine/ToolSettings.h"

namespace tavrix {

// Registers the job's source as pending and claims the result its route will write; sets
// job.claimId. A source of a type no route takes claims no result.
void ClaimResultPath(ResultPathClaims& claims, JobRecord& job, const ToolSettings& settings);

}  // namespace tavrix
