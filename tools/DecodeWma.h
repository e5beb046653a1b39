#pragma once
// The WMA decoder's step (DecodeToWav runs it for the row whose step is RawSamples).
#include "engine/JobRecord.h"
#include "engine/SourceFormats.h"
#include "engine/StepContext.h"

namespace tavrix {

// wmadec writes raw samples to its standard output behind a WAV header of our own, written again
// with the sizes once the tool is done.
int DecodeWma(const DecoderRow& row, JobRecord& job, StepContext& ctx);

}  // namespace tavrix
