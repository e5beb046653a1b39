#pragma once
// The length of the audio a result holds, read from its own headers and frames where its format
// allows (FLAC, MPEG audio, WavPack, Ogg Vorbis and Opus, AAC in ADTS frames, TTA), so that no decoder has to
// run to tell a cut result. It counts only what is present: a FLAC stream up to its last frame whose checksum
// holds, the others up to their last whole frame, block or page.
#include <optional>
#include <string>
#include <string_view>

#include "tools/WavLength.h"

namespace tavrix {

// Nothing when the extension is not one read here or the file is not of that format.
std::optional<WavLength> ReadResultLength(const std::string& path, std::string_view extension);

}  // namespace tavrix
