#pragma once
// The length of a WMA (ASF) result: the play duration its file properties give, taken only when the data
// object's packets that the header counts are all present.
#include <optional>

#include "tools/ByteFields.h"
#include "tools/WavLength.h"

namespace tavrix {

// The play duration less the preroll, at the audio stream's rate. No frames when the header counts packets
// the file does not hold (a cut file); nothing when the file is no ASF file of one audio stream with fixed
// size packets, was written as a broadcast (no counts), or its header and data disagree.
std::optional<WavLength> AsfLength(ResultBytes b);

}  // namespace tavrix
