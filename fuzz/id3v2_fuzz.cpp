// The ID3v2 reader on arbitrary bytes: the block at the front of a file, the values of a block,
// its pictures, and the length of a result's own tag.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "fuzz/FuzzCodePage.h"
#include "tags/CopyId3v2Block.h"
#include "tags/Id3v2Block.h"
#include "tags/Id3v2Frames.h"
#include "tags/Id3v2Pictures.h"
#include "tags/PictureSideFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tavrix::fuzz::ChooseCodePages(data[0]);
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);

  const auto block = tavrix::ParseId3v2Block(bytes);
  if (block && (block->size() > bytes.size() || !std::equal(block->begin(), block->end(), bytes.begin()))) {
    std::abort();
  }
  tavrix::TagSet fromBlock;
  tavrix::ReadId3v2Values(block, fromBlock);

  // The values reader also meets blocks whose size fields disagree with their length.
  tavrix::TagSet fromBytes;
  tavrix::ReadId3v2Values(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), fromBytes);

  // Pictures: every one lies inside the bytes given.
  for (const tavrix::TagPicture& picture : tavrix::ReadId3v2Pictures(bytes)) {
    if (picture.data.empty() || picture.data.size() > bytes.size()) std::abort();
  }
  if (block) tavrix::PictureSideFileBytes(tavrix::ReadId3v2Pictures(*block));

  if (tavrix::ExistingId3v2Length(bytes) > bytes.size()) std::abort();
  return 0;
}
