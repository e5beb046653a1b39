#pragma once
// The decoders the command lines name that Debian serves with ffmpeg or faad: besweet (AC3, MPA,
// VOB, AVI, MP2 to a 16-bit stereo WAV), wmadec (WMA to raw samples on standard output) and
// neroaacdec (AAC in MP4 to a WAV). Each takes exactly the argument list its builder produces.
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::adapters {

// Each returns the adapter's exit status; args[0] is the program name.
int ServeBeSweet(const std::vector<std::string>& args, std::string_view adapter);
int ServeWmadec(const std::vector<std::string>& args, std::string_view adapter);
int ServeNeroAacDec(const std::vector<std::string>& args, std::string_view adapter);

// The ffmpeg options every decoder shares: no questions, errors only, one audio stream, and a
// plain header without the encoder's name.
std::vector<std::string> FfmpegDecodeArguments(const std::string& source);

}  // namespace tavrix::adapters
