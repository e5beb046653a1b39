#pragma once
// Writing the captured tags into a finished result.
#include <string>

#include "engine/StepContext.h"

namespace tavrix {

// Puts the source's tags (the exchange files, or ctx.state.sourceId3Block for an MP3 result)
// into the result at `outputPath`; deletes both exchange files at the end. Returns 0, or nonzero
// when the tags could not be carried: the tagger's code, or 1003006 when it could not start, the
// ID3v2 copy failed or the listing is missing.
int WriteResultTags(const std::string& outputPath, int kind, StepContext& ctx);

}  // namespace tavrix
