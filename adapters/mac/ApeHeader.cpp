#include "adapters/mac/ApeHeader.h"

#include <fstream>
#include <utility>

#include "adapters/support/LittleEndian.h"

namespace tavrix::adapters {

namespace {

constexpr std::uint32_t kDescriptorVersion = 3980;
constexpr std::size_t kDescriptorMinimum = 52;
constexpr std::size_t kHeaderSize = 24;

std::uint32_t Le(const std::string& b, std::size_t at, int size) {
  return static_cast<std::uint32_t>(LittleEndian(b.data() + at, size));
}

}  // namespace

namespace {

// The header of a descriptor-form file: its bytes and where the header starts; nothing when the
// file is no such file or is cut short.
std::optional<std::pair<std::string, std::size_t>> ApeHeaderOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string b(512, '\0');
  in.read(b.data(), static_cast<std::streamsize>(b.size()));
  b.resize(static_cast<std::size_t>(in.gcount()));
  if (b.size() < kDescriptorMinimum || b.compare(0, 4, "MAC ") != 0 || Le(b, 4, 2) < kDescriptorVersion)
    return std::nullopt;
  // The descriptor: id, version, padding, its own size, the header's size, …
  const std::uint32_t descriptorBytes = Le(b, 8, 4);
  if (descriptorBytes < kDescriptorMinimum || descriptorBytes + kHeaderSize > b.size()) return std::nullopt;
  return std::pair{std::move(b), std::size_t{descriptorBytes}};
}

}  // namespace

std::optional<std::uint64_t> ApeTotalFrames(const std::string& path) {
  const auto header = ApeHeaderOf(path);
  if (!header) return std::nullopt;
  const auto& [b, h] = *header;
  // The header: compression level, flags, blocks per frame, blocks of the final frame, frames.
  const std::uint64_t blocksPerFrame = Le(b, h + 4, 4);
  const std::uint64_t finalFrameBlocks = Le(b, h + 8, 4);
  const std::uint64_t totalFrames = Le(b, h + 12, 4);
  if (totalFrames == 0) return 0;
  return (totalFrames - 1) * blocksPerFrame + finalFrameBlocks;
}

std::optional<int> ApeBitsPerSample(const std::string& path) {
  const auto header = ApeHeaderOf(path);
  if (!header) return std::nullopt;
  // … then bits per sample, channels, sample rate.
  return static_cast<int>(Le(header->first, header->second + 16, 2));
}

}  // namespace tavrix::adapters
