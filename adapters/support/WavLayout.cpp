#include "adapters/support/WavLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "adapters/support/LittleEndian.h"

namespace tavrix::adapters {

namespace {

std::uint32_t Le(const unsigned char* b, int size) {
  return static_cast<std::uint32_t>(LittleEndian(b, size));
}

void PutLe(std::string& out, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The PCM sub-format GUID's first two bytes; the other 14 are the fixed base GUID.
constexpr std::array<unsigned char, 14> kGuidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

std::optional<WavLayout> ReadWavLayout(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const auto fileSize = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), sizeof riff)) return std::nullopt;
  if (std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE")
    return std::nullopt;

  WavLayout layout;
  bool haveFormat = false;
  std::uint64_t at = 12;
  while (at + 8 <= fileSize) {
    unsigned char head[8];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    const std::string id(reinterpret_cast<char*>(head), 4);
    const std::uint32_t size = Le(head + 4, 4);
    if (id == "fmt ") {
      if (size < 16 || size > 256) return std::nullopt;
      std::vector<unsigned char> fmt(size);
      if (!in.read(reinterpret_cast<char*>(fmt.data()), size)) return std::nullopt;
      layout.formatTag = static_cast<std::uint16_t>(Le(&fmt[0], 2));
      layout.channels = static_cast<std::uint16_t>(Le(&fmt[2], 2));
      layout.sampleRate = Le(&fmt[4], 4);
      layout.blockAlign = static_cast<std::uint16_t>(Le(&fmt[12], 2));
      layout.bitsPerSample = static_cast<std::uint16_t>(Le(&fmt[14], 2));
      std::uint32_t kind = layout.formatTag;
      if (layout.formatTag == kWaveFormatExtensible) {
        if (size < 40) return std::nullopt;
        kind = Le(&fmt[24], 2);
        for (std::size_t i = 0; i < kGuidTail.size(); ++i)
          if (fmt[26 + i] != kGuidTail[i]) return std::nullopt;
      }
      if (kind != kWaveFormatPcm && kind != kWaveFormatFloat) return std::nullopt;
      layout.floating = kind == kWaveFormatFloat;
      if (layout.floating && layout.bitsPerSample != 32 && layout.bitsPerSample != 64) return std::nullopt;
      if (layout.channels == 0 || layout.blockAlign == 0 || layout.bitsPerSample == 0 ||
          layout.blockAlign != layout.channels * ((layout.bitsPerSample + 7) / 8))
        return std::nullopt;
      layout.formatFirst = at == 12;
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return std::nullopt;
      layout.dataOffset = at + 8;
      // Streamed files leave the size 0 or all ones: the samples run to the end of the file.
      const std::uint64_t rest = fileSize - layout.dataOffset;
      layout.dataSize = size == 0 || size == 0xFFFFFFFFu || size > rest ? rest : size;
      return layout;
    }
    at += 8 + std::uint64_t{size} + (size & 1);
  }
  return std::nullopt;
}

namespace {

// Float samples to 24-bit little-endian integers, clipped at full scale.
std::string FloatTo24(const char* data, std::size_t size, int floatBytes) {
  std::string out;
  out.reserve(size / static_cast<std::size_t>(floatBytes) * 3);
  for (std::size_t at = 0; at + static_cast<std::size_t>(floatBytes) <= size;
       at += static_cast<std::size_t>(floatBytes)) {
    double value = 0;
    if (floatBytes == 4) {
      float f;
      std::memcpy(&f, data + at, 4);
      value = f;
    } else {
      std::memcpy(&value, data + at, 8);
    }
    if (!(value == value)) value = 0;  // NaN
    const double scaled = std::round(std::clamp(value, -1.0, 1.0) * 8388608.0);
    const auto sample = static_cast<std::int32_t>(std::clamp(scaled, -8388608.0, 8388607.0));
    PutLe(out, static_cast<std::uint32_t>(sample), 3);
  }
  return out;
}

}  // namespace

bool WritePlainPcm(const std::string& src, const WavLayout& layout, const std::string& dst) {
  const std::uint64_t frames = layout.Frames();
  const std::uint16_t bits = layout.PlainBits();
  const std::uint16_t outAlign = static_cast<std::uint16_t>(layout.channels * ((bits + 7) / 8));
  // Only whole frames, and no more than a 32-bit RIFF size can state (with the pad byte an odd
  // size needs).
  std::uint64_t outFrames = frames;
  constexpr std::uint64_t kMaxData = 0xFFFFFFFFull - 37;
  if (outFrames * outAlign > kMaxData) outFrames = kMaxData / outAlign;
  std::uint64_t bytes = outFrames * layout.blockAlign;  // what is read
  const std::uint64_t outBytes = outFrames * outAlign;
  const bool pad = (outBytes & 1) != 0;

  std::string header = "RIFF";
  PutLe(header, static_cast<std::uint32_t>(36 + outBytes + (pad ? 1 : 0)), 4);
  header += "WAVEfmt ";
  PutLe(header, 16, 4);
  PutLe(header, kWaveFormatPcm, 2);
  PutLe(header, layout.channels, 2);
  PutLe(header, layout.sampleRate, 4);
  PutLe(header, layout.sampleRate * outAlign, 4);
  PutLe(header, outAlign, 2);
  PutLe(header, bits, 2);
  header += "data";
  PutLe(header, static_cast<std::uint32_t>(outBytes), 4);

  std::ifstream in(src, std::ios::binary);
  std::ofstream out(dst, std::ios::binary | std::ios::trunc);
  if (!in || !out) return false;
  in.seekg(static_cast<std::streamoff>(layout.dataOffset));
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  // Whole frames per read, so a float sample never straddles two; about 64 KiB whatever the frame.
  constexpr std::size_t kReadBytes = 1 << 16;
  const std::size_t framesPerRead = std::max<std::size_t>(1, kReadBytes / layout.blockAlign);
  std::vector<char> buffer(framesPerRead * layout.blockAlign);
  while (bytes > 0 && in && out) {
    const std::uint64_t n = std::min<std::uint64_t>(bytes, buffer.size());
    if (!in.read(buffer.data(), static_cast<std::streamsize>(n))) return false;
    if (layout.floating) {
      const std::string converted = FloatTo24(buffer.data(), n, layout.bitsPerSample / 8);
      out.write(converted.data(), static_cast<std::streamsize>(converted.size()));
    } else {
      out.write(buffer.data(), static_cast<std::streamsize>(n));
    }
    bytes -= n;
  }
  if (pad) out.put('\0');
  out.close();
  return bytes == 0 && !out.fail();
}

}  // namespace tavrix::adapters
