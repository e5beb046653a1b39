#include "tags/WriteResultTags.h"

#include "platform/Paths.h"
#include "tags/CopyId3v2Block.h"
#include "tags/ExchangeFiles.h"
#include "tags/ReadSourceTags.h"
#include "tags/ReadTagText.h"
#include "tags/TagCommands.h"
#include "tags/TagTool.h"

namespace tavrix {
namespace {

int CodeOf(std::optional<int> exitCode) {
  return exitCode.value_or(0);
}

int WriteTags(const std::string& outputPath, int kind, StepContext& ctx) {
  const std::string ext = ExtensionOf(FileNamePart(outputPath));
  if (ctx.state.sourceId3Block && EqualsNoCase(ext, "mp3")) {
    CopyId3v2Block(outputPath, *ctx.state.sourceId3Block);
    return 0;
  }
  if (kind == 0) return 0;
  if (const std::string command = BuildResultTagCommand(outputPath); !command.empty()) {
    return CodeOf(RunTagTool(ctx, command));
  }
  if (EqualsNoCase(ext, "mp4") || EqualsNoCase(ext, "m4a")) {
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
