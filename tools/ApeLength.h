#pragma once
// The length of a Monkey's Audio result (descriptor form, version 3.98 on): its header's blocks, taken only
// when the seek table and the audio data it describes are all present.
#include <optional>

#include "tools/ByteFields.h"
#include "tools/WavLength.h"

namespace tavrix {

// The header's blocks when its seek table lists a start for every frame, the starts rise from the first
// frame's to inside the audio data, and the audio data and WAV tail the descriptor counts lie in the file.
// No frames when they run past the file's end (a cut file); nothing for an older or inconsistent file.
std::optional<WavLength> ApeLength(ResultBytes b);

}  // namespace tavrix
