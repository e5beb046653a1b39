#include "tags/TagTool.h"

namespace tavrix {

std::optional<int> RunTagTool(StepContext& ctx, const std::string& commandLine,
                              const std::string& stdoutFile) {
  ToolRun run;
  run.commandLine = commandLine;
  run.window = ToolWindow::AlwaysHidden;
  run.stdoutFile = stdoutFile;
  return ctx.launcher.Launch(run);
}

int TagTransferKind(std::optional<int> exitCode) {
  if (!exitCode) return 0;
  return *exitCode == 0 ? kTagsStored : *exitCode;
}

}  // namespace tavrix
