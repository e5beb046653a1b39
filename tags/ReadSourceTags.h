#pragma once
// Capturing the source's tags into the exchange files before a job.
#include <string>

#include "engine/StepContext.h"

namespace tavrix {

inline constexpr const char* kTagBufferText = "tagbuf.txt";
inline constexpr const char* kTagBufferMpc = "tagbuf.mpc";

// Returns the tag-transfer kind: 0 nothing to transfer, -10 the tagger stored the tags, otherwise
// the tagger's own nonzero exit code. Fills ctx.state.sourceId3Block for MP3 sources and
// ctx.state.WmaSourceFormat for WMA sources.
int ReadSourceTags(const std::string& sourcePath, StepContext& ctx);

}  // namespace tavrix
