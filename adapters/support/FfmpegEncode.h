#pragma once
// Encoding one file with ffmpeg into a result that appears under its name only when complete.
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::adapters {

// The exit status of an encoder adapter that could not produce its result. Not 1: the program
// counts exit code 1 of the AAC encoders as success.
inline constexpr int kEncodeFailedStatus = 2;

struct FfmpegEncode {
  std::string source;
  std::string output;
  std::string muxer;                   // ffmpeg's format name for the output ("adts", "mp4", "asf"…)
  std::vector<std::string> codecArgs;  // output options: codec, rate, channels, metadata
};

// Runs ffmpeg on the first audio stream of `source` (no metadata carried over) into a staged
// temporary beside `output`, renamed over it only when ffmpeg succeeded with a non-empty file.
// Paths go through ffmpeg's file: protocol, so no name is read as another protocol or an option.
// Returns 0, kEncodeFailedStatus with a message, or kMissingToolStatus when ffmpeg is missing or
// would not start.
int EncodeWithFfmpeg(std::string_view adapter, const FfmpegEncode& job);

}  // namespace tavrix::adapters
