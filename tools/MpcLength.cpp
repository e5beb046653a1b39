#include "tools/MpcLength.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tavrix {
namespace {

constexpr std::uint32_t kMpcRates[4] = {44100, 48000, 37800, 32000};
constexpr std::uint64_t kFrameSamples = 1152;

// A size coded 7 bits a byte, most significant first, the high bit saying more follow.
std::optional<std::uint64_t> VarSize(ResultBytes b, std::size_t& at, std::size_t end) {
  std::uint64_t value = 0;
  for (int i = 0; i < 9; ++i) {
    if (at >= end) return std::nullopt;
    const std::uint8_t byte = b[at++];
    value = value << 7 | (byte & 0x7F);
    if ((byte & 0x80) == 0) return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<WavLength> MpcLength(ResultBytes b) {
  if (b.size() < 4 || std::memcmp(b.data(), "MPCK", 4) != 0) return std::nullopt;
  std::size_t at = 4;
  std::uint64_t samples = 0, silence = 0, framesPerPacket = 0;
  std::uint32_t rate = 0;
  std::uint64_t packets = 0;
  bool ended = false;
  while (at + 2 <= b.size()) {
    const std::string_view key(reinterpret_cast<const char*>(b.data() + at), 2);
    if (key[0] < 'A' || key[0] > 'Z' || key[1] < 'A' || key[1] > 'Z') return std::nullopt;
    std::size_t body = at + 2;
    const std::optional<std::uint64_t> size = VarSize(b, body, b.size());
    if (!size || *size < body - at) return std::nullopt;
    if (*size > b.size() - at) break;  // a packet cut short: what came before counts
    const std::size_t end = at + static_cast<std::size_t>(*size);
    if (key == "SH") {
      // Checksum, version, sample count, beginning silence, then rate and bands, channels and frames.
      std::size_t p = body + 5;
      if (rate != 0 || p > end || b[body + 4] != 8) return std::nullopt;
      const std::optional<std::uint64_t> count = VarSize(b, p, end);
      const std::optional<std::uint64_t> skip = count ? VarSize(b, p, end) : std::nullopt;
      if (!skip || p + 2 > end) return std::nullopt;
      samples = *count;
      silence = *skip;
      if ((b[p] >> 5) >= 4) return std::nullopt;  // rates past the table's four
      rate = kMpcRates[b[p] >> 5];
      framesPerPacket = std::uint64_t{1} << (2 * (b[p + 1] & 7));
    } else if (key == "AP") {
      if (rate == 0) return std::nullopt;
      ++packets;
    } else if (key == "SE") {
      ended = true;
      break;
    }
    at = end;
  }
  if (rate == 0 || samples == 0) return std::nullopt;
  if (!ended) return WavLength{0, rate};  // the encoder never finished the stream
  const std::uint64_t carried = std::min(samples, packets * framesPerPacket * kFrameSamples);
  return WavLength{carried > silence ? carried - silence : 0, rate};
}

}  // namespace tavrix
