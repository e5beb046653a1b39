#pragma once
// Storing a TagSet into "tagbuf.mpc" with tag.exe.
#include "engine/StepContext.h"
#include "tags/TagSet.h"

namespace tavrix {

// Deletes "tagbuf.txt", then RunStoreCommand.
int StoreTagSet(TagSet& tagSet, StepContext& ctx);
// Runs tag.exe with every present, non-empty value, releases all slots and returns the
// tag-transfer kind (0 when tag.exe did not start, -10 for exit code 0, otherwise its code).
int RunStoreCommand(TagSet& tagSet, StepContext& ctx);

}  // namespace tavrix
