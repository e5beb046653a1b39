#pragma once
// The audio of an MP4 (M4A) file is its media data ('mdat' boxes); the rest (the movie box with
// its sample tables, the iTunes tags with a 'covr' picture, free space) decodes to nothing.
#include <cstdint>
#include <optional>

namespace tavrix {

// The bytes held by the top-level 'mdat' boxes when an MP4 file (its first box 'ftyp') starts at
// `start` in the file `fd` of `size` bytes and its top-level boxes fill the file exactly. Nothing
// otherwise, so the caller keeps its own measure. Walks at most a bounded number of boxes.
std::optional<std::uint64_t> Mp4MediaDataSize(int fd, std::uint64_t start, std::uint64_t size);

}  // namespace tavrix
