#pragma once
// The length of the audio a result holds, read from its own headers and frames where its format
// allows (FLAC, MPEG audio, WavPack, Ogg Vorbis and Opus, AAC in ADTS frames, TTA, AAC in MP4, WMA,
// Musepack SV8, Monkey's Audio), so that no decoder has to run to tell a cut result. It counts only what
// is present: a FLAC stream up to its last frame whose checksum holds, the others up to their last whole
// frame, block or page; where a header counts the whole (MP4, WMA, Monkey's Audio) it is taken only when
// all it counts is there, and a Musepack stream only when its end packet is.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/WavLength.h"

namespace tavrix {

// Nothing when the extension is not one read here or the file is not of that format.
std::optional<WavLength> ReadResultLength(const std::string& path, std::string_view extension);
// The same for the file's bytes.
std::optional<WavLength> ReadResultLengthOf(std::span<const std::uint8_t> bytes, std::string_view extension);

}  // namespace tavrix
