#pragma once
// The file an MP4-writing AAC encoder (Nero, iTunes) is given. For the MP4 format that is the
// result; for AAC it is an intermediate MP4 the ADTS stream is taken from, named targetBase +
// ".tmp" + the MP4 extension and shortened, like every temporary name, when that would pass the
// file system's name limit.
#include <string>

namespace tavrix {

// `outputPath` (the stem) followed by `mp4Extension`, through ".tmp" for the AAC format.
std::string Mp4OutputPath(const std::string& outputPath, int formatId, const std::string& mp4Extension);

}  // namespace tavrix
