#pragma once
// A job claims its result path when it is queued.
#include "engine/JobRecord.h"
#include "engine/ResultPathClaims.h"
#include "engine/ToolSettings.h"

namespace tavrix {

// Registers the job's source as pending and claims the result its route will write; sets
// job.claimId. A source of a type no route takes claims no result. `known`: what a folder scan
// already learnt of the source (nullptr: looked up here).
ResultPathClaims::Claimed ClaimResultPath(ResultPathClaims& claims, JobRecord& job,
                                          const ToolSettings& settings,
                                          const ResultPathClaims::KnownSource* known = nullptr);

}  // namespace tavrix
