#include "engine/ToolLauncher.h"

#include <thread>

#include "engine/PriorityClasses.h"
#include "engine/ResultCodes.h"
#include "engine/ToolRunLog.h"
#include "platform/CommandLine.h"
#include "platform/ToolOutput.h"

namespace tavrix {
namespace {

StartedProcess NotFound(ProgramLookup lookup) {
  StartedProcess failed;
  failed.failure.error = lookup.error;
  failed.failure.path = std::move(lookup.candidate);
  return failed;
}

}  // namespace

StartedProcess ToolLauncher::Start(const std::vector<std::string>& args, const LaunchOptions& options,
                                   std::string& file) {
  ProgramLookup found = programs_.LookUp(args[0]);
  if (!found.path) return NotFound(std::move(found));
  file = *found.path;
  StartedProcess started = LaunchProgram(file, args, options);
  if (started) return started;
  // What was found earlier in the run may have gone since: search once more.
  programs_.Forget(args[0]);
  ProgramLookup again = programs_.LookUp(args[0]);
  if (!again.path || *again.path == file) return started;
  file = *again.path;
  return LaunchProgram(file, args, options);
}

std::optional<int> ToolLauncher::Launch(const ToolRun& run) {
  if (ShuttingDown()) return kToolKilledAtShutdown;
  std::vector<std::string> args = SplitCommandLine(run.commandLine);
  if (args.empty()) return std::nullopt;
  if (observer_) observer_(run);

  LaunchOptions options;
  // A hidden tool's output is thrown away; a shown one's is kept, as is the standard error of a
  // tool whose standard output goes to a file (that error was always the program's own to see).
  const bool hidden = run.window == ToolWindow::AlwaysHidden || settings_.Hidden() != 0;
  options.show = hidden && run.stdoutFile.empty() ? ShowMode::Hidden : ShowMode::Kept;
  const int priority = settings_.Priority();
  options.niceness = NicenessForPriority(priority);
  options.workingFolder = run.workingFolder;
  options.stdoutFile = run.stdoutFile;
  options.appendStdout = run.appendStdout;

  ToolRunLog* log = ToolRunLog::Current();
  ToolRunRecord* record = log ? &log->Add(run.commandLine, args[0]) : nullptr;

  // Started outside the lock, so that the workers start their tools side by side; the program
  // search keeps its own.
  std::string file;
  const StartedProcess started = Start(args, options, file);
  if (record) record->file = file;
  if (!started) {
    if (record) record->failure = started.failure;
    return std::nullopt;
  }
  const pid_t pid = started.pid;
  {
    // Listed before anyone may wait for it. A shutdown that began meanwhile has not seen it: it
    // ends at once, as one started just before would have. A priority changed meanwhile is
    // applied now (the change wrote the setting before it went through the list).
    std::lock_guard lock(mutex_);
    runningTools.push_back(RunningTool{pid, shuttingDown_});
    if (shuttingDown_)
      KillProcess(pid);
    else if (const int now = settings_.Priority(); now != priority)
      SetProcessNiceness(pid, NicenessForPriority(now));
  }

  // Waiting does not reap: the id stays ours until the reap below, which the window thread's
  // uses of runningTools cannot overtake.
  ToolOutputTail output;
  if (started.output >= 0)
    CollectToolOutput(pid, started.output, output);
  else
    WaitProcessEnded(pid);
  int code = 0;
  bool terminated = false;
  {
    std::lock_guard lock(mutex_);
    // Whatever the tool left running in its group goes with it, while its id still names the group.
    KillProcess(pid);
    code = ReapProcess(pid);
    for (auto tool = runningTools.begin(); tool != runningTools.end(); ++tool) {
      if (tool->processId != pid) continue;
      terminated = tool->terminated;
      runningTools.erase(tool);
      break;
    }
  }
  if (record) {
    record->exitCode = code;
    record->output = output.LastLines(kDetailLines);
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
