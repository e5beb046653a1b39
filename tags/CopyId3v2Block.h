#pragma once
// Putting the source's raw ID3v2 tag in front of an MP3 result's audio.
#include <cstdint>
#include <span>
#include <string>

namespace tavrix {

// The length of the accepted ID3v2 tag at the front of `content` (footer included), at most the
// content's length; 0 when there is none.
std::size_t ExistingId3v2Length(std::span<const std::uint8_t> content);

// Rewrites the file at `path` as `block` followed by its content after its own ID3v2 tag. The new
// file is written beside it and renamed over it, so on any failure the file stays as it was.
// Returns true on success.
bool CopyId3v2Block(const std::string& path, std::span<const std::uint8_t> block);

}  // namespace tavrix
