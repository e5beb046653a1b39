#include "tags/Id3v2Pictures.h"

#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "tags/Id3v2Block.h"
#include "tags/Id3v2Frames.h"
#include "tags/Id3v2Text.h"

namespace tavrix {
namespace {

constexpr std::uint8_t kTagUnsynchronised = 0x80;

struct FrameFlagRow {
  int major;
  std::uint8_t skipped;  // compression, encryption: the bytes are not the picture's
  std::uint8_t unsynchronised;
  std::uint8_t groupByte;    // one group byte precedes the data
  std::uint8_t lengthField;  // four bytes of data length precede the data
};

constexpr FrameFlagRow kFrameFlags[] = {
    {3, 0x80 | 0x40, 0x00, 0x20, 0x00},
    {4, 0x08 | 0x04, 0x02, 0x40, 0x01},
};

// Every FF 00 back to FF.
std::vector<std::uint8_t> Resynchronised(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out;
  out.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    out.push_back(data[i]);
    if (data[i] == 0xFF && i + 1 < data.size() && data[i + 1] == 0x00) ++i;
  }
  return out;
}

// APIC: encoding, MIME type (zero-ended), picture type, description (ended by one zero, two for
// UTF-16, on an even offset), the picture's bytes.
std::optional<TagPicture> PictureOf(std::span<const std::uint8_t> data) {
  if (data.size() < 2) return std::nullopt;
  int encoding = data[0];
  std::size_t p = 1;
  while (p < data.size() && data[p] != 0) ++p;
  if (p + 2 > data.size()) return std::nullopt;
  TagPicture picture;
  picture.mime.assign(data.begin() + 1, data.begin() + static_cast<std::ptrdiff_t>(p));
  picture.type = data[p + 1];
  const std::size_t descriptionStart = p + 2;
  const bool wide = encoding == kId3v2Utf16Le || encoding == kId3v2Utf16Be;
  std::size_t end = descriptionStart;
  if (wide) {
    while (end + 1 < data.size() && (data[end] != 0 || data[end + 1] != 0)) end += 2;
  } else {
    while (end < data.size() && data[end] != 0) ++end;
  }
  const std::size_t terminator = wide ? 2 : 1;
  if (end + terminator > data.size()) return std::nullopt;
  const std::optional<std::u16string> description =
      DecodeId3v2Text(data.subspan(descriptionStart, end - descriptionStart), encoding);
  if (description) picture.description = FromWide(*description, kCodePageUtf8);
  picture.data.assign(data.begin() + static_cast<std::ptrdiff_t>(end + terminator), data.end());
  if (picture.data.empty()) return std::nullopt;
  return picture;
}

struct ImageFormatRow {
  std::string_view format;  // what a version 2 PIC frame names
  std::string_view mime;
};

constexpr ImageFormatRow kImageFormats[] = {
    {"JPG", "image/jpeg"}, {"PNG", "image/png"}, {"GIF", "image/gif"}, {"BMP", "image/bmp"}};

// Version 2: three-letter frames with three-byte sizes; PIC gives a three-letter image format
// where APIC has a MIME type. A tag-wide unsynchronisation is undone first.
std::vector<TagPicture> ReadVersion2Pictures(std::span<const std::uint8_t> block) {
  std::vector<TagPicture> pictures;
  std::vector<std::uint8_t> restored;
  if (block[5] & kTagUnsynchronised) {
    restored.assign(block.begin(), block.begin() + kId3v2HeaderSize);
    const std::vector<std::uint8_t> body = Resynchronised(block.subspan(kId3v2HeaderSize));
    restored.insert(restored.end(), body.begin(), body.end());
    block = restored;
  }
  constexpr std::size_t kHeader = 6;
  std::size_t p = kId3v2HeaderSize;
  while (p + kHeader <= block.size() && block[p] != 0) {
    const std::size_t size = std::size_t{block[p + 3]} << 16 | std::size_t{block[p + 4]} << 8 | block[p + 5];
    if (size > block.size() - p - kHeader) break;
    const std::span<const std::uint8_t> data = block.subspan(p + kHeader, size);
    if (std::string_view(reinterpret_cast<const char*>(&block[p]), 3) == "PIC" && data.size() > 5) {
      // As APIC with the format and a zero in place of the MIME type.
      const std::string_view format(reinterpret_cast<const char*>(&data[1]), 3);
      std::vector<std::uint8_t> apic{data[0], 0};
      apic.insert(apic.end(), data.begin() + 4, data.end());
      if (std::optional<TagPicture> picture = PictureOf(apic)) {
        picture->mime = "image/" + std::string(format);
        for (const ImageFormatRow& row : kImageFormats) {
          if (EqualsNoCase(format, row.format)) picture->mime = row.mime;
        }
        pictures.push_back(std::move(*picture));
      }
    }
    p += kHeader + size;
  }
  return pictures;
}

}  // namespace

std::vector<TagPicture> ReadId3v2Pictures(std::span<const std::uint8_t> block) {
  std::vector<TagPicture> pictures;
  if (block.size() < kId3v2HeaderSize) return pictures;
  const int major = block[3];
  if (major == 2) return ReadVersion2Pictures(block);
  const bool tagUnsynchronised = (block[5] & kTagUnsynchronised) != 0;
  const FrameFlagRow* flags = nullptr;
  for (const FrameFlagRow& row : kFrameFlags) {
    if (row.major == major) flags = &row;
  }
  if (flags == nullptr) return pictures;

  // Version 3 unsynchronises the whole tag, frame headers included.
  std::vector<std::uint8_t> restored;
  if (major == 3 && tagUnsynchronised) {
    restored.assign(block.begin(), block.begin() + kId3v2HeaderSize);
    const std::vector<std::uint8_t> body = Resynchronised(block.subspan(kId3v2HeaderSize));
    restored.insert(restored.end(), body.begin(), body.end());
    block = restored;
  }
  WalkId3v2Frames(block, [&](const Id3v2Frame& frame) {
    if (frame.id != "APIC" || (frame.formatFlags & flags->skipped) != 0) return false;
    std::span<const std::uint8_t> data = frame.data;
    if (frame.formatFlags & flags->groupByte) data = data.size() >= 1 ? data.subspan(1) : data.subspan(0, 0);
    if (frame.formatFlags & flags->lengthField)
      data = data.size() >= 4 ? data.subspan(4) : data.subspan(0, 0);
    std::vector<std::uint8_t> own;
    if (major == 4 && (tagUnsynchronised || (frame.formatFlags & flags->unsynchronised) != 0)) {
      own = Resynchronised(data);
      data = own;
    }
    if (std::optional<TagPicture> picture = PictureOf(data)) pictures.push_back(std::move(*picture));
    return false;
  });
  return pictures;
}

}  // namespace tavrix
