#include "tags/AsfHeader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "tags/AsfGuid.h"
#include "tags/TagTextConversion.h"

namespace tavrix {
namespace {

std::uint64_t LittleEndian(std::span<const std::uint8_t> b) {
  std::uint64_t v = 0;
  for (std::size_t i = b.size(); i-- > 0;) v = (v << 8) | b[i];
  return v;
}

bool HasGuid(std::span<const std::uint8_t> bytes, const AsfGuid& guid) {
  return bytes.size() >= guid.size() && std::equal(guid.begin(), guid.end(), bytes.begin());
}

// Sequential reads inside one object. A read that does not fit consumes the rest of the object
// and fails, as a read at the end of a file does.
class ObjectReader {
 public:
  ObjectReader(const ByteSource& file, std::uint64_t begin, std::uint64_t end)
      : file_(file), pos_(begin), end_(end) {}

  bool Read(std::span<std::uint8_t> out) {
    if (end_ - pos_ < out.size() || !file_.ReadAt(pos_, out)) {
      pos_ = end_;
      return false;
    }
    pos_ += out.size();
    return true;
  }
  std::optional<std::uint16_t> U16() {
    std::array<std::uint8_t, 2> b{};
    if (!Read(b)) return std::nullopt;
    return static_cast<std::uint16_t>(LittleEndian(b));
  }
  // `byteLength` bytes of UTF-16LE as an ANSI text; nothing when the read is short or there is
  // not one whole unit. With `convert` false the bytes are only passed over.
  std::optional<std::string> Text(std::uint16_t byteLength, bool convert) {
    std::vector<std::uint8_t> bytes(byteLength);
    if (!Read(bytes) || !convert || byteLength < 2) return std::nullopt;
    return FromWide(tags::DecodeUtf16(bytes, false), AnsiCodePage());
  }

 private:
  const ByteSource& file_;
  std::uint64_t pos_;
  std::uint64_t end_;
};

struct DescriptorSlot {
  std::string_view name;
  TagSlot slot;
};

constexpr DescriptorSlot kDescriptorSlots[] = {
    {"WM/AlbumTitle", kTagAlbum},
    {"WM/Genre", kTagGenre},
    {"WM/TrackNumber", kTagTrack},
    {"WM/Year", kTagYear},
};
constexpr std::uint16_t kAsfTextValue = 0;

std::optional<TagSlot> SlotOfDescriptor(const std::optional<std::string>& name) {
  if (!name || name->empty()) return std::nullopt;
  for (const DescriptorSlot& d : kDescriptorSlots) {
    if (EqualsNoCase(*name, d.name)) return d.slot;
  }
  return std::nullopt;
}

void ReadExtendedContentDescription(ObjectReader& in, TagSet& tagSet) {
  const auto count = in.U16();
  if (!count) return;
  for (unsigned i = 0; i < *count; ++i) {
    const auto nameLength = in.U16();
    if (!nameLength) return;  // the object is used up: so is every later descriptor
    const auto name = in.Text(*nameLength, true);
    const auto type = in.U16();
    const auto valueLength = in.U16();
    if (!type || !valueLength) return;
    const auto slot = SlotOfDescriptor(name);
    if (slot && *type == kAsfTextValue) {
      tagSet[*slot] = in.Text(*valueLength, true);
    } else {
      in.Text(*valueLength, false);
    }
  }
}

void ReadContentDescription(ObjectReader& in, TagSet& tagSet) {
  std::array<std::uint16_t, 5> lengths{};  // title, author, copyright, description, rating
  for (auto& length : lengths) {
    const auto l = in.U16();
    if (!l) return;
    length = *l;
  }
  tagSet[kTagTitle] = in.Text(lengths[0], true);
  tagSet[kTagArtist] = in.Text(lengths[1], true);
  in.Text(lengths[2], false);
  tagSet[kTagComment] = in.Text(lengths[3], true);
}

void ReadStreamProperties(ObjectReader& in, WaveFormatBlock& format) {
  std::array<std::uint8_t, 54> properties{};
  if (!in.Read(properties) || !HasGuid(properties, kAsfAudioMedia)) return;
  if (format[0] != 0 || format[1] != 0) return;  // the first audio stream's format is kept
  WaveFormatBlock record{};
  if (in.Read(record)) format = record;
}

}  // namespace

void ParseAsfHeader(const ByteSource& file, TagSet& tagSet, WaveFormatBlock& format) {
  tagSet.Clear();
  format = {};
  std::array<std::uint8_t, kAsfHeaderObjectSize> header{};
  if (!file.ReadAt(0, header) || !HasGuid(header, kAsfHeaderObject)) return;
  const auto objectCount = static_cast<std::int32_t>(LittleEndian(std::span(header).subspan(24, 4)));
  // The walk is bounded by the file and each object's own size; the header's size field is not
  // trusted (a file whose field understates the header still has its tags read).
  const std::uint64_t limit = file.Size();

  std::uint64_t p = kAsfHeaderObjectSize;
  for (std::int32_t i = 0; i < objectCount; ++i) {
    std::array<std::uint8_t, kAsfObjectHeaderSize> objectHeader{};
    if (limit < kAsfObjectHeaderSize || p > limit - kAsfObjectHeaderSize || !file.ReadAt(p, objectHeader))
      return;
    // Only the low 32 bits of the size move the walk on.
    const std::uint64_t size = LittleEndian(std::span(objectHeader).subspan(16, 4));
    if (size < kAsfObjectHeaderSize) return;
    ObjectReader in(file, p + kAsfObjectHeaderSize, std::min(p + size, limit));
    if (HasGuid(objectHeader, kAsfExtendedContentDescription)) {
      ReadExtendedContentDescription(in, tagSet);
    } else if (HasGuid(objectHeader, kAsfContentDescription)) {
      ReadContentDescription(in, tagSet);
    } else if (HasGuid(objectHeader, kAsfStreamProperties)) {
      ReadStreamProperties(in, format);
    }
    p += size;
  }
}

}  // namespace tavrix
