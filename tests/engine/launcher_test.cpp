// The tool launcher against the fake tool.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "engine/PriorityClasses.h"
#include "engine/ResultCodes.h"
#include "engine/ToolLauncher.h"
#include "engine/ToolRunLog.h"
#include "engine/ToolRuns.h"
#include "gtest/gtest.h"
#include "platform/CommandLine.h"
#include "platform/ToolOutput.h"
#include "tests/support/StdCapture.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::Exists;
using test::InstallFakeTool;
using test::ReadFakeRuns;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
using Args = std::vector<std::string>;

// Only the command line is filled in; the other fields keep ToolRun's defaults, and a test that
// needs a window mode, a working folder or an output file sets it on the returned value.
ToolRun Cmd(std::string commandLine) {
  ToolRun run;
  run.commandLine = std::move(commandLine);
  return run;
}

// Each test gets its own tool folder as the current folder and an empty PATH of its own.
class Launcher : public ::testing::Test {
 protected:
  // Members are built in declaration order and destroyed in reverse, so dir exists before cwd_
  // takes its path, and both guards are gone before the two folders are.
  Launcher() : cwd_(dir.path()) {}

  // Runs `run` on another thread, as the worker does, and waits until its tool has begun its
  // script (which must start with "touchcwd ready").
  std::future<std::optional<int>> StartInBackground(const ToolRun& run) {
    // The run is copied into the lambda because callers pass a temporary that dies when this
    // function returns, while Launch may still be using it.
    auto result = std::async(std::launch::async, [this, run] { return launcher.Launch(run); });
    // The wait also ends when Launch returns early, so a tool that never started fails the test
    // rather than hanging it. The 1 ms wait doubles as the pause between two looks at the folder.
    while (!Exists(dir / "ready") &&
           result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    }
    return result;
  }

  TempDir dir;
  TempDir pathDir;
  ToolSettings settings;
  // Built from settings, which must therefore stay declared above it. Tests change settings
  // afterwards and expect the next launch to follow.
  ToolLauncher launcher{settings};

 private:
  test::CurrentDirGuard cwd_;
  test::PathGuard path_{pathDir.path()};
};

TEST_F(Launcher, PassesQuotedValuesAsExactArguments) {
  InstallFakeTool(dir.path(), "lame");
  // Each value breaks a simple quoting scheme in its own way: the empty one must survive as an
  // argument, and the one ending in a backslash must not swallow the closing quote that follows
  // it.
  const Args values = {"/music/My Album/01 - a b.mp3",
                       "",
                       "say \"hi\"",
                       "\"",
                       "C:\\trailing\\",
                       "\\\\",
                       "back\\\"slash quote",
                       "Ария – «Штиль»",
                       "tab\tand\nnewline"};
  std::string commandLine = "lame --preset 128";
  // The unquoted part splits at its space into two arguments, and each quoted value must come back
  // as one, so the tool should see 2 + 9 = 11 arguments.
  for (const auto& v : values) commandLine += " " + Quoted(v);
  ASSERT_EQ(launcher.Launch(Cmd(commandLine)), 0);

  auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "lame");
  Args expected = {"--preset", "128"};
  expected.insert(expected.end(), values.begin(), values.end());
  EXPECT_EQ(runs[0].args, expected);
}

TEST_F(Launcher, FindsToolsInTheCurrentFolderThenOnPathAndDropsExe) {
  InstallFakeTool(pathDir.path(), "flac");
  InstallFakeTool(dir.path(), "wavpack");
  // The current folder holds no flac yet, so this one is found through PATH, under its name
  // without ".exe".
  EXPECT_EQ(launcher.Launch(Cmd("flac.exe -d x")), 0);
  EXPECT_EQ(launcher.Launch(Cmd("WAVPACK.EXE y")), std::nullopt);  // the name without ".exe" keeps its case
  // The ending is dropped whatever its case; only the rest of the name has to match exactly.
  EXPECT_EQ(launcher.Launch(Cmd("wavpack.EXE y")), 0);
  ASSERT_EQ(ReadFakeRuns(pathDir.path()).size(), 1u);
  EXPECT_EQ(ReadFakeRuns(pathDir.path())[0].args, (Args{"-d", "x"}));
  // A single record means that the upper-case name above started nothing.
  ASSERT_EQ(ReadFakeRuns(dir.path()).size(), 1u);

  InstallFakeTool(dir.path(), "flac");  // the current folder comes before PATH
  // A fresh launcher is needed here: the first one has already found flac on PATH and would go on
  // using that copy.
  ToolLauncher nextRun{settings};
  EXPECT_EQ(nextRun.Launch(Cmd("flac.exe z")), 0);
  // The two records are the earlier wavpack run and this flac run; the count on PATH stays at one.
  EXPECT_EQ(ReadFakeRuns(dir.path()).size(), 2u);
  EXPECT_EQ(ReadFakeRuns(pathDir.path()).size(), 1u);
}

TEST_F(Launcher, RemembersAToolFoundAndSearchesAMissingOneAgain) {
  InstallFakeTool(pathDir.path(), "flac");
  EXPECT_EQ(launcher.Launch(Cmd("flac.exe a")), 0);
  InstallFakeTool(dir.path(), "flac");  // would come first in a new search
  // The copy in the current folder is passed over, because the launcher remembers where it found
  // flac for the first run.
  EXPECT_EQ(launcher.Launch(Cmd("flac.exe b")), 0);
  EXPECT_EQ(ReadFakeRuns(pathDir.path()).size(), 2u);

  // A miss is not remembered, so the same name is found two lines further down, once the tool is
  // there.
  EXPECT_EQ(launcher.Launch(Cmd("lame.exe c")), std::nullopt);
  InstallFakeTool(pathDir.path(), "lame");  // installed during the run
  EXPECT_EQ(launcher.Launch(Cmd("lame.exe d")), 0);
  // The three are flac a, flac b and lame d.
  EXPECT_EQ(ReadFakeRuns(pathDir.path()).size(), 3u);

  // A remembered tool that has gone is searched for again.
  ASSERT_EQ(unlink((pathDir / "flac").c_str()), 0);
  // With the remembered file deleted, the new search reaches the copy put into the current folder
  // earlier, which has not run until now.
  EXPECT_EQ(launcher.Launch(Cmd("flac.exe e")), 0);
  auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args, (Args{"e"}));
}

TEST(ProgramFolders, ListEachFolderOnceInSearchOrder) {
  // The order is the program's folder, the current folder, the two adapter folders, then PATH.
  // From this PATH the empty entry is dropped, "/usr/bin/" equals "/usr/bin" once its slash is
  // gone, "rel" is taken from /work/run, and the last entry repeats the program's folder. The
  // second adapter folder hangs off the parent of the program's folder: /opt/tavrix gives
  // /opt/lib/tavrix/adapters.
  const std::vector<std::string> folders =
      ProgramFolders("/opt/tavrix/", "/work/run", "/usr/bin:/bin/::/usr/bin/:rel:/opt/tavrix");
  EXPECT_EQ(folders,
            (std::vector<std::string>{"/opt/tavrix", "/work/run", "/opt/tavrix/adapters",
                                      "/opt/lib/tavrix/adapters", "/usr/bin", "/bin", "/work/run/rel"}));
  // Installed: the adapters of the prefix the program is in.
  EXPECT_EQ(ProgramFolders("/usr/local/bin", "/work/run", nullptr),
            (std::vector<std::string>{"/usr/local/bin", "/work/run", "/usr/local/bin/adapters",
                                      "/usr/local/lib/tavrix/adapters"}));
  // An empty program folder adds neither itself nor adapter folders, and a null PATH adds nothing.
  EXPECT_EQ(ProgramFolders("", "/work/run", nullptr), (std::vector<std::string>{"/work/run"}));
}

TEST_F(Launcher, RunsInTheGivenWorkingFolder) {
  TempDir work;
  InstallFakeTool(dir.path(), "wavegain", "touchcwd made\n");
  ToolRun run = Cmd("wavegain -y x.wav");
  // This changes only where the tool runs. The tool itself is still found in the program's current
  // folder, since the work folder holds no wavegain.
  run.workingFolder = work.path();
  EXPECT_EQ(launcher.Launch(run), 0);
  EXPECT_EQ(launcher.Launch(Cmd("wavegain")), 0);
  auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].workingFolder, work.path());
  // The script makes its file relative to its own current folder, so this proves the folder really
  // was in force and not merely reported.
  EXPECT_TRUE(Exists(work / "made"));
  EXPECT_EQ(runs[1].workingFolder, dir.path());  // otherwise the program's own
}

struct ShowCase {
  int hidden;
  // AlwaysHidden wins over the setting; FollowSetting leaves the choice to it. Hence only hidden 0
  // with FollowSetting is visible.
  ToolWindow window;
  bool visible;
};

class LauncherShow : public Launcher, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(LauncherShow, HiddenDiscardsToolOutputShownSendsItToStandardError) {
  InstallFakeTool(dir.path(), "lame", "stdout progress\nstderr warning\n");
  settings.SetHidden(GetParam().hidden);
  ToolRun run = Cmd("lame x");
  run.window = GetParam().window;
  // A shown tool's output is kept with the job; only when asked is it passed on as well.
  for (const bool passed : {false, true}) {
    SCOPED_TRACE(passed);
    SetShownToolOutputPassed(passed);
    // Both streams are captured anew in each pass, so text from the first pass cannot satisfy the
    // second.
    test::StdCapture out(1), err(2);
    EXPECT_EQ(launcher.Launch(run), 0);
    std::string errText = err.Release();
    std::string outText = out.Release();
    EXPECT_EQ(outText, "");  // the program's own output carries nothing of the tool
    // A shown tool's standard output also arrives on standard error, here ahead of the warning
    // because the script writes it first.
    EXPECT_EQ(errText, GetParam().visible && passed ? "progress\nwarning\n" : "");
  }
  // The switch is a free function, not part of the fixture, so its value would carry over into
  // later tests of the same process.
  SetShownToolOutputPassed(false);
}

INSTANTIATE_TEST_SUITE_P(Modes, LauncherShow,
                         ::testing::Values(ShowCase{0, ToolWindow::FollowSetting, true},
                                           ShowCase{1, ToolWindow::FollowSetting, false},
                                           ShowCase{0, ToolWindow::AlwaysHidden, false},
                                           ShowCase{1, ToolWindow::AlwaysHidden, false}));

TEST_F(Launcher, RedirectedOutputGoesToTheStepsFile) {
  InstallFakeTool(dir.path(), "tag", "stdout Title: a b\nstderr note\n");
  // The old text is longer than the 11 bytes the tool writes, so a file that was overwritten
  // without being emptied would show a leftover tail.
  WriteFile(dir / "tagbuf.txt", "stale content from an earlier run, longer than the new one");
  ToolRun run = Cmd("tag --hideinfo x.mp3");
  // Hidden does not silence standard error here as it does in the test above: with standard output
  // sent to a file, the note is still passed on when asked.
  run.window = ToolWindow::AlwaysHidden;
  run.stdoutFile = dir / "tagbuf.txt";
  for (const bool passed : {false, true}) {
    SCOPED_TRACE(passed);
    SetShownToolOutputPassed(passed);
    test::StdCapture err(2);
    EXPECT_EQ(launcher.Launch(run), 0);
    // Standard error is kept with the job, and passed on only when asked.
    EXPECT_EQ(err.Release(), passed ? "note\n" : "");
    EXPECT_EQ(ReadFile(dir / "tagbuf.txt"), "Title: a b\n");
  }
  SetShownToolOutputPassed(false);
}

TEST_F(Launcher, AppendingRunWritesBehindWhatTheStepsFileHolds) {
  InstallFakeTool(dir.path(), "wmadec", "stdout samples\n");
  WriteFile(dir / "out.wav", "HEADER");
  // The six bytes of HEADER must stay in front. A plain stdoutFile run, as in the test above,
  // would have replaced them.
  EXPECT_EQ(launcher.Launch(AppendingRun("wmadec x.wma", dir / "out.wav")), 0);
  EXPECT_EQ(ReadFile(dir / "out.wav"), "HEADERsamples\n");
}

// The appended file must be the step's own regular file; anything else in its place is refused
// (the tool is not started) and keeps its bytes.
TEST_F(Launcher, AppendingRunRefusesAFileThatIsNotTheStepsOwn) {
  InstallFakeTool(dir.path(), "wmadec", "stdout samples\n");
  WriteFile(dir / "victim", "keep me");
  struct Case {
    const char* name;
    // Puts the wrong kind of object at the given path before the launch; the "missing" case puts
    // nothing there.
    std::function<void(const std::string&)> plant;
  };
  // Both links lead to the victim's bytes, so appending through them would change a file that is
  // not the step's. The fifo has no reader, and an ordinary open for writing would wait for one
  // forever, so that case also shows that the refusal comes without blocking.
  const Case cases[] = {
      {"missing", [](const std::string&) {}},
      {"symbolic link",
       [&](const std::string& at) { ASSERT_EQ(symlink((dir / "victim").c_str(), at.c_str()), 0); }},
      {"hard link", [&](const std::string& at) { ASSERT_EQ(link((dir / "victim").c_str(), at.c_str()), 0); }},
      {"fifo", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      {"folder", [](const std::string& at) { ASSERT_EQ(mkdir(at.c_str(), 0700), 0); }},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The running number gives every case an untouched path, out0.wav to out4.wav, so no case
    // meets what an earlier one planted.
    const std::string at = dir / ("out" + std::to_string(i++) + ".wav");
    c.plant(at);
    // The refusal reads like a tool that could not start: there is no exit code at all.
    EXPECT_EQ(launcher.Launch(AppendingRun("wmadec x.wma", at)), std::nullopt);
    EXPECT_EQ(ReadFile(dir / "victim"), "keep me");
  }
  // out0.wav belongs to the "missing" case: an appending run does not create the file it should
  // continue.
  EXPECT_FALSE(Exists(dir / "out0.wav"));
  EXPECT_TRUE(ReadFakeRuns(dir.path()).empty());
}

TEST_F(Launcher, PriorityIsReadFromTheSettingsAtEachLaunch) {
  InstallFakeTool(dir.path(), "lame", "nicefile $CWD/nice\n");
  // The test may itself run at a changed niceness, so the second launch is compared with this
  // value and not with 0.
  const int own = getpriority(PRIO_PROCESS, getpid());
  settings.SetPriority(0);
  EXPECT_EQ(launcher.Launch(Cmd("lame")), 0);
  EXPECT_EQ(std::stoi(ReadFile(dir / "nice")), 19);
  // The same launcher is used again, which shows that the priority is not fixed when the launcher
  // is built or at its first launch.
  settings.SetPriority(1);
  EXPECT_EQ(launcher.Launch(Cmd("lame")), 0);
  EXPECT_EQ(std::stoi(ReadFile(dir / "nice")), own);
}

// Outside 0 to 2 the answer is the same as for 1: no value, so the niceness is left as it is.
TEST(PriorityClasses, IndexGivesTheClassNiceness) {
  EXPECT_EQ(NicenessForPriority(0), 19);
  EXPECT_EQ(NicenessForPriority(1), std::nullopt);  // the program's own
  EXPECT_EQ(NicenessForPriority(2), -10);
  EXPECT_EQ(NicenessForPriority(-1), std::nullopt);
  EXPECT_EQ(NicenessForPriority(3), std::nullopt);
}

TEST_F(Launcher, ChangesThePriorityOfTheRunningTool) {
  // The niceness is written only after "go" appears, so the file shows the value that holds after
  // the change and not the one the tool started with.
  InstallFakeTool(dir.path(), "flac", "touchcwd ready\nwaitfile $CWD/go\nnicefile $CWD/nice\n");
  auto result = StartInBackground(Cmd("flac"));
  ASSERT_TRUE(launcher.ToolRunning());
  launcher.SetRunningPriority(0);
  // This must come after the priority change; released earlier, the tool could write its niceness
  // or end before the change reached it.
  WriteFile(dir / "go", "");
  // Waiting for the result also guarantees that the tool has finished writing the file read next.
  EXPECT_EQ(result.get(), 0);
  EXPECT_EQ(std::stoi(ReadFile(dir / "nice")), 19);
  EXPECT_FALSE(launcher.ToolRunning());
  launcher.SetRunningPriority(2);  // no tool: nothing to do
}

struct CodeCase {
  const char* script;
  int code;
};

class LauncherCodes : public Launcher, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(LauncherCodes, ReportTheToolsExitCode) {
  InstallFakeTool(dir.path(), "lame", GetParam().script);
  // Run differs from Launch in having a code to give when nothing could be started. The tool does
  // start in each of these cases, so kLameNotStarted must not appear.
  EXPECT_EQ(launcher.Run(Cmd("lame"), kLameNotStarted), GetParam().code);
}

// Exit code 255 reads as -1, while 2 stays 2. Signals 1, 2 and 15 share one code; signal 11 comes
// out as its negative number. As signal 1 has the shared code, it cannot be mistaken for the -1 of
// exit code 255.
INSTANTIATE_TEST_SUITE_P(Codes, LauncherCodes,
                         ::testing::Values(CodeCase{"", 0}, CodeCase{"exit 2\n", 2},
                                           CodeCase{"exit 255\n", -1}, CodeCase{"signal 2\n", kInterrupted},
                                           CodeCase{"signal 15\n", kInterrupted},
                                           CodeCase{"signal 1\n", kInterrupted},
                                           CodeCase{"signal 11\n", -11}));

TEST_F(Launcher, AToolThatCannotStartGivesTheNotStartedCode) {
  // This file exists and gets the execute bit, but the interpreter it names does not exist, so
  // starting it fails only after the search has found it.
  WriteFile(dir / "broken", "#!/no/such/interpreter\n");
  chmod((dir / "broken").c_str(), 0755);
  WriteFile(dir / "notexec", "x");
  int observed = 0;
  launcher.SetObserver([&](const ToolRun&) { ++observed; });
  // Each call passes a different code, which shows that Run hands back the caller's own and not a
  // fixed one.
  EXPECT_EQ(launcher.Run(Cmd("missing x"), kLameNotStarted), kLameNotStarted);
  EXPECT_EQ(launcher.Run(Cmd("broken"), kFlacNotStarted), kFlacNotStarted);
  EXPECT_EQ(launcher.Run(Cmd("notexec"), kFaadNotStarted), kFaadNotStarted);
  // A command line of blanks names no tool and counts as one that cannot start.
  EXPECT_EQ(launcher.Run(Cmd("   "), kDtsdecNotStarted), kDtsdecNotStarted);
  EXPECT_EQ(launcher.Launch(Cmd("missing")), std::nullopt);
  EXPECT_FALSE(launcher.ToolRunning());
  // Five runs were tried; only a lower bound is checked, so it stays open whether the observer
  // also hears of those such as the blank line.
  EXPECT_GE(observed, 3);
}

TEST_F(Launcher, ObserverSeesEveryCommandLineBeforeItStarts) {
  InstallFakeTool(dir.path(), "lame", "exit 3\n");
  std::vector<std::string> seen;
  launcher.SetObserver([&](const ToolRun& run) {
    seen.push_back(run.commandLine);
    // The list has just grown by this run, so fewer records than entries means this tool has not
    // logged yet: 0 against 1 on the first call, 1 against 2 on the second.
    EXPECT_TRUE(ReadFakeRuns(dir.path()).size() < seen.size());
  });
  EXPECT_EQ(launcher.Launch(Cmd("lame a")), 3);
  EXPECT_EQ(launcher.Launch(Cmd("lame b")), 3);
  EXPECT_EQ(seen, (Args{"lame a", "lame b"}));
}

TEST_F(Launcher, ShutdownEndsTheRunningToolWith1001AndStartsNoOther) {
  InstallFakeTool(dir.path(), "lame", "touchcwd ready\nwaitfile $CWD/never\n");
  auto result = StartInBackground(Cmd("lame one"));
  ASSERT_TRUE(launcher.ToolRunning());
  launcher.BeginShutdown();
  // The Launch blocked on the other thread returns with this code; the file the script waits for
  // is never made, so nothing but the shutdown can end the tool.
  EXPECT_EQ(result.get(), kToolKilledAtShutdown);
  EXPECT_FALSE(launcher.ToolRunning());
  EXPECT_TRUE(launcher.ShuttingDown());

  EXPECT_EQ(launcher.Launch(Cmd("lame two")), kToolKilledAtShutdown);
  // The not-started code is for launches that give no result. A refusal at shutdown is a result,
  // so Run passes it through instead of kLameNotStarted.
  EXPECT_EQ(launcher.Run(Cmd("lame three"), kLameNotStarted), kToolKilledAtShutdown);
  EXPECT_EQ(ReadFakeRuns(dir.path()).size(), 1u);
}

TEST_F(Launcher, ShutdownLetsTheToolEndOnItsOwnAndStill1001) {
  // The tool cleans up and exits 0 when asked to end; the job still reads as ended at shutdown.
  InstallFakeTool(dir.path(), "lame", "trap 15 $CWD/cleaned\ntouchcwd ready\nwaitfile $CWD/never\n");
  // The script sets its trap before it writes "ready", so once this returns, signal 15 cannot
  // arrive ahead of the handler.
  auto result = StartInBackground(Cmd("lame one"));
  ASSERT_TRUE(launcher.ToolRunning());
  launcher.BeginShutdown();
  EXPECT_EQ(result.get(), kToolKilledAtShutdown);
  // SIGKILL cannot be trapped, so this file proves that the tool was first asked with signal 15
  // and had time to act on it.
  EXPECT_TRUE(Exists(dir / "cleaned"));
}

TEST_F(Launcher, ShutdownKillsAToolThatIgnoresTheRequestAfterTheGrace) {
  InstallFakeTool(dir.path(), "lame",
                  "ignore 15\npidfile $CWD/tool.pid\ntouchcwd ready\nwaitfile $CWD/never\n");
  auto result = StartInBackground(Cmd("lame one"));
  ASSERT_TRUE(launcher.ToolRunning());
  // The script writes its process number before "ready", so the file is there by now.
  const pid_t tool = std::stoi(ReadFile(dir / "tool.pid"));
  launcher.BeginShutdown();
  // The tool ignores signal 15, so this returns only once the launcher has gone on to a signal
  // that cannot be ignored.
  EXPECT_EQ(result.get(), kToolKilledAtShutdown);
  EXPECT_FALSE(launcher.ToolRunning());
  EXPECT_TRUE(test::ProcessGone(tool));
}

TEST_F(Launcher, ShutdownWithNoToolRunningRefusesTheNextStart) {
  InstallFakeTool(dir.path(), "flac");
  EXPECT_FALSE(launcher.ShuttingDown());
  launcher.BeginShutdown();
  // flac is installed and would start, so the code comes from the shutdown alone. Shutting down is
  // a lasting state, not a one-time signal to the tools then running.
  EXPECT_EQ(launcher.Launch(Cmd("flac")), kToolKilledAtShutdown);
  EXPECT_TRUE(ReadFakeRuns(dir.path()).empty());
}

TEST_F(Launcher, ToolsAfterAnOrdinaryEndStartAgain) {
  InstallFakeTool(dir.path(), "lame", "touchcwd ready\nwaitfile $CWD/go\n");
  auto result = StartInBackground(Cmd("lame"));
  WriteFile(dir / "go", "");
  EXPECT_EQ(result.get(), 0);
  EXPECT_EQ(launcher.Launch(Cmd("lame")), 0);  // an earlier tool's end leaves no mark on the next one
  EXPECT_EQ(ReadFakeRuns(dir.path()).size(), 2u);
}

// Four workers' tools at once, each in a folder of its own (where it writes "ready" and its
// niceness); the launcher keeps all four.
class FourTools : public Launcher {
 protected:
  // One script serves all four tools; $CWD in it differs for each, as every run gets its own
  // working folder. The tool's own log stays in dir, where it is installed.
  void StartFour(const std::string& script) {
    InstallFakeTool(dir.path(), "flac", script);
    for (auto& folder : folders) {
      ToolRun run = Cmd("flac");
      run.workingFolder = folder.path();
      results.push_back(std::async(std::launch::async, [this, run] { return launcher.Launch(run); }));
    }
    // Returns once each folder holds its "ready", so all four scripts are past that step before a
    // test acts on them.
    for (auto& folder : folders)
      while (!Exists(folder / "ready")) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  TempDir folders[4];
  // Declared last so that it is destroyed first: a future from std::async waits for its thread, so
  // no Launch still uses the folders or the base class's launcher when those go.
  std::vector<std::future<std::optional<int>>> results;
};

TEST_F(FourTools, APriorityChangeReachesEveryRunningTool) {
  // "go" lies in the shared folder and is named by its full path, so writing it once releases all
  // four, while each tool writes its niceness into its own folder.
  StartFour("touchcwd ready\nwaitfile " + (dir / "go") + "\nnicefile $CWD/nice\n");
  EXPECT_EQ(launcher.RunningToolCount(), 4);
  launcher.SetRunningPriority(0);
  WriteFile(dir / "go", "");
  for (auto& result : results) EXPECT_EQ(result.get(), 0);
  for (auto& folder : folders) EXPECT_EQ(std::stoi(ReadFile(folder / "nice")), 19);
  EXPECT_EQ(launcher.RunningToolCount(), 0);
}

TEST_F(FourTools, ShutdownEndsEveryRunningToolWith1001AndStartsNoOther) {
  StartFour("touchcwd ready\nwaitfile $CWD/never\n");
  EXPECT_EQ(launcher.RunningToolCount(), 4);
  launcher.BeginShutdown();
  for (auto& result : results) EXPECT_EQ(result.get(), kToolKilledAtShutdown);
  EXPECT_EQ(launcher.RunningToolCount(), 0);
  EXPECT_EQ(launcher.Launch(Cmd("flac again")), kToolKilledAtShutdown);
  // Four records for five launches: the one after the shutdown never reached the tool.
  EXPECT_EQ(ReadFakeRuns(dir.path()).size(), 4u);
}

TEST_F(FourTools, OneEndingLeavesTheOthersToTheShutdown) {
  StartFour("touchcwd ready\nwaitfile $CWD/go\nwaitfile $CWD/never\n");
  // Only this tool finds both files it waits for and exits with 0; the other three still lack the
  // first one.
  WriteFile(folders[2] / "go", "");  // this one now waits for a file of its own too
  WriteFile(folders[2] / "never", "");
  EXPECT_EQ(results[2].get(), 0);
  EXPECT_EQ(launcher.RunningToolCount(), 3);
  launcher.BeginShutdown();
  // Number 2 is left out because its result has been taken already, and a future gives its value
  // only once.
  for (int i : {0, 1, 3}) EXPECT_EQ(results[i].get(), kToolKilledAtShutdown);
}

}  // namespace
}  // namespace tavrix

namespace tavrix {
namespace {

// A job's report names the run that failed, however many ran after it, with how its tool ended
// and the last lines of its output; a job with no failed run names its last one.
TEST_F(Launcher, TheRunLogOfAJobReportsItsFailingRun) {
  InstallFakeTool(dir.path(), "lame", "stderr lame: bad input\nexit 3\n");
  InstallFakeTool(dir.path(), "tag", "stderr tagged\n");
  // Exit code 127 is what shells give for a command not found, so the log treats venc as a tool
  // that is missing although it did start.
  InstallFakeTool(dir.path(), "venc", "stderr venc: install the Debian package vorbis-tools\nexit 127\n");
  struct Case {
    std::vector<std::string> commands;
    std::string commandLine;
    std::string outcome;
    std::string output;
    bool notStarted;
    bool toolMissing;
  };
  // In turn: a failed run followed by a good one, where the first is reported; no failed run, so
  // the last is named; a name not found anywhere; and an adapter that ends with 127.
  const Case cases[] = {
      {{"lame -V2 a.wav", "tag a.mp3"},
       "lame -V2 a.wav",
       "lame: exit code 3",
       "lame: bad input",
       false,
       false},
      {{"tag a.mp3"}, "tag a.mp3", "tag: exit code 0, the job failed after it", "tagged", false, false},
      {{"missing.exe x", "tag a.mp3"},
       "missing.exe x",
       "missing.exe could not be started: No such file or directory (missing.exe)",
       "",
       true,
       true},
      {{"venc -q4 a.wav a.ogg"},
       "venc -q4 a.wav a.ogg",
       "venc could not be started: its adapter ended with exit code 127 (" + dir / "venc" + ")",
       "venc: install the Debian package vorbis-tools",
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    ToolRunLog log;
    {
      // Launches are logged only while this object lives, hence the inner block: it ends the
      // binding before the run outside the job.
      const ToolRunLog::Scope bound(log);
      for (const std::string& command : c.commands) launcher.Launch(Cmd(command));
    }
    launcher.Launch(Cmd("tag outside.mp3"));  // no job bound: not logged
    EXPECT_EQ(log.runs().size(), c.commands.size());
    const std::unique_ptr<JobDetails> details = log.Details();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->commandLine, c.commandLine);
    EXPECT_EQ(details->outcome, c.outcome);
    // The expected text has no line end although the tool writes one, so the log strips it.
    EXPECT_EQ(details->output, c.output);
    EXPECT_EQ(details->notStarted, c.notStarted);
    EXPECT_EQ(details->toolMissing, c.toolMissing);
    EXPECT_EQ(log.Notes(), nullptr);
  }
  // A log without any run has nothing to report and gives null, not an empty report.
  EXPECT_EQ(ToolRunLog().Details(), nullptr);
}

}  // namespace
}  // namespace tavrix

namespace tavrix {
namespace {

// The spawn runs outside the launcher's lock: a shutdown may begin after a launch has looked and
// before its tool is listed. That tool is ended at once, as one listed a moment earlier would be.
TEST_F(Launcher, AToolStartedAsShutdownBeginsIsEndedAtOnce) {
  InstallFakeTool(dir.path(), "lame", "pidfile $CWD/lame.pid\nwaitfile $CWD/never\n");
  // The observer is called inside Launch before the tool starts, which places the shutdown exactly
  // in that gap without a second thread. It also requires that Launch holds no lock here that
  // BeginShutdown needs.
  launcher.SetObserver([this](const ToolRun&) { launcher.BeginShutdown(); });
  EXPECT_EQ(launcher.Launch(Cmd("lame x")), kToolKilledAtShutdown);
  EXPECT_FALSE(launcher.ToolRunning());
  // The tool may be ended before it gets as far as writing its process number. Without the file
  // there is no process to look for, and the result code above is the whole check.
  if (Exists(dir / "lame.pid")) {
    EXPECT_TRUE(test::ProcessEnds(test::WaitForPidFile(dir / "lame.pid")));
  }
}

}  // namespace
}  // namespace tavrix
