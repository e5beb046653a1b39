#include "tools/Mp4MediaData.h"

#include <array>
#include <cstring>

#include "tools/SourceBytes.h"

namespace tavrix {
namespace {

constexpr std::uint64_t kBoxHeaderSize = 8;
constexpr std::uint64_t kLargeBoxHeaderSize = 16;
constexpr int kMaxTopLevelBoxes = 4096;

}  // namespace

std::optional<std::uint64_t> Mp4MediaDataSize(int fd, std::uint64_t start, std::uint64_t size) {
  std::uint64_t media = 0;
  bool mediaSeen = false;
  std::uint64_t at = start;
  for (int boxes = 0; at < size; ++boxes) {
    if (boxes == kMaxTopLevelBoxes) return std::nullopt;
    std::array<std::uint8_t, kLargeBoxHeaderSize> header{};
    if (size - at < kBoxHeaderSize || !ReadAt(fd, header.data(), kBoxHeaderSize, at)) return std::nullopt;
    if (boxes == 0 && std::memcmp(header.data() + 4, "ftyp", 4) != 0) return std::nullopt;
    std::uint64_t boxSize = Be32(header.data());
    std::uint64_t headerSize = kBoxHeaderSize;
    if (boxSize == 1) {  // a 64-bit size follows the type
      if (size - at < kLargeBoxHeaderSize ||
          !ReadAt(fd, header.data() + kBoxHeaderSize, kLargeBoxHeaderSize - kBoxHeaderSize,
                  at + kBoxHeaderSize))
        return std::nullopt;
      boxSize = std::uint64_t{Be32(header.data() + 8)} << 32 | Be32(header.data() + 12);
      headerSize = kLargeBoxHeaderSize;
    } else if (boxSize == 0) {  // the box runs to the end of the file
      boxSize = size - at;
    }
    if (boxSize < headerSize || boxSize > size - at) return std::nullopt;
    if (std::memcmp(header.data() + 4, "mdat", 4) == 0) {
      media += boxSize - headerSize;
      mediaSeen = true;
    }
    at += boxSize;
  }
  if (!mediaSeen) return std::nullopt;
  return media;
}

}  // namespace tavrix
