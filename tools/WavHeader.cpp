#include "tools/WavHeader.h"

namespace tavrix {

namespace {

class HeaderWriter {
 public:
  explicit HeaderWriter(std::array<std::uint8_t, kWavHeaderSize>& bytes) : bytes_(bytes) {}
  void Text(const char (&text)[5]) {
    for (int i = 0; i < 4; ++i) bytes_[at_++] = static_cast<std::uint8_t>(text[i]);
  }
  void U16(std::uint16_t v) { Little(v, 2); }
  void U32(std::uint32_t v) { Little(v, 4); }

 private:
  void Little(std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) bytes_[at_++] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  std::array<std::uint8_t, kWavHeaderSize>& bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::array<std::uint8_t, kWavHeaderSize> BuildWavHeader(const WavPcmFormat& format, std::uint32_t dataSize) {
  const std::uint32_t frameBits = std::uint32_t{format.channels} * format.bitsPerSample;
  std::array<std::uint8_t, kWavHeaderSize> bytes{};
  HeaderWriter w(bytes);
  w.Text("RIFF");
  w.U32(dataSize + 36u);  // file size minus 8
  w.Text("WAVE");
  w.Text("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(format.channels);
  w.U32(format.samplesPerSecond);
  w.U32(frameBits * format.samplesPerSecond / 8);
  w.U16(static_cast<std::uint16_t>(frameBits / 8));
  w.U16(format.bitsPerSample);
  w.Text("data");
  w.U32(dataSize);
  return bytes;
}

}  // namespace tavrix
