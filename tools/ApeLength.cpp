#include "tools/ApeLength.h"

#include <cstring>

namespace tavrix {
namespace {

constexpr std::uint64_t kDescriptorVersion = 3980;
constexpr std::uint64_t kDescriptorMinimum = 52;
constexpr std::uint64_t kHeaderSize = 24;

}  // namespace

std::optional<WavLength> ApeLength(ResultBytes b) {
  if (b.size() < kDescriptorMinimum || std::memcmp(b.data(), "MAC ", 4) != 0 ||
      LittleEndianAt(b, 4, 2) < kDescriptorVersion)
    return std::nullopt;
  // The descriptor: id, version, padding, then the sizes of itself, the header, the seek table, the WAV
  // header, the audio data (low and high words) and the WAV tail.
  const std::uint64_t descriptorBytes = LittleEndianAt(b, 8, 4);
  const std::uint64_t headerBytes = LittleEndianAt(b, 12, 4);
  const std::uint64_t seekBytes = LittleEndianAt(b, 16, 4);
  const std::uint64_t wavHeaderBytes = LittleEndianAt(b, 20, 4);
  const std::uint64_t audioBytes = LittleEndianAt(b, 24, 4) | LittleEndianAt(b, 28, 4) << 32;
  const std::uint64_t wavTailBytes = LittleEndianAt(b, 32, 4);
  if (descriptorBytes < kDescriptorMinimum || headerBytes < kHeaderSize ||
      !Holds(b, descriptorBytes, headerBytes))
    return std::nullopt;
  // The header: compression level, flags, blocks per frame, blocks of the final frame, frames, bits per
  // sample, channels, sample rate.
  const std::size_t h = descriptorBytes;
  const std::uint64_t blocksPerFrame = LittleEndianAt(b, h + 4, 4);
  const std::uint64_t finalFrameBlocks = LittleEndianAt(b, h + 8, 4);
  const std::uint64_t frames = LittleEndianAt(b, h + 12, 4);
  const std::uint32_t rate = static_cast<std::uint32_t>(LittleEndianAt(b, h + 20, 4));
  if (frames == 0 || rate == 0 || finalFrameBlocks == 0 || finalFrameBlocks > blocksPerFrame ||
      seekBytes / 4 < frames)
    return std::nullopt;  // an unfinished header, or one that cannot be so

  const std::uint64_t seekTable = descriptorBytes + headerBytes;
  const std::uint64_t dataStart = seekTable + seekBytes + wavHeaderBytes;  // each below 2^32
  const std::uint64_t dataEnd = dataStart + audioBytes;
  if (dataEnd < dataStart || !Holds(b, seekTable, seekBytes)) return WavLength{0, rate};
  if (!Holds(b, dataStart, audioBytes) || !Holds(b, dataEnd, wavTailBytes)) return WavLength{0, rate};  // cut
  // Every frame starts after the one before, the first where the audio data begins, the last inside it.
  std::uint64_t previous = 0;
  for (std::uint64_t i = 0; i < frames; ++i) {
    const std::uint64_t start = LittleEndianAt(b, seekTable + 4 * i, 4);
    if ((i == 0 && start != dataStart) || (i > 0 && start <= previous) || start >= dataEnd)
      return std::nullopt;
    previous = start;
  }
  return WavLength{(frames - 1) * blocksPerFrame + finalFrameBlocks, rate};
}

}  // namespace tavrix
