#include "adapters/replaygain/LevelPcm.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "adapters/replaygain/Requantizer.h"
#include "adapters/support/StagedFiles.h"

namespace tavrix::adapters {

namespace {

constexpr std::size_t kChunkSamples = 1 << 14;
constexpr double kKnee = 0.5;  // below it the limiter changes nothing

std::string_view Bytes(const std::uint8_t* bytes, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> Header(const PcmWav& wav) {
  const std::size_t format = wav.formatChunk.size() + (wav.formatChunk.size() & 1);
  const std::size_t data = wav.samples.size();
  std::vector<std::uint8_t> header;
  header.insert(header.end(), {'R', 'I', 'F', 'F'});
  PutLe(header, static_cast<std::uint32_t>(4 + format + 8 + data + (data & 1)), 4);
  header.insert(header.end(), {'W', 'A', 'V', 'E'});
  header.insert(header.end(), wav.formatChunk.begin(), wav.formatChunk.end());
  if (wav.formatChunk.size() & 1) header.push_back(0);
  header.insert(header.end(), {'d', 'a', 't', 'a'});
  PutLe(header, static_cast<std::uint32_t>(data), 4);
  return header;
}

// nearbyint for |value| below 2^51 in the default rounding mode, without a library call.
inline double RoundToEven(double value) {
  constexpr double kShift = 0x1.8p52;
  return (value + kShift) - kShift;
}

template <int Bits>
std::int32_t WholeAt(const std::uint8_t* at) {
  if constexpr (Bits == 16)
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | at[1] << 8));
  else
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) << 8 |
                                     static_cast<std::uint32_t>(at[1]) << 16 |
                                     static_cast<std::uint32_t>(at[2]) << 24) >>
           8;
}

template <int Bits>
std::int32_t LargestMagnitude(const std::uint8_t* in, std::size_t count) {
  std::int32_t lowest = 0;
  std::int32_t highest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t whole = WholeAt<Bits>(in + i * (Bits / 8));
    lowest = std::min(lowest, whole);
    highest = std::max(highest, whole);
  }
  return std::max(-lowest, highest);
}

// Levels `count` samples from `in` to `out`, in the file's byte order.
template <int Bits>
void LevelChunk(const std::uint8_t* in, std::uint8_t* out, std::size_t count, std::size_t first,
                double toLevelled, bool limits, Requantizer& requantizer, int channels) {
  constexpr int kBytes = Bits / 8;
  constexpr double kFullScale = 1 << (Bits - 1);
  constexpr double kLowest = -kFullScale;
  constexpr double kHighest = kFullScale - 1;
  if (!limits && !requantizer.Dithers()) {
    // Rounding and clamping alone: straight-line code the compiler runs several samples at a time.
    if constexpr (Bits == 16 && std::endian::native == std::endian::little) {
      std::int16_t whole[kChunkSamples];
      std::int16_t level[kChunkSamples];
      std::memcpy(whole, in, count * 2);
      // Rounded first, clamped as whole numbers: the same result, and no floating compare in
      // the way. Even the largest gain keeps a 16-bit sample far inside 32 bits.
      for (std::size_t i = 0; i < count; ++i) {
        std::int32_t rounded = static_cast<std::int32_t>(RoundToEven(whole[i] * toLevelled * kFullScale));
        rounded = rounded < -32768 ? -32768 : rounded;
        rounded = rounded > 32767 ? 32767 : rounded;
        level[i] = static_cast<std::int16_t>(rounded);
      }
      std::memcpy(out, level, count * 2);
      return;
    }
    for (std::size_t i = 0; i < count; ++i) {
      double wanted = WholeAt<Bits>(in + i * kBytes) * toLevelled * kFullScale;
      wanted = wanted < kLowest ? kLowest : wanted;
      wanted = wanted > kHighest ? kHighest : wanted;
      const auto level = static_cast<std::int32_t>(RoundToEven(wanted));
      for (int b = 0; b < kBytes; ++b)
        out[i * kBytes + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(level) >> (8 * b));
    }
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    double sample = WholeAt<Bits>(in + i * kBytes) * toLevelled;
    if (limits && std::fabs(sample) > kKnee) sample = Limited(sample);
    std::int32_t level;
    if (requantizer.Dithers()) {
      level = requantizer.Next(sample, static_cast<int>((first + i) % static_cast<std::size_t>(channels)));
    } else {
      const double wanted = std::clamp(sample * kFullScale, kLowest, kHighest);
      level = static_cast<std::int32_t>(RoundToEven(wanted));
    }
    for (int b = 0; b < kBytes; ++b)
      out[i * kBytes + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(level) >> (8 * b));
  }
}

template <int Bits>
bool WriteSamples(int fd, const PcmWav& wav, double scale, const WavegainRequest& request) {
  constexpr int kBytes = Bits / 8;
  constexpr double kFullScale = 1 << (Bits - 1);
  // Scaling by a power of two is exact, so sample * toLevelled is the general path's sample at
  // full scale 1 times the scale, bit for bit; and rounding commutes with the whole-number clamp.
  const double toLevelled = scale / kFullScale;
  Requantizer requantizer(Bits, request.dither, wav.channels);
  const std::size_t total = wav.samples.size() / kBytes;
  const std::uint8_t* in = wav.samples.data();
  // The limiter only bends what the gain lifts past its knee.
  const bool limits = request.limiter && LargestMagnitude<Bits>(in, total) * toLevelled > kKnee;
  std::vector<std::uint8_t> out(std::min(total, kChunkSamples) * kBytes);
  for (std::size_t first = 0; first < total; first += kChunkSamples) {
    const std::size_t count = std::min(kChunkSamples, total - first);
    LevelChunk<Bits>(in + first * kBytes, out.data(), count, first, toLevelled, limits, requantizer,
                     wav.channels);
    if (!WriteAll(fd, Bytes(out.data(), count * kBytes))) return false;
  }
  if (wav.samples.size() & 1) {
    const std::uint8_t pad = 0;
    return WriteAll(fd, Bytes(&pad, 1));
  }
  return true;
}

}  // namespace

bool WriteLevelledPcm(int fd, const PcmWav& wav, double scale, const WavegainRequest& request) {
  const std::vector<std::uint8_t> header = Header(wav);
  if (!WriteAll(fd, Bytes(header.data(), header.size()))) return false;
  return wav.bits == 16 ? WriteSamples<16>(fd, wav, scale, request)
                        : WriteSamples<24>(fd, wav, scale, request);
}

}  // namespace tavrix::adapters
