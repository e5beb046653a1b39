/*
 * Starts fake tools as real child processes and checks what they were given, how they ended and
 * what the launcher reports. A typical case installs a scripted tool in a temporary folder, starts
 * it with a set of LaunchOptions, waits, reaps it, and then reads the files or captured output it
 * left. RunToEnd keeps that order for cases that need only the exit code; cases that act on a
 * running process do the steps themselves. Some cases change the test process itself, such as its
 * descriptors, signal mask, PATH or current folder, and must put that back for the tests after
 * them.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "gtest/gtest.h"
#include "platform/ToolOutput.h"
#include "tests/support/StdCapture.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::Exists;
using test::InstallFakeTool;
using test::PathGuard;
using test::ReadFakeRuns;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Starts and waits the way the launcher does; nothing when it cannot start.
std::optional<int> RunToEnd(const std::vector<std::string>& args, const LaunchOptions& options = {}) {
  std::optional<pid_t> pid = StartProcess(args, options);
  if (!pid) return std::nullopt;
  // Waiting leaves the ended child unreaped, so its pid cannot pass to another process before
  // ReapProcess collects the code.
  WaitProcessEnded(*pid);
  return ReapProcess(*pid);
}

// One script for the fake tool and the code that ReapProcess must make of its end.
struct ExitCase {
  const char* script;
  int code;
};

class ExitCodes : public ::testing::TestWithParam<ExitCase> {};

// A tool that fails to start gives an empty optional, which equals no code, so it cannot pass for
// the exit 0 case.
TEST_P(ExitCodes, AreMappedAsTheStepsExpect) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool", GetParam().script);
  EXPECT_EQ(RunToEnd({tool}), GetParam().code);
}

// Exit statuses pass through up to 254, while 255 becomes -1. Signals 1, 2 and 15 share
// kInterruptedExitCode; the other signals listed give their negated number, so signal 9 gives -9.
INSTANTIATE_TEST_SUITE_P(Codes, ExitCodes,
                         ::testing::Values(ExitCase{"", 0}, ExitCase{"exit 2\n", 2},
                                           ExitCase{"exit 254\n", 254}, ExitCase{"exit 255\n", -1},
                                           ExitCase{"signal 2\n", kInterruptedExitCode},
                                           ExitCase{"signal 15\n", kInterruptedExitCode},
                                           ExitCase{"signal 1\n", kInterruptedExitCode},
                                           ExitCase{"signal 11\n", -11}, ExitCase{"signal 9\n", -9},
                                           ExitCase{"signal 6\n", -6}));

// All four folders hold a tool of the same name, and each step deletes the one just found, so the
// next lookup has to fall through to the following folder.
TEST(FindProgram, SearchesOwnFolderThenCurrentFolderThenPath) {
  TempDir own, cwd, path1, path2;
  const char* probeSource = TAVRIX_FIND_PROGRAM_PROBE;
  std::string probe = own / "probe";
  // The program's own folder is where its executable lies, so the probe is copied into a temporary
  // folder that the test can fill and empty.
  std::filesystem::copy_file(probeSource, probe);
  chmod(probe.c_str(), 0755);
  for (const auto* folder : {&own, &cwd, &path1, &path2}) InstallFakeTool(folder->path(), "tool");
  PathGuard path(path1.path() + ":" + path2.path());

  auto where = [&]() {
    LaunchOptions options;
    // The probe's current folder must differ from its own folder, or the first two places of the
    // search could not be told apart.
    options.workingFolder = cwd.path();
    options.stdoutFile = cwd / "found.txt";
    EXPECT_EQ(RunToEnd({probe, "tool"}, options), 0);
    // The text keeps the line end printed by the probe, which is why the expected paths end in a
    // newline.
    return ReadFile(cwd / "found.txt");
  };
  EXPECT_EQ(where(), own / "tool\n");
  unlink((own / "tool").c_str());
  EXPECT_EQ(where(), cwd / "tool\n");
  unlink((cwd / "tool").c_str());
  EXPECT_EQ(where(), path1 / "tool\n");
  unlink((path1 / "tool").c_str());
  EXPECT_EQ(where(), path2 / "tool\n");
  unlink((path2 / "tool").c_str());
  // With no candidate left the probe prints "none" and still exits with 0, so the check inside the
  // lambda holds here too.
  EXPECT_EQ(where(), "none\n");
}

TEST(FindProgram, TriesTheNameThenWithoutExeInAnyCase) {
  TempDir dir, empty;
  test::CurrentDirGuard cwd(dir.path());
  // PATH names an empty folder, so a match can only come from the current folder and not from a
  // tool installed on the machine.
  PathGuard path(empty.path());
  InstallFakeTool(dir.path(), "lame");
  EXPECT_EQ(FindProgram("lame.exe"), dir / "lame");
  EXPECT_EQ(FindProgram("lame.EXE"), dir / "lame");
  EXPECT_EQ(FindProgram("lame"), dir / "lame");
  // Only a complete ".exe" ending is dropped; "lame.ex" is looked up as it stands and not found.
  EXPECT_FALSE(FindProgram("lame.ex").has_value());
  // Once a file with the exact name exists it wins over the shortened name, so the same request
  // now gives another result than above.
  InstallFakeTool(dir.path(), "lame.exe");
  EXPECT_EQ(FindProgram("lame.exe"), dir / "lame.exe");
  // A name that includes a folder is looked up at that place.
  EXPECT_EQ(FindProgram(dir / "lame"), dir / "lame");
  EXPECT_FALSE(FindProgram(dir / "missing").has_value());
}

TEST(FindProgram, TakesOnlyExecutableRegularFiles) {
  TempDir dir, empty;
  test::CurrentDirGuard cwd(dir.path());
  PathGuard path(empty.path());
  WriteFile(dir / "flac", "not executable");
  // A folder with mode 0755 has its execute bits set, so a test of those bits alone would take it
  // for a program.
  ASSERT_EQ(mkdir((dir / "faad").c_str(), 0755), 0);
  EXPECT_FALSE(FindProgram("flac").has_value());
  EXPECT_FALSE(FindProgram("faad").has_value());
  EXPECT_FALSE(FindProgram("").has_value());
}

TEST(StartProcess, FailsForAProgramThatCannotStart) {
  TempDir dir;
  WriteFile(dir / "broken", std::string(64, '\x7f'));  // executable bit, but no program
  chmod((dir / "broken").c_str(), 0755);
  // The failure shows up only when the system tries to execute the file, and it must still reach
  // the caller as a missing pid, not as an exit code of a child.
  EXPECT_FALSE(StartProcess({dir / "broken"}, {}).has_value());
  EXPECT_FALSE(StartProcess({dir / "missing"}, {}).has_value());
  // An empty argument list names no program to start.
  EXPECT_FALSE(StartProcess({}, {}).has_value());
}

TEST(StartProcess, FailsWhenTheWorkingFolderIsMissing) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool");
  LaunchOptions options;
  options.workingFolder = dir / "missing";
  EXPECT_FALSE(StartProcess({tool}, options).has_value());
  // No recorded run means the tool was not started in some other folder instead.
  EXPECT_TRUE(ReadFakeRuns(dir.path()).empty());
}

TEST(StartProcess, PassesArgumentsAndWorkingFolder) {
  TempDir dir, work;
  std::string tool = InstallFakeTool(dir.path(), "tool");
  LaunchOptions options;
  options.workingFolder = work.path();
  // A blank, an empty argument, quotes and a trailing backslash would be split, dropped or changed
  // if the arguments went through a shell or one joined command line.
  const std::vector<std::string> args = {tool, "a b", "", "\"q\"", "back\\"};
  EXPECT_EQ(RunToEnd(args, options), 0);
  auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].workingFolder, work.path());
  // The fake records what follows the program name, so the comparison skips the first element.
  EXPECT_EQ(runs[0].args, std::vector<std::string>(args.begin() + 1, args.end()));
}

TEST(StartProcess, FindsARelativeProgramFromTheOwnFolderNotTheWorkingFolder) {
  TempDir dir, work;
  // The tool exists only in the launcher's current folder. If "./tool" were resolved after the
  // child had changed to the working folder, the start would fail.
  test::CurrentDirGuard cwd(dir.path());
  InstallFakeTool(dir.path(), "tool");
  LaunchOptions options;
  options.workingFolder = work.path();
  EXPECT_EQ(RunToEnd({"./tool", "x"}, options), 0);
  ASSERT_EQ(ReadFakeRuns(dir.path()).size(), 1u);
  EXPECT_EQ(ReadFakeRuns(dir.path())[0].workingFolder, work.path());
}

TEST(StartProcess, HiddenDiscardsOutputAndShownSendsItToOwnStandardError) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool", "stdout to out\nstderr to err\n");
  for (ShowMode mode : {ShowMode::Hidden, ShowMode::Shown}) {
    LaunchOptions options;
    options.show = mode;
    // The captures have to be in place before the start, because the child gets its streams from
    // the descriptors as they are then.
    test::StdCapture out(1), err(2);
    EXPECT_EQ(RunToEnd({tool}, options), 0);
    std::string errText = err.Release();
    std::string outText = out.Release();
    EXPECT_EQ(outText, "");
    // In Shown mode both streams of the tool arrive on standard error, in the order written; the
    // test's own standard output stays empty in both modes.
    EXPECT_EQ(errText, mode == ShowMode::Shown ? "to out\nto err\n" : "");
  }
}

// Even with its standard output redirected: a tool in a group of its own must not read the terminal.
TEST(StartProcess, StandardInputIsEmpty) {
  TempDir dir;
  // The tool copies whatever it can read from its input, so an empty in.txt proves that the input
  // gave nothing.
  std::string tool = InstallFakeTool(dir.path(), "tool", "copy /dev/stdin $CWD/in.txt\n");
  for (const bool redirected : {false, true}) {
    LaunchOptions options;
    options.workingFolder = dir.path();
    options.show = ShowMode::Hidden;
    if (redirected) options.stdoutFile = dir / "out.txt";
    // What the program's own input holds does not reach the tool.
    WriteFile(dir / "typed", "typed at the terminal\n");
    // Descriptor 0 is saved, pointed at a file with known text for the run, and restored before
    // the result is checked.
    const int saved = dup(0);
    const int typed = open((dir / "typed").c_str(), O_RDONLY);
    dup2(typed, 0);
    close(typed);
    EXPECT_EQ(RunToEnd({tool}, options), 0);
    dup2(saved, 0);
    close(saved);
    EXPECT_EQ(ReadFile(dir / "in.txt"), "") << redirected;
  }
}

TEST(StartProcess, RedirectedOutputReplacesTheFileAndKeepsOwnStandardError) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool", "stdout line one\nstderr complaint\n");
  // The old content is longer than the new, so a file that was overwritten but not cut would show
  // a remaining tail.
  WriteFile(dir / "tags.txt", "a much longer old content that must disappear");
  LaunchOptions options;
  options.show = ShowMode::Hidden;
  options.stdoutFile = dir / "tags.txt";
  test::StdCapture err(2);
  EXPECT_EQ(RunToEnd({tool}, options), 0);
  // Hidden drops standard error only when nothing is redirected; with a stdoutFile set, complaints
  // still reach the launcher's own standard error.
  EXPECT_EQ(err.Release(), "complaint\n");
  EXPECT_EQ(ReadFile(dir / "tags.txt"), "line one\n");
}

TEST(StartProcess, RedirectedOutputDoesNotFollowAPlantedLink) {
  TempDir dir, elsewhere;
  WriteFile(elsewhere / "victim", "must stay");
  // The output name is already taken by a link to a file in another folder. Opening it in the
  // plain way would cut and overwrite that file.
  ASSERT_EQ(symlink((elsewhere / "victim").c_str(), (dir / "tagbuf.txt").c_str()), 0);
  std::string tool = InstallFakeTool(dir.path(), "tool", "stdout tag text\n");
  LaunchOptions options;
  options.stdoutFile = dir / "tagbuf.txt";
  EXPECT_EQ(RunToEnd({tool}, options), 0);
  EXPECT_EQ(ReadFile(elsewhere / "victim"), "must stay");
  // The tool's text is found under the output name while the victim is unchanged, so the link
  // itself was replaced.
  EXPECT_EQ(ReadFile(dir / "tagbuf.txt"), "tag text\n");
}

TEST(StartProcess, HandsOnNoOpenDescriptor) {
  TempDir dir;
  WriteFile(dir / "secret", "inherited?");
  int fd = open((dir / "secret").c_str(), O_RDONLY);  // deliberately without close-on-exec
  // Descriptors 0 to 2 are the standard streams, which the tool has in any case, so a lower number
  // would prove nothing.
  ASSERT_GE(fd, 3);
  // In the tool, /proc/self/fd/N exists only if descriptor N came along from the launcher, so a
  // successful copy would mean a leak.
  std::string tool =
      InstallFakeTool(dir.path(), "tool", "copy /proc/self/fd/" + std::to_string(fd) + " $CWD/leak\n");
  LaunchOptions options;
  options.workingFolder = dir.path();
  options.show = ShowMode::Hidden;
  EXPECT_EQ(RunToEnd({tool}, options), 98);  // the fake fails: the descriptor is not there
  EXPECT_FALSE(Exists(dir / "leak"));
  close(fd);
}

// The hexadecimal signal set of one line of /proc/PID/status ("SigIgn:", "SigBlk:"). Handlers
// never survive exec; the ones a sanitizer build of the tool installs are its own.
unsigned long long StatusSignals(const std::string& status, const std::string& field) {
  const std::size_t at = status.find(field);
  // A missing field gives all bits set, so a comparison with zero fails instead of passing by
  // accident.
  if (at == std::string::npos) return ~0ULL;
  // Conversion skips the blank after the colon and stops at the line end, so the rest of the
  // status text does no harm.
  return std::stoull(status.substr(at + field.size()), nullptr, 16);
}

// Ignored signals and the blocked mask both survive exec, so the launcher has to reset them for
// the child. SIGPIPE is ignored and two signals are blocked here to show that it does.
TEST(StartProcess, ChildStartsWithDefaultSignalsAndAnEmptyMask) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool", "copy /proc/self/status $CWD/status\n");
  struct sigaction ignore {
  }, handle{}, previousPipe{}, previousUsr2{};
  ignore.sa_handler = SIG_IGN;
  handle.sa_handler = [](int) {};
  // A null new action only reads the current one, which is kept for putting back later.
  sigaction(SIGPIPE, nullptr, &previousPipe);
  sigaction(SIGUSR2, nullptr, &previousUsr2);
  // A first start has worked out the dispositions already: the changes below come after it.
  EXPECT_EQ(RunToEnd({tool}), 0);
  // The changes go through SetSignalAction, not sigaction, and the second start must take them
  // into account although an earlier start has already run.
  SetSignalAction(SIGPIPE, ignore);
  SetSignalAction(SIGUSR2, handle);
  sigset_t blocked, saved;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigaddset(&blocked, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &blocked, &saved);

  LaunchOptions options;
  options.workingFolder = dir.path();
  const std::optional<int> code = RunToEnd({tool}, options);

  // The mask and the actions are restored before ASSERT_EQ, which leaves the test on failure and
  // would otherwise carry them into later tests.
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  SetSignalAction(SIGUSR2, previousUsr2);
  SetSignalAction(SIGPIPE, previousPipe);
  ASSERT_EQ(code, 0);
  const std::string status = ReadFile(dir / "status");
  EXPECT_EQ(StatusSignals(status, "SigIgn:"), 0U) << status;
  EXPECT_EQ(StatusSignals(status, "SigBlk:"), 0U) << status;
}

TEST(StartProcess, TheLaunchingThreadKeepsItsSignalMask) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool", "");
  sigset_t blocked, saved, after;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &blocked, &saved);
  EXPECT_EQ(RunToEnd({tool}), 0);
  // With a null new set this only reads the mask. SIGUSR1 must still be blocked and SIGUSR2 still
  // open, so a start neither clears the thread's mask nor leaves further blocking behind.
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  EXPECT_EQ(sigismember(&after, SIGUSR1), 1);
  EXPECT_EQ(sigismember(&after, SIGUSR2), 0);
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

// Serves as the expected value for a child that was given no niceness, since a child inherits that
// of its parent.
int OwnNiceness() {
  return getpriority(PRIO_PROCESS, getpid());
}

TEST(Priority, NicenessIsSetAtStart) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool", "nicefile $CWD/nice\n");
  auto niceAt = [&](std::optional<int> niceness) {
    LaunchOptions options;
    options.workingFolder = dir.path();
    options.niceness = niceness;
    EXPECT_EQ(RunToEnd({tool}, options), 0);
    return std::stoi(ReadFile(dir / "nice"));
  };
  EXPECT_EQ(niceAt(19), 19);
  EXPECT_EQ(niceAt(std::nullopt), OwnNiceness());
  // Going below the inherited niceness usually needs a privilege, so the result depends on the
  // account that runs the tests, and both outcomes pass.
  int high = niceAt(-10);
  EXPECT_TRUE(high == -10 || high == OwnNiceness()) << high;  // kept where the system refuses
}

TEST(Priority, ChangesARunningProcessAtOnce) {
  TempDir dir;
  // The tool records its niceness only after the file "go" appears, which gives the test time to
  // change it while the tool runs.
  std::string tool = InstallFakeTool(dir.path(), "tool", "waitfile $CWD/go\nnicefile $CWD/nice\n");
  LaunchOptions options;
  options.workingFolder = dir.path();
  std::optional<pid_t> pid = StartProcess({tool}, options);
  ASSERT_TRUE(pid.has_value());
  SetProcessNiceness(*pid, 19);
  // This has to follow SetProcessNiceness; released earlier, the tool could write down its old
  // niceness.
  WriteFile(dir / "go", "");
  WaitProcessEnded(*pid);
  EXPECT_EQ(ReapProcess(*pid), 0);
  EXPECT_EQ(std::stoi(ReadFile(dir / "nice")), 19);
}

TEST(Process, WaitLeavesTheProcessUnreapedAndKillEndsIt) {
  TempDir dir;
  // Nothing creates the awaited file, so the kill is what ends this tool.
  std::string tool = InstallFakeTool(dir.path(), "tool", "waitfile $CWD/never\n");
  std::optional<pid_t> pid = StartProcess({tool}, {});
  ASSERT_TRUE(pid.has_value());
  KillProcess(*pid);
  WaitProcessEnded(*pid);
  EXPECT_TRUE(Exists("/proc/" + std::to_string(*pid)));  // still ours: a zombie until reaped
  EXPECT_EQ(ReapProcess(*pid), -9);
}

// Why a start failed: the system's error and the file (or the name searched for).
TEST(LaunchProcess, SaysWhyAProgramCouldNotStart) {
  TempDir dir;
  WriteFile(dir / "noexec", "#!/bin/sh\n");
  // The name is found on PATH but has no execute bit, and the expected error is EACCES, not the
  // ENOENT of a name found nowhere.
  chmod((dir / "noexec").c_str(), 0644);
  // For a script whose interpreter is missing the system reports ENOENT although the script
  // exists. The text therefore has to name the interpreter, or the message would mislead.
  WriteFile(dir / "badinterp", "#!/no/such/shell -e\nexit 0\n");
  chmod((dir / "badinterp").c_str(), 0755);
  // Executable text without a "#!" line must give ENOEXEC; it is not handed to a shell.
  WriteFile(dir / "garbage", "not a program at all\n");
  chmod((dir / "garbage").c_str(), 0755);
  std::filesystem::create_directory(dir / "folder");
  // The bare names in the table are found through this PATH entry, the others by their full path.
  PathGuard path(dir.path());
  // The path is the file that was found, or the bare name when the search found none.
  struct Case {
    std::string name;
    int error;
    std::string path;
    std::string text;
  };
  // The slash binds tighter than the plus, so each text joins folder and name first and then adds
  // the rest of the message.
  const Case cases[] = {
      {"missing-tool", ENOENT, "missing-tool", "No such file or directory (missing-tool)"},
      {dir / "missing-tool", ENOENT, dir / "missing-tool",
       "No such file or directory (" + dir / "missing-tool" + ")"},
      {"noexec", EACCES, dir / "noexec", "Permission denied (" + dir / "noexec" + ")"},
      {dir / "noexec", EACCES, dir / "noexec", "Permission denied (" + dir / "noexec" + ")"},
      {"badinterp", ENOENT, dir / "badinterp",
       "No such file or directory (interpreter /no/such/shell of " + dir / "badinterp" + ")"},
      {"garbage", ENOEXEC, dir / "garbage", "Exec format error (" + dir / "garbage" + ")"},
      {dir / "folder", EISDIR, dir / "folder", "Is a directory (" + dir / "folder" + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StartedProcess started = LaunchProcess({c.name}, {});
    EXPECT_FALSE(started);
    EXPECT_EQ(started.failure.error, c.error);
    EXPECT_EQ(started.failure.path, c.path);
    EXPECT_EQ(started.failure.Text(), c.text);
  }
}

// Each program runs in a process group of its own; ending it reaches what it started.
TEST(Process, EndingAToolEndsItsGroup) {
  TempDir dir;
  // The tool ignores signal 15 before it starts its child, and an ignored signal stays ignored in
  // children, so the polite request below reaches both without effect.
  const std::string tool =
      InstallFakeTool(dir.path(), "tool", "ignore 15\nchild $CWD/child.pid\nwaitfile $CWD/never\n");
  LaunchOptions options;
  options.workingFolder = dir.path();
  std::optional<pid_t> pid = StartProcess({tool}, options);
  ASSERT_TRUE(pid.has_value());
  // Once the pid file is there, the script has passed its "ignore 15" line, so the request below
  // cannot arrive too early.
  const pid_t child = test::WaitForPidFile(dir / "child.pid");
  ASSERT_GT(child, 0);
  // The tool leads the group and its child is a member. The test process must be outside, or
  // killing the group would end the test as well.
  EXPECT_EQ(getpgid(*pid), *pid);
  EXPECT_EQ(getpgid(child), *pid);
  EXPECT_NE(getpgid(0), *pid);
  AskProcessToEnd(*pid);  // both ignore it
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(test::ProcessEnds(child, 0));
  KillProcess(*pid);
  WaitProcessEnded(*pid);
  EXPECT_EQ(ReapProcess(*pid), -9);
  // The child belongs to the tool, not to this process, so it cannot be reaped here and is only
  // watched until it is gone.
  EXPECT_TRUE(test::ProcessEnds(child));
}

// A program dies with the thread that started it, whatever ends that.
TEST(Process, AToolDiesWithTheThreadThatStartedIt) {
  TempDir dir;
  const std::string tool =
      InstallFakeTool(dir.path(), "tool", "pidfile $CWD/tool.pid\nwaitfile $CWD/never\n");
  LaunchOptions options;
  options.workingFolder = dir.path();
  std::optional<pid_t> pid;
  // After the join the launching thread has ended and pid is readable here. For the launcher this
  // means that a thread has to live as long as the tools it starts.
  std::thread([&] { pid = StartProcess({tool}, options); }).join();
  ASSERT_TRUE(pid.has_value());
  WaitProcessEnded(*pid);
  EXPECT_EQ(ReapProcess(*pid), -9);
}

// Kept output is read while the program runs; a child of its own that holds the pipe open does
// not hold up the end.
TEST(Process, KeptOutputIsCollectedUntilTheProgramEnds) {
  TempDir dir;
  const std::string tool = InstallFakeTool(
      dir.path(), "tool", "watchedchild $CWD/child.pid\nstdout out 1\nstderr err 2\nstdout out 3\nexit 4\n");
  LaunchOptions options;
  options.workingFolder = dir.path();
  options.show = ShowMode::Kept;
  test::StdCapture err(2);
  // The program's path is passed apart from the argument list, whose first element is again the
  // tool's name.
  const StartedProcess started = LaunchProgram(tool, {tool}, options);
  ASSERT_TRUE(started);
  ASSERT_GE(started.output, 0);
  ToolOutputTail tail;
  // Returns when the program has ended, without waiting for the end of the pipe, and leaves the
  // process for ReapProcess to collect its code.
  CollectToolOutput(started.pid, started.output, tail);
  EXPECT_EQ(ReapProcess(started.pid), 4);
  EXPECT_EQ(err.Release(), "");
  // Both streams share one pipe, so their lines stay in the order in which they were written.
  EXPECT_EQ(tail.Text(), "out 1\nerr 2\nout 3\n");
  EXPECT_EQ(tail.LastLines(2), "err 2\nout 3");
  const pid_t child = test::WaitForPidFile(dir / "child.pid");
  EXPECT_TRUE(test::ProcessEnds(child));
}

// A carriage return ends a line as a newline does, and a pair of them makes no empty line:
// "progress 2999\r" followed by "\nlast\r\n" gives just two last lines.
TEST(ToolOutputTail, KeepsTheLastBytesAndLines) {
  ToolOutputTail tail;
  tail.Append("first line\n");
  for (int i = 0; i < 3000; ++i) tail.Append("progress " + std::to_string(i) + "\r");
  tail.Append("\nlast\r\n");
  EXPECT_LE(tail.Text().size(), kToolOutputKept);
  EXPECT_EQ(tail.LastLines(2), "progress 2999\nlast");
  // A single piece longer than the limit pushes out everything older and is itself cut to its last
  // kToolOutputKept bytes.
  tail.Append(std::string(kToolOutputKept + 10, 'x'));
  EXPECT_EQ(tail.Text(), std::string(kToolOutputKept, 'x'));
  EXPECT_EQ(ToolOutputTail().LastLines(10), "");
}

}  // namespace
}  // namespace tavrix
