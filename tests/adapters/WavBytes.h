#pragma once
// Small WAV files built in memory for the adapter tests.
#include <cstdint>
#include <string>

#include "tests/support/TestWav.h"

namespace tavrix::test {

// `frames` stereo frames of `bits`-bit samples (a simple ramp) at 44100 Hz, behind a plain PCM
// header or a WAVE_FORMAT_EXTENSIBLE one with the PCM sub-format, and a LIST chunk before the data.
inline std::string WavBytes(int bits, std::uint32_t frames, bool extensible) {
  std::string samples;
  for (std::uint32_t i = 0; i < frames * 2; ++i)
    PutLe(samples, static_cast<std::uint32_t>(i * 977u), bits / 8);
  const std::string list = "LIST" + std::string("\x04\x00\x00\x00", 4) + "INFO";
  return PcmWav({44100, 2, static_cast<std::uint16_t>(bits), extensible}, samples, list);
}

// The samples of a WAV built by WavBytes (everything after the data chunk's header).
inline std::string SamplesOf(const std::string& wav) {
  const std::size_t data = wav.find("data");
  return data == std::string::npos ? std::string() : wav.substr(data + 8);
}

}  // namespace tavrix::test
