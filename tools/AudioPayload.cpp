#include "tools/AudioPayload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "tools/Mp4MediaData.h"
#include "tools/OggHeaders.h"
#include "tools/SourceBytes.h"

namespace tavrix {
namespace {

constexpr std::uint64_t kId3v2HeaderSize = 10;
constexpr std::uint64_t kId3v1Size = 128;
constexpr std::uint64_t kApeFooterSize = 32;
constexpr std::uint32_t kApeHasHeader = 0x80000000u;

// Where the audio starts: after any ID3v2 tags, then after a FLAC stream's metadata blocks.
std::uint64_t LeadingBlocksEnd(int fd, std::uint64_t size) {
  std::uint64_t at = 0;
  std::array<std::uint8_t, kId3v2HeaderSize> id3{};
  while (at + id3.size() <= size && ReadAt(fd, id3.data(), id3.size(), at) &&
         std::memcmp(id3.data(), "ID3", 3) == 0) {
    const std::uint64_t body = std::uint64_t{id3[6] & 0x7Fu} << 21 | std::uint64_t{id3[7] & 0x7Fu} << 14 |
                               std::uint64_t{id3[8] & 0x7Fu} << 7 | (id3[9] & 0x7Fu);
    const bool footer = (id3[5] & 0x10) != 0;
    at += kId3v2HeaderSize + body + (footer ? kId3v2HeaderSize : 0);
  }
  std::array<std::uint8_t, 4> marker{};
  if (at + marker.size() > size || !ReadAt(fd, marker.data(), marker.size(), at) ||
      std::memcmp(marker.data(), "fLaC", 4) != 0)
    return at;
  at += marker.size();
  for (;;) {
    std::array<std::uint8_t, 4> block{};
    if (at + block.size() > size || !ReadAt(fd, block.data(), block.size(), at)) return size;
    at += block.size() + (std::uint64_t{block[1]} << 16 | std::uint64_t{block[2]} << 8 | block[3]);
    if ((block[0] & 0x80) != 0) return at;
  }
}

// Where the audio ends: before an ID3v1 tag and an APEv2 tag at the end, in either order.
std::uint64_t TrailingBlocksStart(int fd, std::uint64_t start, std::uint64_t end) {
  for (bool found = true; found;) {
    found = false;
    std::array<std::uint8_t, 3> tag{};
    if (end >= start + kId3v1Size && ReadAt(fd, tag.data(), tag.size(), end - kId3v1Size) &&
        std::memcmp(tag.data(), "TAG", 3) == 0) {
      end -= kId3v1Size;
      found = true;
    }
    std::array<std::uint8_t, kApeFooterSize> ape{};
    if (end >= start + ape.size() && ReadAt(fd, ape.data(), ape.size(), end - ape.size()) &&
        std::memcmp(ape.data(), "APETAGEX", 8) == 0) {
      const std::uint64_t tagSize =
          Le32(ape.data() + 12) + ((Le32(ape.data() + 20) & kApeHasHeader) ? kApeFooterSize : 0);
      // A tag is never smaller than its footer: a size field claiming less still ends the walk.
      const std::uint64_t taken = std::max<std::uint64_t>(tagSize, kApeFooterSize);
      end = taken <= end - start ? end - taken : start;
      found = true;
    }
  }
  return end;
}

}  // namespace

std::optional<std::uint32_t> OpenSourcePayloadSize(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::optional<std::uint32_t> payload;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::uint64_t start = std::min(LeadingBlocksEnd(fd, size), size);
    if (const std::optional<std::uint64_t> media = Mp4MediaDataSize(fd, start, size)) {
      payload = static_cast<std::uint32_t>(*media);
    } else {
      if (const std::optional<std::uint64_t> audio = OggAudioStart(fd, start, size)) start = *audio;
      const std::uint64_t end = TrailingBlocksStart(fd, start, size);
      payload = static_cast<std::uint32_t>(end - start);
    }
  }
  close(fd);
  return payload;
}

}  // namespace tavrix
