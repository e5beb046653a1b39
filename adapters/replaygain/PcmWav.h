#pragma once
// A RIFF WAVE file of 16- or 24-bit integer samples, mono or stereo, seen in place in its bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tavrix::adapters {

struct PcmWav {
  std::span<const std::uint8_t> formatChunk;  // "fmt " with its header, as the file has it
  std::span<const std::uint8_t> samples;      // the data chunk's whole frames
  int channels = 0;
  int rate = 0;
  int bits = 0;  // 16 or 24

  std::size_t frames() const { return samples.size() / (static_cast<std::size_t>(channels) * (bits / 8)); }
};

// Nothing for any other file, or one whose data chunk does not fit in its bytes: the general
// reader takes those.
std::optional<PcmWav> ParsePcmWav(std::span<const std::uint8_t> file);

}  // namespace tavrix::adapters
