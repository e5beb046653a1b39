#pragma once
// Small WAV files built in memory for the adapter tests.
#include <cstdint>
#include <string>

namespace tavrix::test {

inline void PutLe(std::string& b, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// `frames` stereo frames of `bits`-bit samples (a simple ramp) at 44100 Hz, behind a plain PCM
// header or a WAVE_FORMAT_EXTENSIBLE one with the PCM sub-format, and a LIST chunk before the data.
inline std::string WavBytes(int bits, std::uint32_t frames, bool extensible) {
  const std::uint32_t channels = 2, rate = 44100, blockAlign = channels * bits / 8;
  std::string samples;
  for (std::uint32_t i = 0; i < frames * channels; ++i)
    PutLe(samples, static_cast<std::uint32_t>(i * 977u), bits / 8);
  std::string fmt;
  PutLe(fmt, extensible ? 0xFFFE : 1, 2);
  PutLe(fmt, channels, 2);
  PutLe(fmt, rate, 4);
  PutLe(fmt, rate * blockAlign, 4);
  PutLe(fmt, blockAlign, 2);
  PutLe(fmt, static_cast<std::uint32_t>(bits), 2);
  if (extensible) {
    PutLe(fmt, 22, 2);
    PutLe(fmt, static_cast<std::uint32_t>(bits), 2);
    PutLe(fmt, 3, 4);  // front left and right
    PutLe(fmt, 1, 2);  // the PCM sub-format GUID
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  const std::string list = "LIST" + std::string("\x04\x00\x00\x00", 4) + "INFO";
  std::string body = "WAVEfmt ";
  PutLe(body, static_cast<std::uint32_t>(fmt.size()), 4);
  body += fmt + list + "data";
  PutLe(body, static_cast<std::uint32_t>(samples.size()), 4);
  body += samples;
  std::string wav = "RIFF";
  PutLe(wav, static_cast<std::uint32_t>(body.size()), 4);
  return wav + body;
}

// The samples of a WAV built by WavBytes (everything after the data chunk's header).
inline std::string SamplesOf(const std::string& wav) {
  const std::size_t data = wav.find("data");
  return data == std::string::npos ? std::string() : wav.substr(data + 8);
}

}  // namespace tavrix::test
