#pragma once
// The decoder steps: each turns job.sourcePath into a temporary WAV in the output folder and
// points job.sourcePath at it (from the launch on, whatever the outcome). Each returns 0 when
// that WAV exists and is large enough, else a result code; a failed decode leaves no WAV behind.
#include "engine/JobRecord.h"
#include "engine/SourceFormats.h"
#include "engine/StepContext.h"

namespace tavrix {

// Runs `decoder` as its row of the source table says; kUnsupportedType when it has no row.
int DecodeToWav(Decoder decoder, JobRecord& job, StepContext& ctx);

}  // namespace tavrix
