#pragma once
// The one way every step runs an external tool, and the records of the tools now running (one
// per busy worker).
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/ToolSettings.h"
#include "platform/Process.h"
#include "platform/ProgramSearch.h"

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
  bool appendStdout = false;  // with stdoutFile: appended to the step's own file as it is
};

// How long the tools get at shutdown to end on their own (removing what they were writing) before
// they are killed.
inline constexpr std::chrono::milliseconds kShutdownGrace{2000};

// The process record of a tool now running.
struct RunningTool {
  pid_t processId = 0;
  bool terminated = false;  // ended at shutdown
};

class ToolLauncher {
 public:
  explicit ToolLauncher(const ToolSettings& settings) : settings_(settings) {}

  // Runs the command and waits for it. Returns its exit code (see Process.h for the mapping;
  // 1001 when it was terminated at shutdown), or nothing when it could not be started or exited
  // with kToolMissingExitCode, or when
  // shutdown has begun (then nothing is started and the result is kToolKilledAtShutdown).
  // A shown tool's output is kept, not printed; the run, its outcome and the last of that output
  // go to the calling thread's ToolRunLog, when one is bound. Several threads may launch at once.
  std::optional<int> Launch(const ToolRun& run);
  // Launch, with the step's not-started code in place of nothing.
  int Run(const ToolRun& run, int notStartedCode);

  // Window thread: from now on no tool starts; every running one is asked to end (SIGTERM) and,
  // when it has not within kShutdownGrace, killed. Each ends with exit code 1001, whatever its own
  // exit. Returns once they have all ended or been killed.
  void BeginShutdown();
  bool ShuttingDown() const;
  // Window thread: gives every running tool the priority class of this index at once.
  void SetRunningPriority(int priorityIndex);
  // Whether a tool is running now, and how many are.
  bool ToolRunning() const;
  int RunningToolCount() const;

  // Where the tools are looked up; workers that run in folders of their own pin it to the run's
  // current folder.
  ProgramSearch& programs() { return programs_; }

  // Called with every command line just before it is started (tests and diagnostics).
  void SetObserver(std::function<void(const ToolRun&)> observer) { observer_ = std::move(observer); }

 private:
  const ToolSettings& settings_;
  // Finds and starts the program; `file` is what it was started from (or last tried).
  StartedProcess Start(const std::vector<std::string>& args, const LaunchOptions& options, std::string& file);

  mutable std::mutex mutex_;  // guards runningTools and shuttingDown_
  std::vector<RunningTool> runningTools;
  bool shuttingDown_ = false;
  ProgramSearch programs_;
  std::function<void(const ToolRun&)> observer_;
};

}  // namespace tavrix
