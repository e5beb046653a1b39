#pragma once
// The canonical 44-byte RIFF/WAVE PCM header.
#include <array>
#include <cstdint>
#include <string>

namespace tavrix {

inline constexpr std::size_t kWavHeaderSize = 44;

struct WavPcmFormat {
  std::uint16_t channels = 2;
  std::uint32_t samplesPerSecond = 44100;
  std::uint16_t bitsPerSample = 16;
};

// The header for `dataSize` bytes of samples: RIFF size dataSize + 36, block align and bytes per
// second from the format.
std::array<std::uint8_t, kWavHeaderSize> BuildWavHeader(const WavPcmFormat& format, std::uint32_t dataSize);

// Puts the header in front of the raw samples that make up the file `path` (written beside it,
// then renamed over it). False when that fails; the file is then as it was.
bool PrependWavHeader(const std::string& path, const WavPcmFormat& format);

}  // namespace tavrix
