#pragma once
// The part of a source that is audio: its size less the tag and metadata blocks before and after
// it (ID3v2, FLAC metadata with its pictures, an Ogg stream's header packets with the pictures in
// its comments, APEv2 and ID3v1), which decode to nothing; of an MP4 file, its media data alone.
// A layout that cannot be read counts as audio.
#include <cstdint>
#include <optional>
#include <string>

namespace tavrix {

// Low 32 bits of the audio payload of a regular file that can be opened for reading (without
// waiting on a pipe); nothing otherwise.
std::optional<std::uint32_t> OpenSourcePayloadSize(const std::string& path);

}  // namespace tavrix
