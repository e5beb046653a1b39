#include "engine/ToolLauncher.h"

#include <thread>

#include "engine/PriorityClasses.h"
#include "engine/ResultCodes.h"
#include "platform/CommandLine.h"

namespace tavrix {

std::optional<pid_t> ToolLauncher::Start(const std::vector<std::string>& args, const LaunchOptions& options) {
  const std::optional<std::string> program = programs_.Find(args[0]);
  if (!program) return std::nullopt;
  if (std::optional<pid_t> started = StartProgram(*program, args, options)) return started;
  // What was found earlier in the run may have gone since: search once more.
  programs_.Forget(args[0]);
  const std::optional<std::string> again = programs_.Find(args[0]);
  if (!again || *again == *program) return std::nullopt;
  return StartProgram(*again, args, options);
}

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
  options.appendStdout = run.appendStdout;

  pid_t pid = 0;
  {
    // Started under the lock, so a shutdown either sees this tool or is seen here first.
    std::lock_guard lock(mutex_);
    if (shuttingDown_) return kToolKilledAtShutdown;
    std::optional<pid_t> started = Start(args, options);
    if (!started) return std::nullopt;
    pid = *started;
    runningTools.push_back(RunningTool{pid, false});
  }

  // Waiting does not reap: the id stays ours until the reap below, which the window thread's
  // uses of runningTools cannot overtake.
  WaitProcessEnded(pid);
  std::lock_guard lock(mutex_);
  int code = ReapProcess(pid);
  bool terminated = false;
  for (auto tool = runningTools.begin(); tool != runningTools.end(); ++tool) {
    if (tool->processId != pid) continue;
    terminated = tool->terminated;
    runningTools.erase(tool);
    break;
  }
  if (terminated) return kToolKilledAtShutdown;
  // 127: an adapter whose Debian tool is missing; it reads like a tool that is not there.
  if (code == kToolMissingExitCode) return std::nullopt;
  return code;
}

int ToolLauncher::Run(const ToolRun& run, int notStartedCode) {
  return Launch(run).value_or(notStartedCode);
}

void ToolLauncher::BeginShutdown() {
  {
    std::lock_guard lock(mutex_);
    shuttingDown_ = true;
    for (RunningTool& tool : runningTools) {
      AskProcessToEnd(tool.processId);
      tool.terminated = true;
    }
  }
  // No tool starts any more, so the list only shrinks; an id still listed is not reaped yet and
  // cannot have been reused.
  constexpr auto kPoll = std::chrono::milliseconds(20);
  const auto deadline = std::chrono::steady_clock::now() + kShutdownGrace;
  while (ToolRunning() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kPoll);
  std::lock_guard lock(mutex_);
  for (const RunningTool& tool : runningTools) KillProcess(tool.processId);
}

bool ToolLauncher::ShuttingDown() const {
  std::lock_guard lock(mutex_);
  return shuttingDown_;
}

void ToolLauncher::SetRunningPriority(int priorityIndex) {
  std::lock_guard lock(mutex_);
  for (const RunningTool& tool : runningTools)
    SetProcessNiceness(tool.processId, NicenessForPriority(priorityIndex));
}

bool ToolLauncher::ToolRunning() const {
  std::lock_guard lock(mutex_);
  return !runningTools.empty();
}

int ToolLauncher::RunningToolCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(runningTools.size());
}

}  // namespace tavrix
