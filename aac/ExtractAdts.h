#pragma once
// Taking the raw AAC (ADTS) stream out of an MP4 file with faad, for AAC results that an encoder
// or iTunes wrote as MP4.
#include <string>

#include "engine/JobRecord.h"
#include "engine/StepContext.h"

namespace tavrix {

inline constexpr int kAdtsMinimumInput = 50;

// faad's MP4-to-ADTS mode: first the ADTS file to write, then the MP4 file to read.
std::string BuildAdtsExtractCommand(const std::string& adtsTarget, const std::string& mp4Input);

// On entry job.outputPath names the MP4 file; on return it names targetBase + ".aac" and the MP4
// file is gone, whatever the outcome. job.sourcePath is unchanged. Returns faad's exit code,
// 1001013 when faad cannot be started, 1001012 when the MP4 input is missing or too small, and
// 1001025 when faad ends with 0 but wrote no ".aac".
int ExtractAdts(JobRecord& job, StepContext& ctx);

}  // namespace tavrix
