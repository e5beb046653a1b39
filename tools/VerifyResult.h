#pragma once
// The check made before a source is deleted: the result is decoded back with the program's own
// decoder for its format and must last as long as the audio the encoder was given.
#include <optional>

#include "engine/JobRecord.h"
#include "engine/StepContext.h"
#include "tools/WavLength.h"

namespace tavrix {

// Decodes job.outputPath into a temporary WAV beside it (removed again) and compares its length
// with `sourceLength`, within the padding of the result's encoder. 0 when it matches; otherwise
// kResultNotVerified (also when either length is unknown or zero).
int VerifyResult(const JobRecord& job, const std::optional<WavLength>& sourceLength, StepContext& ctx);

}  // namespace tavrix
