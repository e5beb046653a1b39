#include "tags/StoreTagSet.h"

#include "platform/Files.h"
#include "tags/ExchangeFiles.h"
#include "tags/ReadSourceTags.h"
#include "tags/TagCommands.h"
#include "tags/TagTool.h"

namespace tavrix {

int StoreTagSet(TagSet& tagSet, StepContext& ctx) {
  DeleteFileAt(kTagBufferText);
  return RunStoreCommand(tagSet, ctx);
}

int RunStoreCommand(TagSet& tagSet, StepContext& ctx) {
  CreateTagBufferStub();  // without it the tagger has nothing to store into, and says so itself
  const int kind = TagTransferKind(RunTagTool(ctx, BuildStoreCommand(tagSet)));
  tagSet.Clear();
  return kind;
}

}  // namespace tavrix
