#include "tags/CopyId3v2Block.h"

#include <algorithm>

#include "platform/Files.h"
#include "tags/Id3v2Block.h"

namespace tavrix {

std::size_t ExistingId3v2Length(std::span<const std::uint8_t> content) {
  return std::min(Id3v2TagLength(content).value_or(0), content.size());
}

bool CopyId3v2Block(const std::string& path, std::span<const std::uint8_t> block) {
  if (!IsRegularFile(path)) return false;
  auto content = ReadWholeFile(path);
  if (!content || content->empty()) return false;
  // The result's own tag gives way to the source's.
  content->erase(content->begin(),
                 content->begin() + static_cast<std::ptrdiff_t>(ExistingId3v2Length(*content)));
  content->insert(content->begin(), block.begin(), block.end());
  return WriteFileAtomic(path, content->data(), content->size());
}

}  // namespace tavrix
