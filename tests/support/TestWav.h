#pragma once
// WAV files built in memory for the tests: a header around given samples, and sine tones.
#include <cstdint>
#include <string>

namespace tavrix::test {

// Appends `v` as `size` little-endian bytes.
void PutLe(std::string& b, std::uint32_t v, int size);

struct WavFormat {
  std::uint32_t rate = 44100;
  std::uint16_t channels = 2;
  std::uint16_t bits = 16;
  bool extensible = false;  // WAVE_FORMAT_EXTENSIBLE with the PCM sub-format (what flac writes)
};

// `samples` behind a RIFF header of that format; `chunksBeforeData` (whole chunks) stands between
// the format and the data chunk.
std::string PcmWav(const WavFormat& format, const std::string& samples,
                   const std::string& chunksBeforeData = {});

struct Tone {
  std::uint32_t rate = 44100;
  std::uint16_t channels = 2;
  std::uint16_t bits = 16;  // 16 or 24
  double levelDb = -20;     // peak, dB below full scale
  double seconds = 1.5;
  double frequency = 1000;
  bool extensible = false;
};

// A sine tone, the same on every channel.
std::string ToneWav(const Tone& tone);

}  // namespace tavrix::test
