// Start-up and shutdown of the application with a real tool running under the worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/CBatchApp.h"
#include "engine/ResultCodes.h"
#include "engine/ToolLauncher.h"
#include "platform/CommandLine.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using namespace std::chrono_literals;

ToolRun Command(std::string commandLine) {
  ToolRun run;
  run.commandLine = std::move(commandLine);
  return run;
}

// Encodes by running a long tool, then a second one: the job of a converter with two tools.
class TwoToolSteps : public ConversionSteps {
 public:
  // The launcher is kept by reference and has to outlive the steps; the tests declare it first.
  TwoToolSteps(ToolLauncher& launcher, std::string folder)
      : launcher_(launcher), folder_(std::move(folder)) {}
  // Written on the worker's thread and read by the test's, hence atomic.
  std::atomic<int> firstCode{0};
  std::atomic<int> secondCode{0};
  std::atomic<bool> firstStarted{false};

  int ReadSourceTags(const std::string&, WorkerState&) override { return 0; }
  int Decode(Decoder, JobRecord&, WorkerState&) override { return 0; }
  int EncodeJob(JobRecord& job, WorkerState&) override {
    firstStarted = true;
    // The quoted full path keeps a folder name with spaces in one piece. The two calls pass
    // different not-started codes, so a tool that failed to start could be told from one ended by
    // the shutdown.
    firstCode = launcher_.Run(Command(Quoted(folder_ + "/slow") + " one"), kLameNotStarted);
    // Run even when the first tool failed, so that the launcher itself has to refuse the second
    // start.
    secondCode = launcher_.Run(Command(Quoted(folder_ + "/quick") + " two"), kFlacNotStarted);
    job.outputPath = job.targetBase + ".out";
    return secondCode;
  }
  int WriteResultTags(const std::string&, int, WorkerState&) override { return 0; }

 private:
  ToolLauncher& launcher_;
  std::string folder_;
};

class NullWindow : public WindowPort {
 public:
  // The test clears this while the worker may be asking IsWindow, so it is atomic like the
  // counter.
  std::atomic<bool> exists{true};
  std::atomic<int> results{0};
  void PostResult(std::unique_ptr<ResultBlock>) override { ++results; }
  void SetCaption(const std::string&) override {}
  bool IsWindow() const override { return exists; }
};

TEST(Shutdown, ClosingWhileAToolRunsEndsItWith1001AndStartsNoFurtherTool) {
  test::TempDir dir;
  test::CurrentDirGuard cwd(dir.path());
  // Slow enough that the tool is still running when the application closes; it ends early only
  // because of the shutdown.
  test::InstallFakeTool(dir.path(), "slow", "sleep 30000\n");
  test::InstallFakeTool(dir.path(), "quick", "exit 0\n");
  ToolSettings settings;
  ToolLauncher launcher(settings);
  TwoToolSteps steps(launcher, dir.path());
  NullWindow window;
  ShutdownState shutdown;
  ResultPathClaims claims;
  CBatchApp app(steps, window, launcher, shutdown, claims);

  // The lambda takes the place of the window's loop: it queues the job, waits for the tool and
  // closes the window, and ExitInstance follows once InitInstance has returned.
  ASSERT_TRUE(app.InitInstance([&](CWrkThread& worker) {
    auto job = std::make_unique<JobRecord>();
    job->sourcePath = dir / "a.wav";
    test::WriteFile(job->sourcePath, "RIFF    WAVE");
    job->sourceExt = "wav";
    job->targetBase = dir / "a";
    job->formatId = 8;
    worker.PostJob(std::move(job));
    // Closed once the slow tool has really started (it logs its run first thing).
    for (int i = 0; i < 2000 && test::ReadFakeRuns(dir.path()).empty(); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(launcher.ToolRunning());
    window.exists = false;  // the modal loop has ended
  }));
  // The codes are read only after this call, when the job has been brought to its end.
  EXPECT_EQ(app.ExitInstance(), 0);
  // 1001 is given only to a tool the shutdown ended, so the slow tool did not run its course.
  EXPECT_EQ(steps.firstCode, kToolKilledAtShutdown);
  // The refused second start gets the same code as the killed tool, not kFlacNotStarted.
  EXPECT_EQ(steps.secondCode, kToolKilledAtShutdown);
  // The window was gone before the job ended, so its result must not be posted.
  EXPECT_EQ(window.results, 0);
  const auto runs = test::ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "slow");
}

TEST(Shutdown, ClosingWhileIdleEndsTheWorkerPromptly) {
  ToolSettings settings;
  ToolLauncher launcher(settings);
  // The overrides may stay private, as they are called through the base class.
  class Idle : public ConversionSteps {
    int ReadSourceTags(const std::string&, WorkerState&) override { return 0; }
    int Decode(Decoder, JobRecord&, WorkerState&) override { return 0; }
    int EncodeJob(JobRecord&, WorkerState&) override { return 0; }
    int WriteResultTags(const std::string&, int, WorkerState&) override { return 0; }
  } steps;
  NullWindow window;
  ShutdownState shutdown;
  ResultPathClaims claims;
  CBatchApp app(steps, window, launcher, shutdown, claims);
  bool ran = false;
  // No job is posted, so the worker has nothing to finish when the application closes.
  ASSERT_TRUE(app.InitInstance([&](CWrkThread&) { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_EQ(app.ExitInstance(), 0);
  // Closing sets the shared shutdown state and the launcher's even when no tool was running, so
  // nothing can wait or start afterwards.
  EXPECT_EQ(shutdown.itunesWaitEnabled, 0);
  EXPECT_TRUE(shutdown.cancelReleased);
  EXPECT_TRUE(launcher.ShuttingDown());
}

}  // namespace
}  // namespace tavrix
