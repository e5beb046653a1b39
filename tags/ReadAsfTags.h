#pragma once
// The tags of a WMA source, read from its ASF header and stored with tag.exe.
#include <string>

#include "engine/StepContext.h"

namespace tavrix {

// Clears ctx.state.WmaSourceFormat and fills it from the first audio stream. Returns 0 when the
// header holds none of the seven values (no tagger runs), else the kind of the store command.
int ReadAsfTags(const std::string& sourcePath, StepContext& ctx);

}  // namespace tavrix
