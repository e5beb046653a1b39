#include "tests/support/TestWav.h"

#include <cmath>

namespace tavrix::test {

void PutLe(std::string& b, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string PcmWav(const WavFormat& format, const std::string& samples, const std::string& chunksBeforeData) {
  const std::uint32_t blockAlign = format.channels * (format.bits / 8u);
  std::string fmt;
  PutLe(fmt, format.extensible ? 0xFFFE : 1, 2);
  PutLe(fmt, format.channels, 2);
  PutLe(fmt, format.rate, 4);
  PutLe(fmt, format.rate * blockAlign, 4);
  PutLe(fmt, blockAlign, 2);
  PutLe(fmt, format.bits, 2);
  if (format.extensible) {
    PutLe(fmt, 22, 2);
    PutLe(fmt, format.bits, 2);
    PutLe(fmt, format.channels == 1 ? 4 : 3, 4);  // front centre, or front left and right
    PutLe(fmt, 1, 2);                             // the PCM sub-format GUID
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string body = "WAVEfmt ";
  PutLe(body, static_cast<std::uint32_t>(fmt.size()), 4);
  body += fmt + chunksBeforeData + "data";
  PutLe(body, static_cast<std::uint32_t>(samples.size()), 4);
  body += samples;
  if (samples.size() % 2) body += '\0';
  std::string wav = "RIFF";
  PutLe(wav, static_cast<std::uint32_t>(body.size()), 4);
  return wav + body;
}

std::string ToneWav(const Tone& tone) {
  const int bytes = tone.bits / 8;
  const auto frames = static_cast<std::uint32_t>(std::lround(tone.seconds * tone.rate));
  const double peak = std::pow(10.0, tone.levelDb / 20) * (std::ldexp(1.0, tone.bits - 1) - 1);
  std::string samples;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto s =
        static_cast<std::int32_t>(std::lround(peak * std::sin(2 * M_PI * tone.frequency * i / tone.rate)));
    for (int c = 0; c < tone.channels; ++c) PutLe(samples, static_cast<std::uint32_t>(s), bytes);
  }
  return PcmWav({tone.rate, tone.channels, tone.bits, tone.extensible}, samples);
}

}  // namespace tavrix::test
