#pragma once
// Where the samples of a PCM WAV file are and how they are laid out, and a copy of them behind a
// plain 44-byte PCM header, for tools that refuse WAVE_FORMAT_EXTENSIBLE (what flac and ffmpeg
// write for more than 16 bits).
#include <cstdint>
#include <optional>
#include <string>

namespace tavrix::adapters {

inline constexpr std::uint16_t kWaveFormatPcm = 1;
inline constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

struct WavLayout {
  std::uint16_t formatTag = 0;  // kWaveFormatPcm or kWaveFormatExtensible with a PCM sub-format
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t blockAlign = 0;
  std::uint64_t dataOffset = 0;  // where the samples start
  std::uint64_t dataSize = 0;    // their bytes, cut to what the file holds

  bool Extensible() const { return formatTag == kWaveFormatExtensible; }
  std::uint64_t Frames() const { return blockAlign ? dataSize / blockAlign : 0; }
};

// The layout of an integer PCM WAV (plain or extensible with the PCM sub-format); nothing for
// anything else or a file that cannot be read.
std::optional<WavLayout> ReadWavLayout(const std::string& path);

// Writes the samples of `src` (laid out as `layout`) to `dst` behind a plain PCM header.
bool WritePlainPcm(const std::string& src, const WavLayout& layout, const std::string& dst);

}  // namespace tavrix::adapters
