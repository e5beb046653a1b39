#include "tags/PictureSideFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/Files.h"

namespace tavrix {
namespace {

constexpr std::size_t kBlockFields = 32;  // type, two lengths, four sizes, data length
constexpr std::uint32_t kFrontCover = 3;

void Put32(std::vector<std::uint8_t>& out, std::uint64_t n) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(n >> shift));
}

void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  Put32(out, text.size());
  out.insert(out.end(), text.begin(), text.end());
}

void PutBlock(std::vector<std::uint8_t>& out, const TagPicture& p) {
  Put32(out, p.data.size() + p.mime.size() + p.description.size() + kBlockFields);
  Put32(out, p.type);
  PutText(out, p.mime);
  PutText(out, p.description);
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // width, height, colour depth, colours: unknown
  Put32(out, p.data.size());
  out.insert(out.end(), p.data.begin(), p.data.end());
}

}  // namespace

bool PictureFits(std::size_t dataSize, std::size_t mimeSize, std::size_t descriptionSize) {
  return dataSize <= kLargestPictureBlock &&
         mimeSize + descriptionSize + kBlockFields <= kLargestPictureBlock &&
         dataSize + mimeSize + descriptionSize + kBlockFields <= kLargestPictureBlock;
}

std::vector<std::uint8_t> PictureSideFileBytes(const std::vector<TagPicture>& pictures) {
  std::vector<const TagPicture*> order;
  for (const TagPicture& p : pictures) {
    if (PictureFits(p.data.size(), p.mime.size(), p.description.size())) {
      order.push_back(&p);
    } else {
      std::fprintf(stderr, "tavrix: a picture of %zu bytes is too large to carry; left out\n", p.data.size());
    }
  }
  std::stable_partition(order.begin(), order.end(),
                        [](const TagPicture* p) { return p->type == kFrontCover; });
  std::vector<std::uint8_t> out;
  for (const TagPicture* p : order) PutBlock(out, *p);
  return out;
}

bool WritePictureSideFile(const std::vector<TagPicture>& pictures) {
  const std::vector<std::uint8_t> bytes = PictureSideFileBytes(pictures);
  if (bytes.empty()) return true;
  const int fd = CreateFileNoFollow(kTagBufferPictures);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool whole = ::close(fd) == 0 && done == bytes.size();
  if (!whole) DeleteFileAt(kTagBufferPictures);
  return whole;
}

}  // namespace tavrix
