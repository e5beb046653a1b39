#pragma once
// ReplayGain levelling of the WAV about to be encoded, by wavegain, in place.
#include <array>

#include "engine/JobRecord.h"
#include "engine/StepContext.h"

namespace tavrix {

// The number wavegain gets after "-d", by ReplayGain mode (the list index); mode 0 runs nothing.
inline constexpr std::array<int, 6> ReplayGainDither{-1, 0, 1, 2, 3, 4};

inline constexpr const char* kWavegainTempFile = "wavegain.tmp";

// Runs wavegain on job.sourcePath in that file's folder, then removes "wavegain.tmp" there; a
// worker beside others runs it in a private folder made inside that folder, removed after.
// Returns wavegain's exit code, or 1001001 when it cannot be started.
int ApplyReplayGain(JobRecord& job, StepContext& ctx);

// Whether the WAV copied for this job is only there to be levelled by the wavegain adapter, which
// writes a new file and renames it over the WAV, never into it: then the copy may be a second name
// of the source. Not for OGG output, whose encoder gets the copy too.
bool LevelledByReplacing(const JobRecord& job, ToolLauncher& launcher);

}  // namespace tavrix
