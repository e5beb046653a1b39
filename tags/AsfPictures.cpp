#include "tags/AsfPictures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/CodePage.h"
#include "tags/AsfGuid.h"
#include "tags/AsfHeader.h"
#include "tags/TagTextConversion.h"

namespace tavrix {
namespace {

constexpr std::uint16_t kByteArrayValue = 1;
constexpr std::size_t kHeaderExtensionFields = 22;  // reserved GUID, reserved number, data size
constexpr std::u16string_view kPictureName = u"WM/Picture";

// Reads inside [pos, end) of the file; a read that does not fit fails.
class Cursor {
 public:
  Cursor(const ByteSource& file, std::uint64_t pos, std::uint64_t end) : file_(file), pos_(pos), end_(end) {}
  std::uint64_t Left() const { return end_ - pos_; }
  bool Read(std::span<std::uint8_t> out) {
    if (Left() < out.size() || !file_.ReadAt(pos_, out)) return false;
    pos_ += out.size();
    return true;
  }
  std::optional<std::uint32_t> Number(int bytes) {
    std::array<std::uint8_t, 4> b{};
    if (!Read(std::span(b).first(static_cast<std::size_t>(bytes)))) return std::nullopt;
    std::uint32_t v = 0;
    for (int i = bytes; i-- > 0;) v = (v << 8) | b[static_cast<std::size_t>(i)];
    return v;
  }
  bool Skip(std::uint64_t n) {
    if (Left() < n) return false;
    pos_ += n;
    return true;
  }

 private:
  const ByteSource& file_;
  std::uint64_t pos_;
  std::uint64_t end_;
};

// A zero-ended UTF-16LE text at the front of `bytes`; `used` receives its length with the zero.
std::optional<std::string> WideText(std::span<const std::uint8_t> bytes, std::size_t& used) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    if (bytes[i] == 0 && bytes[i + 1] == 0) {
      used = i + 2;
      return FromWide(tags::DecodeUtf16(bytes.first(i), false), kCodePageUtf8);
    }
  }
  return std::nullopt;
}

// A WM/Picture value: picture type, data length (32 bits), MIME type and description (zero-ended
// UTF-16LE), the picture's bytes.
void AddPicture(Cursor& in, std::uint64_t valueLength, std::vector<TagPicture>& pictures) {
  if (valueLength > kLargestPictureBlock + 5) {
    std::fprintf(stderr, "tavrix: a picture of %llu bytes is too large to carry; left out\n",
                 static_cast<unsigned long long>(valueLength));
    in.Skip(valueLength);
    return;
  }
  std::vector<std::uint8_t> value(static_cast<std::size_t>(valueLength));
  if (!in.Read(value) || value.size() < 5) return;
  const std::uint32_t dataLength =
      value[1] | value[2] << 8 | value[3] << 16 | static_cast<std::uint32_t>(value[4]) << 24;
  const std::span<const std::uint8_t> rest = std::span<const std::uint8_t>(value).subspan(5);
  std::size_t mimeUsed = 0, descriptionUsed = 0;
  const std::optional<std::string> mime = WideText(rest, mimeUsed);
  if (!mime) return;
  const std::optional<std::string> description = WideText(rest.subspan(mimeUsed), descriptionUsed);
  if (!description) return;
  const std::span<const std::uint8_t> data = rest.subspan(mimeUsed + descriptionUsed);
  if (dataLength == 0 || dataLength > data.size()) return;
  pictures.push_back(TagPicture{.type = value[0],
                                .mime = *mime,
                                .description = *description,
                                .data = std::vector<std::uint8_t>(data.begin(), data.begin() + dataLength)});
}

bool IsPictureName(std::span<const std::uint8_t> nameBytes) {
  std::u16string name = tags::DecodeUtf16(nameBytes, false);
  while (!name.empty() && name.back() == u'\0') name.pop_back();
  return name == kPictureName;
}

// The name (16-bit length), value type, value (16-bit length), one after another.
void ReadExtendedContent(Cursor in, std::vector<TagPicture>& pictures) {
  const auto count = in.Number(2);
  if (!count) return;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto nameLength = in.Number(2);
    if (!nameLength) return;
    std::vector<std::uint8_t> name(*nameLength);
    const auto type = in.Read(name) ? in.Number(2) : std::nullopt;
    const auto valueLength = type ? in.Number(2) : std::nullopt;
    if (!valueLength) return;
    if (*type == kByteArrayValue && IsPictureName(name)) {
      AddPicture(in, *valueLength, pictures);
    } else if (!in.Skip(*valueLength)) {
      return;
    }
  }
}

// Metadata and metadata library records: two numbers, name length, value type (16 bits each),
// value length (32 bits), the name, the value.
void ReadMetadataRecords(Cursor in, std::vector<TagPicture>& pictures) {
  const auto count = in.Number(2);
  if (!count) return;
  for (std::uint32_t i = 0; i < *count; ++i) {
    if (!in.Skip(4)) return;
    const auto nameLength = in.Number(2);
    const auto type = nameLength ? in.Number(2) : std::nullopt;
    const auto valueLength = type ? in.Number(4) : std::nullopt;
    if (!valueLength) return;
    std::vector<std::uint8_t> name(*nameLength);
    if (!in.Read(name)) return;
    if (*type == kByteArrayValue && IsPictureName(name)) {
      AddPicture(in, *valueLength, pictures);
    } else if (!in.Skip(*valueLength)) {
      return;
    }
  }
}

struct ObjectAt {
  AsfGuid guid;
  std::uint64_t begin;  // after its 24-byte object header
  std::uint64_t end;
};

// The objects of [begin, end), at most `count` of them (no limit when nothing).
std::vector<ObjectAt> Objects(const ByteSource& file, std::uint64_t begin, std::uint64_t end,
                              std::optional<std::uint32_t> count) {
  std::vector<ObjectAt> objects;
  std::uint64_t p = begin;
  while ((!count || objects.size() < *count) && end >= kAsfObjectHeaderSize &&
         p <= end - kAsfObjectHeaderSize) {
    std::array<std::uint8_t, kAsfObjectHeaderSize> header{};
    if (!file.ReadAt(p, header)) break;
    std::uint64_t size = 0;
    for (int i = 8; i-- > 0;) size = (size << 8) | header[16 + static_cast<std::size_t>(i)];
    if (size < kAsfObjectHeaderSize || size > end - p) break;
    ObjectAt object{.guid = {}, .begin = p + kAsfObjectHeaderSize, .end = p + size};
    std::copy_n(header.begin(), 16, object.guid.begin());
    objects.push_back(object);
    p += size;
  }
  return objects;
}

}  // namespace

std::vector<TagPicture> ReadAsfPictures(const ByteSource& file) {
  std::vector<TagPicture> pictures;
  std::array<std::uint8_t, kAsfHeaderObjectSize> header{};
  if (!file.ReadAt(0, header) ||
      !std::equal(kAsfHeaderObject.begin(), kAsfHeaderObject.end(), header.begin()))
    return pictures;
  const std::uint32_t count =
      header[24] | header[25] << 8 | header[26] << 16 | static_cast<std::uint32_t>(header[27]) << 24;
  for (const ObjectAt& object : Objects(file, kAsfHeaderObjectSize, file.Size(), count)) {
    if (object.guid == kAsfExtendedContentDescription) {
      ReadExtendedContent(Cursor(file, object.begin, object.end), pictures);
    } else if (object.guid == kAsfHeaderExtension && object.end - object.begin >= kHeaderExtensionFields) {
      for (const ObjectAt& inner :
           Objects(file, object.begin + kHeaderExtensionFields, object.end, std::nullopt)) {
        if (inner.guid == kAsfMetadataLibrary || inner.guid == kAsfMetadata)
          ReadMetadataRecords(Cursor(file, inner.begin, inner.end), pictures);
      }
    }
  }
  return pictures;
}

}  // namespace tavrix
