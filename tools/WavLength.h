#pragma once
// The length of the audio a WAV file really holds, measured from the bytes present rather than
// from the size its header claims (an unfinished WAV claims 0; a cut one claims more than it has).
#include <cstdint>
#include <optional>
#include <string>

namespace tavrix {

struct WavLength {
  std::uint64_t frames = 0;
  std::uint32_t rate = 0;
  double Seconds() const { return rate == 0 ? 0.0 : static_cast<double>(frames) / rate; }
};

// Nothing when the file is no RIFF WAVE with a format and a data chunk.
std::optional<WavLength> MeasureWavAudio(const std::string& path);

}  // namespace tavrix
