#pragma once
// The header packets at the start of an Ogg stream: identification, comment (where taggers put
// cover pictures as METADATA_BLOCK_PICTURE) and, for Vorbis, the codebooks. They decode to
// nothing, and the audio begins on a fresh page after them.
#include <cstdint>
#include <optional>

namespace tavrix {

// Where the first audio page begins in the file `fd` of `size` bytes when an Ogg Vorbis or Opus
// stream starts at `start`: the end of the page that completes its header packets. Nothing when
// no such stream starts there or its pages are not well formed, so the caller keeps its own
// measure. Reads at most a bounded number of pages.
std::optional<std::uint64_t> OggAudioStart(int fd, std::uint64_t start, std::uint64_t size);

}  // namespace tavrix
