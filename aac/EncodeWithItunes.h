#pragma once
// Encoding with iTunes (AAC encoder number 9).
#include "engine/JobRecord.h"
#include "engine/StepContext.h"

namespace tavrix {

inline constexpr int kItunesFirstSupportedVersion = 6;

// Returns the job's final result: 1001032 when the registered iTunes is older than version 6 or
// none is registered (the answer on this platform); otherwise the result of
// EditItunesPreferencesAndConvert.
int EncodeWithItunes(JobRecord& job, StepContext& ctx);

// Writes the job's AAC settings into iTunes' preference store and has iTunes convert the job.
int EditItunesPreferencesAndConvert(JobRecord& job, StepContext& ctx);

}  // namespace tavrix
