#pragma once
// ffmpeg as the substitute of a codec tool's decoder: a file to a plain PCM WAV with the source's
// own sample size, appearing only when complete (encoding: FfmpegEncode.h).
#include <optional>
#include <string>
#include <string_view>

#include "adapters/support/WavLayout.h"

namespace tavrix::adapters {

// The exit status of a decoder adapter that could not produce its WAV.
inline constexpr int kDecodeFailedStatus = 2;

// Whether the decoded `wav` holds the length its decoder reported writing (`muxedSeconds`), or
// when it did not report one, the length `source` decodes to: a WAV cut by a full disk does not.
// True when neither is known. A failure prints why.
bool WavHoldsSource(std::string_view adapter, const WavLayout& wav, const std::string& source,
                    std::optional<double> muxedSeconds = std::nullopt);

// Decodes the first audio stream of `src` to `dst` as PCM of the source's bit depth (16 when it
// has none), behind a plain PCM header. The bit depth is `sourceBits` when its header gave one
// (8, 16, 24 or 32), else ffprobe's. Returns the adapter's exit status.
int FfmpegDecodeToWav(const std::string& adapter, const std::string& src, const std::string& dst,
                      std::optional<int> sourceBits = std::nullopt);

// The PCM codec of a sample size (pcm_u8, pcm_s16le, pcm_s24le, pcm_s32le); nullptr for others.
const char* PcmCodecOfBits(int bits);

// The PCM codec of a source's sample size as ffprobe reports it ("bits_per_raw_sample=24",
// "sample_fmt=s16" lines): pcm_u8, pcm_s16le, pcm_s24le or pcm_s32le.
std::string PcmCodecFor(const std::string& ffprobeOutput);

}  // namespace tavrix::adapters
