#pragma once
// Where the samples of a PCM WAV file are and how they are laid out, and a copy of them behind a
// plain 44-byte integer PCM header, for tools that refuse what their Windows namesakes took:
// WAVE_FORMAT_EXTENSIBLE (what flac and ffmpeg write for more than 16 bits), a chunk before
// `fmt ` (what wvunpack restores), float samples.
#include <cstdint>
#include <optional>
#include <string>

namespace tavrix::adapters {

inline constexpr std::uint16_t kWaveFormatPcm = 1;
inline constexpr std::uint16_t kWaveFormatFloat = 3;
inline constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

struct WavLayout {
  std::uint16_t formatTag = 0;  // kWaveFormatPcm, kWaveFormatFloat, or kWaveFormatExtensible
  bool floating = false;        // IEEE float samples (32 or 64 bits), plain or extensible
  bool formatFirst = false;     // `fmt ` is the first chunk
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t blockAlign = 0;
  std::uint64_t dataOffset = 0;  // where the samples start
  std::uint64_t dataSize = 0;    // their bytes, cut to what the file holds

  bool Extensible() const { return formatTag == kWaveFormatExtensible; }
  // Whether the file is the plain form every reader takes: integer PCM behind a plain `fmt `
  // that comes first.
  bool Plain() const { return !Extensible() && !floating && formatFirst; }
  // The sample size of WritePlainPcm's copy: float becomes 24-bit integer.
  std::uint16_t PlainBits() const { return floating ? 24 : bitsPerSample; }
  std::uint64_t Frames() const { return blockAlign ? dataSize / blockAlign : 0; }
};

// The layout of a PCM WAV (integer or float, plain or extensible with the PCM or float
// sub-format); nothing for anything else or a file that cannot be read.
std::optional<WavLayout> ReadWavLayout(const std::string& path);

// Writes the samples of `src` (laid out as `layout`) to `dst` behind a plain PCM header; float
// samples become 24-bit integers (clipped at full scale).
bool WritePlainPcm(const std::string& src, const WavLayout& layout, const std::string& dst);

}  // namespace tavrix::adapters
