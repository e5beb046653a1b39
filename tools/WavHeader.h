#pragma once
// The canonical 44-byte RIFF/WAVE PCM header.
#include <array>
#include <cstdint>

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

}  // namespace tavrix
