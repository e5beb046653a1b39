#include "tags/Id3v2Frames.h"

#include <functional>

#include "tags/Id3v2Block.h"
#include "tags/Id3v2Text.h"
#include "tags/TagTextConversion.h"

namespace tavrix {
namespace {

constexpr std::size_t kFrameHeaderSize = 10;

std::uint32_t PlainNumber(const std::uint8_t* b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

// Called with a frame's identifier and data; returns the value when the walk is to stop.
using FrameVisitor =
    std::function<std::optional<std::u16string>(std::string_view id, std::span<const std::uint8_t> data)>;

std::optional<std::u16string> WalkFrames(std::span<const std::uint8_t> block, const FrameVisitor& visit) {
  std::optional<std::u16string> value;
  WalkId3v2Frames(block, [&](const Id3v2Frame& frame) {
    value = visit(frame.id, frame.data);
    return value.has_value();
  });
  return value;
}

// A COMM frame: encoding, three language bytes, a zero-ended short description, the text.
std::optional<std::u16string> CommentOfFrame(std::span<const std::uint8_t> data) {
  constexpr std::size_t kDescriptionStart = 4;
  // Too short to hold the language: the description would have a negative length, which decodes
  // to nothing, so the frame is passed over.
  if (data.size() < kDescriptionStart) return std::nullopt;
  int encoding = data[0];
  const std::size_t descriptionStart = kDescriptionStart;
  std::size_t textStart = descriptionStart;
  while (textStart < data.size() && data[textStart] != 0) ++textStart;
  while (textStart < data.size() && data[textStart] == 0) ++textStart;
  const auto description =
      DecodeId3v2Text(data.subspan(descriptionStart, textStart - descriptionStart), encoding);
  if (!description || !description->empty()) return std::nullopt;
  return DecodeId3v2Text(data.subspan(textStart), encoding);
}

struct FrameSlot {
  TagSlot slot;
  std::string_view frameId;
};

// In the order the values are looked up; the year and the comment follow them.
constexpr FrameSlot kTextFrames[] = {
    {kTagTitle, "TIT2"}, {kTagArtist, "TPE1"}, {kTagAlbum, "TALB"}, {kTagGenre, "TCON"}, {kTagTrack, "TRCK"},
};

}  // namespace

void WalkId3v2Frames(std::span<const std::uint8_t> block,
                     const std::function<bool(const Id3v2Frame&)>& visit) {
  if (block.size() < kId3v2HeaderSize) return;
  const std::uint8_t major = block[3];
  const std::uint8_t flags = block[5];
  if (major == 2) return;
  const bool synchsafe = major == 4;
  const auto sizeAt = [&](std::size_t p) {
    return synchsafe ? SynchsafeNumber(&block[p]) : PlainNumber(&block[p]);
  };

  std::uint64_t end = block.size();
  if (flags & kId3v2FlagFooter) {
    if (end < kId3v2HeaderSize) return;
    end -= kId3v2HeaderSize;
  }
  std::uint64_t p = kId3v2HeaderSize;
  if (flags & kId3v2FlagExtendedHeader) {
    if (p + 4 > end) return;
    // Version 4 counts the whole extended header; version 3 leaves out its own four size bytes.
    p += sizeAt(p) + (synchsafe ? 0 : 4);
  }
  while (p < end && block[p] != 0) {
    if (p + kFrameHeaderSize > end) break;
    const std::uint64_t frameSize = sizeAt(p + 4);
    if (p + kFrameHeaderSize + frameSize > end) break;
    const Id3v2Frame frame{.id = std::string_view(reinterpret_cast<const char*>(&block[p]), 4),
                           .formatFlags = block[p + 9],
                           .data = block.subspan(p + kFrameHeaderSize, frameSize)};
    if (visit(frame)) return;
    p += kFrameHeaderSize + frameSize;
  }
}

std::optional<std::u16string> FindId3v2Text(std::span<const std::uint8_t> block, std::string_view frameId) {
  return WalkFrames(
      block, [&](std::string_view id, std::span<const std::uint8_t> data) -> std::optional<std::u16string> {
        if (id != frameId || data.empty()) return std::nullopt;
        int encoding = data[0];
        return DecodeId3v2Text(data.subspan(1), encoding);
      });
}

std::optional<std::u16string> FindId3v2Comment(std::span<const std::uint8_t> block) {
  return WalkFrames(
      block, [](std::string_view id, std::span<const std::uint8_t> data) -> std::optional<std::u16string> {
        if (id != "COMM") return std::nullopt;
        return CommentOfFrame(data);
      });
}

void ReadId3v2Values(const std::optional<std::vector<std::uint8_t>>& block, TagSet& tagSet) {
  if (!block) return;
  for (const FrameSlot& f : kTextFrames) tagSet[f.slot] = tags::WideToAnsi(FindId3v2Text(*block, f.frameId));
  auto year = FindId3v2Text(*block, "TYER");
  if (!year) year = FindId3v2Text(*block, "TDRC");
  tagSet[kTagYear] = tags::WideToAnsi(year);
  tagSet[kTagComment] = tags::WideToAnsi(FindId3v2Comment(*block));
}

}  // namespace tavrix
