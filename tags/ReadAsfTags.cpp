#include "tags/ReadAsfTags.h"

#include <algorithm>

#include "tags/AsfHeader.h"
#include "tags/ByteSource.h"
#include "tags/StoreTagSet.h"

namespace tavrix {

int ReadAsfTags(const std::string& sourcePath, StepContext& ctx) {
  ctx.state.WmaSourceFormat = {};
  TagSet tagSet;
  const FileByteSource file(sourcePath);
  if (file.IsOpen()) ParseAsfHeader(file, tagSet, ctx.state.WmaSourceFormat);
  const bool anyValue =
      std::any_of(tagSet.slots.begin(), tagSet.slots.end(), [](const auto& s) { return s.has_value(); });
  if (!anyValue) return 0;
  // ReadSourceTags has already deleted "tagbuf.txt".
  return RunStoreCommand(tagSet, ctx);
}

}  // namespace tavrix
