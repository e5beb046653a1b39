#pragma once
// The check made before a result takes its name: the written result is decoded back with the
// program's own decoder for its format and must last as long as the audio the encoder was given.
#include <optional>

#include "engine/JobRecord.h"
#include "engine/StepContext.h"
#include "tools/WavLength.h"

namespace tavrix {

// Decodes WrittenResult(job) into a private WAV beside it (removed again) and compares its length
// with the audio the encoder was given (job.givenFrames at job.givenRate), within the padding of
// the result's encoder. 0 when it matches; otherwise kResultNotVerified. When the given length or
// the result's format is not known, 0 unless the job deletes its source.
int VerifyResult(const JobRecord& job, StepContext& ctx);

}  // namespace tavrix
