#include "adapters/tag/TagPictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <taglib/flacpicture.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "adapters/support/AdapterSupport.h"
#include "platform/Paths.h"

namespace tavrix::adapters {
namespace {

constexpr std::string_view kContainerName = "tagbuf.mpc";
constexpr std::string_view kSideFileName = "tagbuf.pic";
constexpr std::size_t kFlacBlockFields = 32;  // type, two lengths, four sizes, data length
// A side file is read whole; this bounds what a damaged or foreign one can make us hold.
constexpr off_t kLargestSideFile = off_t{1} << 30;

struct ApeItemRow {
  int type;
  std::string_view item;
};

constexpr std::array<ApeItemRow, kLastPictureType + 1> kApeItems{{
    {0, "Cover Art (Other)"},
    {1, "Cover Art (Png Icon)"},
    {2, "Cover Art (Icon)"},
    {3, "Cover Art (Front)"},
    {4, "Cover Art (Back)"},
    {5, "Cover Art (Leaflet)"},
    {6, "Cover Art (Media)"},
    {7, "Cover Art (Lead Artist)"},
    {8, "Cover Art (Artist)"},
    {9, "Cover Art (Conductor)"},
    {10, "Cover Art (Band)"},
    {11, "Cover Art (Composer)"},
    {12, "Cover Art (Lyricist)"},
    {13, "Cover Art (Recording Location)"},
    {14, "Cover Art (During Recording)"},
    {15, "Cover Art (During Performance)"},
    {16, "Cover Art (Video Capture)"},
    {17, "Cover Art (Fish)"},
    {18, "Cover Art (Illustration)"},
    {19, "Cover Art (Band Logotype)"},
    {20, "Cover Art (Publisher Logotype)"},
}};

struct MagicRow {
  std::string_view magic;
  std::string_view mime;
};

constexpr MagicRow kMagics[] = {
    {"\xFF\xD8\xFF", "image/jpeg"}, {"\x89PNG", "image/png"}, {"GIF8", "image/gif"}, {"BM", "image/bmp"},
    {"RIFF", "image/webp"},
};

std::size_t BlockSize(const TagPicture& p) {
  return p.data.size() + p.mime.size() + p.description.size() + kFlacBlockFields;
}

TagLib::ByteVector Bytes(std::string_view s) {
  return TagLib::ByteVector(s.data(), static_cast<unsigned>(s.size()));
}

TagLib::ByteVector RenderBlock(const TagPicture& p) {
  TagLib::FLAC::Picture block;
  block.setType(static_cast<TagLib::FLAC::Picture::Type>(p.type));
  block.setMimeType(TagLib::String(p.mime, TagLib::String::UTF8));
  block.setDescription(TagLib::String(p.description, TagLib::String::UTF8));
  block.setWidth(static_cast<int>(p.width));
  block.setHeight(static_cast<int>(p.height));
  block.setColorDepth(static_cast<int>(p.colorDepth));
  block.setNumColors(static_cast<int>(p.colors));
  block.setData(Bytes(p.data));
  return block.render();
}

std::optional<TagPicture> ParseBlock(const TagLib::ByteVector& bytes) {
  TagLib::FLAC::Picture block;
  if (!block.parse(bytes)) return std::nullopt;
  const TagLib::ByteVector data = block.data();
  return TagPicture{.type = static_cast<int>(block.type()),
                    .mime = block.mimeType().to8Bit(true),
                    .description = block.description().to8Bit(true),
                    .data = std::string(data.data(), data.size()),
                    .width = static_cast<unsigned>(block.width()),
                    .height = static_cast<unsigned>(block.height()),
                    .colorDepth = static_cast<unsigned>(block.colorDepth()),
                    .colors = static_cast<unsigned>(block.numColors())};
}

std::optional<std::string> ReadWhole(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> text;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLargestSideFile) {
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (done == bytes.size()) text = std::move(bytes);
  }
  close(fd);
  return text;
}

}  // namespace

void Arranged(TagPictures& pictures, std::string_view adapter) {
  std::erase_if(pictures, [&](const TagPicture& p) {
    if (BlockSize(p) <= kLargestPictureBlock) return false;
    Say(adapter, "a picture of " + std::to_string(p.data.size()) + " bytes is too large to carry; left out");
    return true;
  });
  std::stable_partition(pictures.begin(), pictures.end(),
                        [](const TagPicture& p) { return p.type == kFrontCover; });
}

std::optional<std::string> PictureSideFile(const std::string& path) {
  if (FileNamePart(path) != kContainerName) return std::nullopt;
  return FolderPart(path) + std::string(kSideFileName);
}

std::string CurrentPictureSideFile() {
  return std::string(kSideFileName);
}

TagPictures ReadPictureSideFile(const std::string& path) {
  TagPictures pictures;
  const std::optional<std::string> bytes = ReadWhole(path);
  if (!bytes) return pictures;
  std::size_t at = 0;
  while (bytes->size() - at >= 4) {
    const auto byte = [&](std::size_t i) {
      return static_cast<std::size_t>(static_cast<unsigned char>((*bytes)[at + i]));
    };
    const std::size_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    at += 4;
    if (length > bytes->size() - at) break;
    const std::optional<TagPicture> picture = ParseBlock(Bytes(std::string_view(*bytes).substr(at, length)));
    if (!picture) break;
    pictures.push_back(*picture);
    at += length;
  }
  return pictures;
}

bool WritePictureSideFile(const std::string& path, const TagPictures& pictures) {
  if (pictures.empty()) return unlink(path.c_str()) == 0 || errno == ENOENT;
  std::string bytes;
  for (const TagPicture& p : pictures) {
    const TagLib::ByteVector block = RenderBlock(p);
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(block.size() >> shift);
    bytes.append(block.data(), block.size());
  }
  return WriteStagedFile(path, bytes);
}

std::string SniffedMime(std::string_view data) {
  for (const MagicRow& row : kMagics) {
    if (data.starts_with(row.magic)) return std::string(row.mime);
  }
  return "image/jpeg";
}

std::string ApePictureItem(int type) {
  return std::string(kApeItems[type >= 0 && type <= kLastPictureType ? type : kOtherPicture].item);
}

std::optional<int> ApePictureType(std::string_view item) {
  for (const ApeItemRow& row : kApeItems) {
    if (EqualsNoCase(item, row.item)) return row.type;
  }
  return std::nullopt;
}

}  // namespace tavrix::adapters
