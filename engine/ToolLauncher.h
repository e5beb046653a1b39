#pragma once
// The one way every step runs an external tool, and the record of the tool now running.
#include <sys/types.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "engine/ToolSettings.h"
#include "platform/Process.h"

namespace tavrix {

enum class ToolWindow {
  FollowSetting,  // hidden when the setting Hidden is nonzero, otherwise shown minimised
  AlwaysHidden,   // the tag tools
};

struct ToolRun {
  std::string commandLine;  // first word: the program
  ToolWindow window = ToolWindow::FollowSetting;
  std::string workingFolder;  // empty: the program's own
  std::string stdoutFile;     // non-empty: the redirected variant (file created, replaced)
};

// The process record of the tool now running: zero when none runs.
struct RunningTool {
  pid_t processId = 0;
};

class ToolLauncher {
 public:
  explicit ToolLauncher(const ToolSettings& settings) : settings_(settings) {}

  // Runs the command and waits for it. Returns its exit code (see Process.h for the mapping;
  // 1001 when it was terminated at shutdown), or nothing when it could not be started or exited
  // with kToolMissingExitCode, or when
  // shutdown has begun (then nothing is started and the result is kToolKilledAtShutdown).
  std::optional<int> Launch(const ToolRun& run);
  // Launch, with the step's not-started code in place of nothing.
  int Run(const ToolRun& run, int notStartedCode);

  // Window thread: from now on no tool starts; the running one is ended with exit code 1001.
  void BeginShutdown();
  bool ShuttingDown() const;
  // Window thread: gives the running tool (if any) the priority class of this index at once.
  void SetRunningPriority(int priorityIndex);
  // Whether a tool is running now.
  bool ToolRunning() const;

  // Called with every command line just before it is started (tests and diagnostics).
  void SetObserver(std::function<void(const ToolRun&)> observer) { observer_ = std::move(observer); }

 private:
  const ToolSettings& settings_;
  mutable std::mutex mutex_;  // guards runningTool, terminated_ and shuttingDown_
  RunningTool runningTool;
  bool terminated_ = false;
  bool shuttingDown_ = false;
  std::function<void(const ToolRun&)> observer_;
};

}  // namespace tavrix
