#pragma once
// The last step of a job: level the WAV when asked, encode it to the chosen format, judge the
// result.
#include "engine/JobRecord.h"
#include "engine/StepContext.h"

namespace tavrix {

// Encodes job.sourcePath (a WAV) to targetBase plus the format's extension and leaves that path
// in job.outputPath (for AAC from Nero, the ".aac" file ExtractAdts made). May rewrite
// job.mp3Bitrate (ABR 320 is sent as 310). Returns 0 or a result code.
int EncodeJob(JobRecord& job, StepContext& ctx);

}  // namespace tavrix
