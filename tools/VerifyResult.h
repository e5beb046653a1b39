#pragma once
// The check made before a result takes its name: the written result must last as long as the audio
// the encoder was given, its length read from its own frames and tables or, where its format has
// none that tell, from a decode with the program's own decoder for its format.
#include <optional>

#include "engine/JobRecord.h"
#include "engine/StepContext.h"
#include "tools/WavLength.h"

namespace tavrix {

// Reads the length of WrittenResult(job), or decodes it into a private WAV beside it (removed
// again), and compares it with the audio the encoder was given (job.givenFrames at job.givenRate), within the
// padding of the result's encoder. 0 when it matches; otherwise kResultNotVerified. When the given length or
// the result's format is not known, 0 unless the job deletes its source.
int VerifyResult(const JobRecord& job, StepContext& ctx);

}  // namespace tavrix
