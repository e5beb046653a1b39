#pragma once
// The launcher as the tool port of the platform's stand-ins: their tools are the launcher's,
// hidden, ended at shutdown and reached by priority changes like any other.
#include "engine/ResultCodes.h"
#include "engine/ToolLauncher.h"
#include "platform/ToolPort.h"

namespace tavrix {

static_assert(kToolEndedAtShutdown == kToolKilledAtShutdown);

class LauncherToolPort final : public ToolPort {
 public:
  explicit LauncherToolPort(ToolLauncher& launcher) : launcher_(launcher) {}
  std::optional<int> RunHidden(const std::string& commandLine) override {
    ToolRun run;
    run.commandLine = commandLine;
    run.window = ToolWindow::AlwaysHidden;
    return launcher_.Launch(run);
  }

 private:
  ToolLauncher& launcher_;
};

}  // namespace tavrix
