#include "tags/WavTags.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "tags/Id3v2Block.h"
#include "tags/Id3v2Frames.h"
#include "tags/Id3v2Text.h"

namespace tavrix {
namespace {

constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
// INFO texts longer than this are taken cut; a WAV's ID3 chunk larger than this is not read.
constexpr std::uint32_t kLongestInfoText = 64 * 1024;
constexpr std::uint32_t kLargestId3Chunk = 256u * 1024 * 1024;

struct InfoRow {
  std::string_view id;
  TagSlot slot;
};

// ITRK before IPRT: the first present wins.
constexpr InfoRow kInfoRows[] = {
    {"INAM", kTagTitle}, {"IART", kTagArtist}, {"IPRD", kTagAlbum}, {"ICRD", kTagYear},
    {"ITRK", kTagTrack}, {"IPRT", kTagTrack},  {"IGNR", kTagGenre}, {"ICMT", kTagComment},
};

std::uint32_t Le32(const std::uint8_t* b) {
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

bool Is(std::span<const std::uint8_t> bytes, std::string_view id) {
  return bytes.size() >= id.size() && std::equal(id.begin(), id.end(), bytes.begin());
}

bool IsUtf8(std::string_view text) {
  return ToWide(text, kCodePageUtf8).find(u'\uFFFD') == std::u16string::npos;
}

// INFO texts carry no code page: UTF-8 where the bytes form it (as most current writers store
// them), else ANSI bytes, read as ID3v2 encoding 0 is.
std::string AnsiText(std::string text) {
  text = text.substr(0, text.find('\0'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.pop_back();
  if (IsUtf8(text)) return FromWide(ToWide(text, kCodePageUtf8), AnsiCodePage());
  int encoding = kId3v2Ansi;
  const std::optional<std::u16string> wide =
      DecodeId3v2Text(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), encoding);
  return wide ? FromWide(*wide, AnsiCodePage()) : std::string();
}

// Calls `visit(id, offset, size)` for each chunk of [begin, end) until it returns true.
template <typename Visit>
void WalkChunks(const ByteSource& file, std::uint64_t begin, std::uint64_t end, Visit visit) {
  std::uint64_t p = begin;
  while (end >= kChunkHeaderSize && p <= end - kChunkHeaderSize) {
    std::array<std::uint8_t, kChunkHeaderSize> header{};
    if (!file.ReadAt(p, header)) return;
    const std::uint64_t size = Le32(&header[4]);
    const std::uint64_t data = p + kChunkHeaderSize;
    const std::uint64_t available = std::min<std::uint64_t>(size, end - data);
    if (visit(std::span<const std::uint8_t>(header).first(4), data, available)) return;
    p = data + size + (size & 1);
  }
}

void ReadInfo(const ByteSource& file, std::uint64_t begin, std::uint64_t end, TagSet& info) {
  WalkChunks(file, begin, end, [&](std::span<const std::uint8_t> id, std::uint64_t at, std::uint64_t size) {
    for (const InfoRow& row : kInfoRows) {
      if (!Is(id, row.id) || info[row.slot]) continue;
      std::string text(static_cast<std::size_t>(std::min<std::uint64_t>(size, kLongestInfoText)), '\0');
      if (!file.ReadAt(at, std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()))) return true;
      info[row.slot] = AnsiText(std::move(text));
      break;
    }
    return false;
  });
}

}  // namespace

bool IsRiffWave(const ByteSource& file) {
  std::array<std::uint8_t, kRiffHeaderSize> header{};
  return file.ReadAt(0, header) && Is(header, "RIFF") && Is(std::span(header).subspan(8), "WAVE");
}

std::optional<WavTags> ReadWavTags(const ByteSource& file) {
  std::array<std::uint8_t, kRiffHeaderSize> header{};
  if (!file.ReadAt(0, header) || !Is(header, "RIFF") || !Is(std::span(header).subspan(8), "WAVE")) {
    return std::nullopt;
  }
  // A RIFF size of 0 or beyond the file (a stream written without its final sizes) is the file.
  const std::uint64_t riffEnd = std::uint64_t{Le32(&header[4])} + 8;
  const std::uint64_t end = riffEnd > kRiffHeaderSize && riffEnd <= file.Size() ? riffEnd : file.Size();
  WavTags tags;
  WalkChunks(file, kRiffHeaderSize, end,
             [&](std::span<const std::uint8_t> id, std::uint64_t at, std::uint64_t size) {
               if (Is(id, "LIST") && size >= 4) {
                 std::array<std::uint8_t, 4> type{};
                 if (file.ReadAt(at, type) && Is(type, "INFO")) ReadInfo(file, at + 4, at + size, tags.info);
               } else if ((Is(id, "id3 ") || Is(id, "ID3 ")) && !tags.id3Block && size >= kId3v2HeaderSize &&
                          size <= kLargestId3Chunk) {
                 std::array<std::uint8_t, kId3v2HeaderSize> tagHeader{};
                 const std::optional<std::size_t> length =
                     file.ReadAt(at, tagHeader) ? Id3v2TagLength(tagHeader) : std::nullopt;
                 if (length && *length <= size) {
                   std::vector<std::uint8_t> block(*length);
                   if (file.ReadAt(at, block)) tags.id3Block = std::move(block);
                 }
               }
               return false;
             });
  return tags;
}

TagSet MergedWavTagSet(const WavTags& tags) {
  TagSet merged;
  ReadId3v2Values(tags.id3Block, merged);
  for (int s = 0; s < kTagSlotCount; ++s) {
    const auto slot = static_cast<TagSlot>(s);
    if (!merged[slot]) merged[slot] = tags.info[slot];
  }
  return merged;
}

}  // namespace tavrix
