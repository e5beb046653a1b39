#pragma once
// The check every decoder applies to the WAV it produced.
#include <cstdint>

#include "engine/JobRecord.h"

namespace tavrix {

// If `code` is 0 and the file named by job.sourcePath cannot be opened or is smaller than
// `minimumSize` (low 32 bits of its size), the code becomes 1001012. A nonzero result deletes
// that file. Returns the code.
int CheckDecoderOutput(const JobRecord& job, std::uint64_t minimumSize, int code);

}  // namespace tavrix
