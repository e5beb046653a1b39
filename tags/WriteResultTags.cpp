#include "tags/WriteResultTags.h"

#include "engine/ResultCodes.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tags/CopyId3v2Block.h"
#include "tags/ExchangeFiles.h"
#include "tags/ReadSourceTags.h"
#include "tags/ReadTagText.h"
#include "tags/TagCommands.h"
#include "tags/TagTool.h"

namespace tavrix {
namespace {

// A tagger that could not start carried nothing either.
int CodeOf(std::optional<int> exitCode) {
  return exitCode.value_or(kTagsNotCarried);
}

int WriteTags(const std::string& outputPath, int kind, StepContext& ctx) {
  const std::string ext = ExtensionOf(FileNamePart(outputPath));
  if (ctx.state.sourceId3Block && EqualsNoCase(ext, "mp3")) {
    return CopyId3v2Block(outputPath, *ctx.state.sourceId3Block) ? 0 : kTagsNotCarried;
  }
  if (kind == 0) return 0;
  if (const std::string command = BuildResultTagCommand(outputPath); !command.empty()) {
    return CodeOf(RunTagTool(ctx, command));
  }
  if (EqualsNoCase(ext, "mp4") || EqualsNoCase(ext, "m4a")) {
    // The listing the tags travel in must be there to be read.
    if (!IsRegularFile(kTagBufferText)) return kTagsNotCarried;
    TagSet tagSet;
    ReadTagText(kTagBufferText, tagSet, true);
    if (const std::string command = BuildTgWriteCommand(outputPath, tagSet); !command.empty()) {
      return CodeOf(RunTagTool(ctx, command));
    }
  }
  return 0;
}

}  // namespace

int WriteResultTags(const std::string& outputPath, int kind, StepContext& ctx) {
  const int code = WriteTags(outputPath, kind, ctx);
  DeleteExchangeFiles();
  return code;
}

}  // namespace tavrix
