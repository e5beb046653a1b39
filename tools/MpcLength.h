#pragma once
// The length of a Musepack SV8 result: its stream header's sample count, taken only as far as whole audio
// packets carry it.
#include <optional>

#include "tools/ByteFields.h"
#include "tools/WavLength.h"

namespace tavrix {

// The samples of the whole audio packets up to the stream's end packet (1152 per frame, the header's
// frames per packet), at most the header's count, less its beginning silence. Nothing for an SV7 or
// older stream, or bytes that are not a stream of packets; no frames when the stream has no end packet
// (its writer did not finish).
std::optional<WavLength> MpcLength(ResultBytes b);

}  // namespace tavrix
