#include "engine/ToolLauncher.h"

#include "engine/PriorityClasses.h"
#include "engine/ResultCodes.h"
#include "platform/CommandLine.h"

namespace tavrix {

std::optional<int> ToolLauncher::Launch(const ToolRun& run) {
  if (ShuttingDown()) return kToolKilledAtShutdown;
  std::vector<std::string> args = SplitCommandLine(run.commandLine);
  if (args.empty()) return std::nullopt;
  if (observer_) observer_(run);

  LaunchOptions options;
  options.show = (run.window == ToolWindow::AlwaysHidden || settings_.Hidden() != 0) ? ShowMode::Hidden
                                                                                     : ShowMode::Shown;
  options.niceness = NicenessForPriority(settings_.Priority());
  options.workingFolder = run.workingFolder;
  options.stdoutFile = run.stdoutFile;

  pid_t pid = 0;
  {
    // Started under the lock, so a shutdown either sees this tool or is seen here first.
    std::lock_guard lock(mutex_);
    if (shuttingDown_) return kToolKilledAtShutdown;
    std::optional<pid_t> started = StartProcess(args, options);
    if (!started) return std::nullopt;
    pid = *started;
    runningTool.processId = pid;
    terminated_ = false;
  }

  // Waiting does not reap: the id stays ours until the reap below, which the window thread's
  // uses of runningTool cannot overtake.
  WaitProcessEnded(pid);
  std::lock_guard lock(mutex_);
  int code = ReapProcess(pid);
  bool terminated = terminated_;
  runningTool.processId = 0;
  terminated_ = false;
  if (terminated) return kToolKilledAtShutdown;
  // 127: an adapter whose Debian tool is missing; it reads like a tool that is not there.
  if (code == kToolMissingExitCode) return std::nullopt;
  return code;
}

int ToolLauncher::Run(const ToolRun& run, int notStartedCode) {
  return Launch(run).value_or(notStartedCode);
}

void ToolLauncher::BeginShutdown() {
  std::lock_guard lock(mutex_);
  shuttingDown_ = true;
  if (runningTool.processId != 0) {
    KillProcess(runningTool.processId);
    terminated_ = true;
  }
}

bool ToolLauncher::ShuttingDown() const {
  std::lock_guard lock(mutex_);
  return shuttingDown_;
}

void ToolLauncher::SetRunningPriority(int priorityIndex) {
  std::lock_guard lock(mutex_);
  if (runningTool.processId != 0)
    SetProcessNiceness(runningTool.processId, NicenessForPriority(priorityIndex));
}

bool ToolLauncher::ToolRunning() const {
  std::lock_guard lock(mutex_);
  return runningTool.processId != 0;
}

}  // namespace tavrix
