#pragma once
// The length of an Ogg Vorbis file from its own pages, without decoding it: the sample rate of its
// identification header and the granule position of its last whole page.
#include <optional>
#include <string>

namespace tavrix::adapters {

// Seconds of audio; nothing when the file is no Ogg Vorbis file or holds no whole page with a
// position (a file cut inside its last page counts up to the page before).
std::optional<double> OggVorbisSeconds(const std::string& path);

}  // namespace tavrix::adapters
