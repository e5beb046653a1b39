// The iTunes path seen from the window and the worker: the priority list reaching iTunes while
// it converts, the automation error's text in the log line, and what this platform answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ResultLog.h"
#include "engine/CWrkThread.h"
#include "engine/LauncherToolPort.h"
#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "tests/aac/FakeItunes.h"
#include "tests/app/MainWindowFixture.h"
#include "tools/ProductSteps.h"

namespace tavrix {
namespace {

using test::MainWindowFixture;

// Checks the iTunes path at two levels. The priority tests change the priority list of a running
// main window and read the calls kept by the fake window lookup, while the itunesConverting flag
// decides whether a change is passed on. The job tests call the worker directly with one WAV job
// over ProductSteps, give it either a scripted automation server or the platform's own, and turn
// the single result block held by RecordingPort into its log line.
class ItunesPriorityTest : public MainWindowFixture {};

TEST_F(ItunesPriorityTest, AChangeReachesItunesOnlyWhileItConverts) {
  Start();
  windows.Add("iTunes", "iTunes", 900);
  ASSERT_TRUE(dialog().UserSelect(kIdPriorityCombo, 0));
  EXPECT_TRUE(windows.calls.empty());

  // With the flag set, each selection makes one call for the number the window was added with:
  // index 2 becomes -10 and index 1 becomes own. The selection made while the flag was 0 is not
  // caught up on.
  itunesConverting.store(1);
  ASSERT_TRUE(dialog().UserSelect(kIdPriorityCombo, 2));
  ASSERT_TRUE(dialog().UserSelect(kIdPriorityCombo, 1));
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"nice 900 -10", "nice 900 own"}));

  itunesConverting.store(0);
  ASSERT_TRUE(dialog().UserSelect(kIdPriorityCombo, 0));
  EXPECT_EQ(windows.calls.size(), 2u);
}

TEST_F(ItunesPriorityTest, WithoutAnItunesWindowNothingIsSet) {
  Start();
  // Only the second string differs from the entry in the test above, so a match on the first one
  // alone must not count as iTunes.
  windows.Add("iTunes", "not iTunes", 901);
  itunesConverting.store(1);
  ASSERT_TRUE(dialog().UserSelect(kIdPriorityCombo, 2));
  EXPECT_TRUE(windows.calls.empty());
  // The choice is stored even though no process was there to receive it.
  EXPECT_EQ(settings.tools().Priority(), 2);
}

// Takes ownership of each block and keeps it for the test. IsWindow answers true throughout, so
// the worker sees a window that is there, and captions are dropped.
class RecordingPort : public WindowPort {
 public:
  void PostResult(std::unique_ptr<ResultBlock> block) override { results.push_back(std::move(block)); }
  void SetCaption(const std::string&) override {}
  bool IsWindow() const override { return true; }
  std::vector<std::unique_ptr<ResultBlock>> results;
};

// A WAV job for AAC encoder 9 run by the worker over the product's steps.
class ItunesJobTest : public ::testing::Test {
 protected:
  std::string RunItunesJob(AutomationServer& server) {
    ProductSteps steps(launcher_, settings_, shutdown_, server, windows_, sleeper_);
    WorkerShare share;
    ResultPathClaims claims;
    HeapResultBlocks blocks;
    CWrkThread worker(steps, port_, shutdown_, share, claims, blocks);
    auto job = std::make_unique<JobRecord>();
    job->sourcePath = dir_ / "Song.wav";
    test::WriteFile(job->sourcePath, "RIFF    WAVE source");
    job->sourceExt = "wav";
    job->targetBase = dir_ / "out/Song";
    job->formatId = kFormatMp4;
    job->aacEncoderId = 9;
    job->bitrateMode = kModeCbr;
    job->itunesBitrate = 128;
    worker.RunJob(std::move(job));
    // EXPECT does not return, so the next line still has to guard back() against an empty list.
    EXPECT_EQ(port_.results.size(), 1u);
    return port_.results.empty() ? "" : ResultLine(*port_.results.back());
  }

  // Members are built in this order and destroyed in reverse. The guards and the launcher are
  // built from members above them, so those must stay first.
  test::TempDir dir_;
  test::TempDir emptyPath_;
  test::CurrentDirGuard cwd_{dir_.path()};
  test::PathGuard path_{emptyPath_.path()};
  ToolSettings settings_;
  ToolLauncher launcher_{settings_};
  ShutdownState shutdown_;
  FakeWindowLookup windows_;
  FakeSleeper sleeper_;
  RecordingPort port_;
};

TEST_F(ItunesJobTest, AnAutomationErrorShowsItunesOwnTextInTheLogLine) {
  setenv("USERPROFILE", dir_.path().c_str(), 1);
  std::filesystem::create_directories(dir_ / "Application Data/Apple Computer/iTunes");
  test::WriteFile(dir_ / "Application Data/Apple Computer/iTunes/iTunesPrefs.xml",
                  "<plist><key>User Preferences</key><dict>\n</dict></plist>\n");
  settings_.SetItunesMajorVersion(7);
  test::FakeItunesServer server;
  // The conversion call is the one that fails, and its text takes the place of the number a code
  // without text would show.
  server.script.failingCall = {{"app", itunes_dispatch::kAppConvertFile}};
  server.script.failureMessage = "Файл не найден";
  EXPECT_EQ(RunItunesJob(server), "Song.wav [Ошибка: Файл не найден]");
  EXPECT_EQ(port_.results.back()->code, kItunesFailure);
  EXPECT_EQ(test::ReadFile(dir_ / "Song.wav"), "RIFF    WAVE source");
  unsetenv("USERPROFILE");
}

TEST_F(ItunesJobTest, WithoutARegisteredItunesTheJobNeedsANewerOneAndNothingElseHappens) {
  setenv("USERPROFILE", dir_.path().c_str(), 1);
  LauncherToolPort tools(launcher_);
  // The real server stands in for the fake here, so the answer comes from the platform itself.
  SystemAutomationServer server(tools);
  EXPECT_EQ(RunItunesJob(server), "Song.wav [Ошибка: Требуется iTunes не младше 6-й версии]");
  // The output folder was made for the job; nothing was written into it.
  EXPECT_EQ(test::ListFolder(dir_.path()), (std::vector<std::string>{"Song.wav", "out"}));
  EXPECT_TRUE(test::ListFolder(dir_ / "out").empty());
  EXPECT_EQ(test::ReadFile(dir_ / "Song.wav"), "RIFF    WAVE source");
  // The job gave up without a single wait.
  EXPECT_EQ(sleeper_.sleeps, 0);
  unsetenv("USERPROFILE");
}

}  // namespace
}  // namespace tavrix
