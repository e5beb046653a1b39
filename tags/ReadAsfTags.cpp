#include "tags/ReadAsfTags.h"

#include <algorithm>

#include "tags/AsfHeader.h"
#include "tags/AsfPictures.h"
#include "tags/ByteSource.h"
#include "tags/PictureSideFile.h"
#include "tags/StoreTagSet.h"

namespace tavrix {

int ReadAsfTags(const std::string& sourcePath, StepContext& ctx) {
  ctx.state.WmaSourceFormat = {};
  TagSet tagSet;
  const FileByteSource file(sourcePath);
  std::vector<TagPicture> pictures;
  if (file.IsOpen()) {
    ParseAsfHeader(file, tagSet, ctx.state.WmaSourceFormat);
    pictures = ReadAsfPictures(file);
  }
  const bool anyValue =
      std::any_of(tagSet.slots.begin(), tagSet.slots.end(), [](const auto& s) { return s.has_value(); });
  // Pictures alone are carried too: the store then runs with no values.
  if (!anyValue && pictures.empty()) return 0;
  WritePictureSideFile(pictures);
  // ReadSourceTags has already deleted "tagbuf.txt".
  return RunStoreCommand(tagSet, ctx);
}

}  // namespace tavrix
