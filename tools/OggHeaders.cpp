#include "tools/OggHeaders.h"

#include <array>
#include <cstring>
#include <string_view>

#include "tools/SourceBytes.h"

namespace tavrix {
namespace {

constexpr std::size_t kPageHeaderSize = 27;
constexpr std::size_t kMaxSegments = 255;
constexpr std::uint8_t kFullSegment = 255;  // a lacing value whose packet goes on
constexpr std::uint8_t kContinued = 0x01;
constexpr std::uint8_t kFirstPage = 0x02;
// Pages hold at most 64 KiB: this many pages leave room for pictures of a few hundred MiB.
constexpr int kMaxHeaderPages = 4096;

struct OggCodec {
  std::string_view magic;  // the first packet's opening bytes
  int headerPackets;
};

constexpr OggCodec kOggCodecs[] = {
    {std::string_view("\x01vorbis", 7), 3},
    {"OpusHead", 2},
};

struct Page {
  std::uint8_t flags;
  std::uint32_t serial;
  std::uint64_t bodyStart;
  std::uint64_t end;
  std::array<std::uint8_t, kMaxSegments> lacing;
  std::size_t segments;
};

std::optional<Page> ReadPage(int fd, std::uint64_t at, std::uint64_t size) {
  std::array<std::uint8_t, kPageHeaderSize> header{};
  if (size < at || size - at < header.size() || !ReadAt(fd, header.data(), header.size(), at) ||
      std::memcmp(header.data(), "OggS", 4) != 0 || header[4] != 0)
    return std::nullopt;
  Page page{};
  page.flags = header[5];
  page.serial = Le32(header.data() + 14);
  page.segments = header[26];
  page.bodyStart = at + header.size() + page.segments;
  if (page.bodyStart > size || !ReadAt(fd, page.lacing.data(), page.segments, at + header.size()))
    return std::nullopt;
  std::uint64_t body = 0;
  for (std::size_t i = 0; i < page.segments; ++i) body += page.lacing[i];
  if (body > size - page.bodyStart) return std::nullopt;
  page.end = page.bodyStart + body;
  return page;
}

// How many header packets the stream whose first packet begins at `at` has; 0 for no codec known.
int HeaderPackets(int fd, std::uint64_t at, std::uint64_t firstPacketSize) {
  std::array<char, 8> opening{};
  for (const OggCodec& codec : kOggCodecs) {
    if (firstPacketSize < codec.magic.size() || !ReadAt(fd, opening.data(), codec.magic.size(), at)) continue;
    if (std::string_view(opening.data(), codec.magic.size()) == codec.magic) return codec.headerPackets;
  }
  return 0;
}

}  // namespace

std::optional<std::uint64_t> OggAudioStart(int fd, std::uint64_t start, std::uint64_t size) {
  std::uint64_t at = start;
  std::optional<Page> page = ReadPage(fd, at, size);
  if (!page || (page->flags & kFirstPage) == 0 || (page->flags & kContinued) != 0 || page->segments == 0 ||
      page->lacing[0] == kFullSegment)
    return std::nullopt;
  const std::uint32_t serial = page->serial;
  const int headerPackets = HeaderPackets(fd, page->bodyStart, page->lacing[0]);
  if (headerPackets == 0) return std::nullopt;
  int packets = 0;
  bool inPacket = false;
  for (int pages = 0; pages < kMaxHeaderPages; ++pages) {
    if (pages > 0) {
      page = ReadPage(fd, at, size);
      // Another stream's page among the headers, or a continuation that does not match.
      if (!page || page->serial != serial || (page->flags & kFirstPage) != 0 ||
          ((page->flags & kContinued) != 0) != inPacket)
        return std::nullopt;
    }
    for (std::size_t i = 0; i < page->segments; ++i) {
      // Audio sharing the page of the last header: the page counts as audio.
      if (packets == headerPackets) return at;
      inPacket = page->lacing[i] == kFullSegment;
      if (!inPacket) ++packets;
    }
    at = page->end;
    if (packets == headerPackets) return at;
  }
  return std::nullopt;
}

}  // namespace tavrix
