#include "adapters/mac/ApeHeader.h"

#include <fstream>

namespace tavrix::adapters {

namespace {

constexpr std::uint32_t kDescriptorVersion = 3980;
constexpr std::size_t kDescriptorMinimum = 52;
constexpr std::size_t kHeaderSize = 24;

std::uint32_t Le(const std::string& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = 0; i < size; ++i) v |= std::uint32_t{static_cast<unsigned char>(b[at + i])} << (8 * i);
  return v;
}

}  // namespace

std::optional<std::uint64_t> ApeTotalFrames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string b(512, '\0');
  in.read(b.data(), static_cast<std::streamsize>(b.size()));
  b.resize(static_cast<std::size_t>(in.gcount()));
  if (b.size() < kDescriptorMinimum || b.compare(0, 4, "MAC ") != 0 || Le(b, 4, 2) < kDescriptorVersion)
    return std::nullopt;
  // The descriptor: id, version, padding, its own size, the header's size, …
  const std::uint32_t descriptorBytes = Le(b, 8, 4);
  if (descriptorBytes < kDescriptorMinimum || descriptorBytes + kHeaderSize > b.size()) return std::nullopt;
  // The header: compression level, flags, blocks per frame, blocks of the final frame, frames.
  const std::size_t h = descriptorBytes;
  const std::uint64_t blocksPerFrame = Le(b, h + 4, 4);
  const std::uint64_t finalFrameBlocks = Le(b, h + 8, 4);
  const std::uint64_t totalFrames = Le(b, h + 12, 4);
  if (totalFrames == 0) return 0;
  return (totalFrames - 1) * blocksPerFrame + finalFrameBlocks;
}

}  // namespace tavrix::adapters
