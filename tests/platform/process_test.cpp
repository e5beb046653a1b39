#include "platform/Process.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "gtest/gtest.h"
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
  WaitProcessEnded(*pid);
  return ReapProcess(*pid);
}

struct ExitCase {
  const char* script;
  int code;
};

class ExitCodes : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitCodes, AreMappedAsTheStepsExpect) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool", GetParam().script);
  EXPECT_EQ(RunToEnd({tool}), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Codes, ExitCodes,
                         ::testing::Values(ExitCase{"", 0}, ExitCase{"exit 2\n", 2},
                                           ExitCase{"exit 254\n", 254}, ExitCase{"exit 255\n", -1},
                                           ExitCase{"signal 2\n", kInterruptedExitCode},
                                           ExitCase{"signal 15\n", kInterruptedExitCode},
                                           ExitCase{"signal 1\n", kInterruptedExitCode},
                                           ExitCase{"signal 11\n", -11}, ExitCase{"signal 9\n", -9},
                                           ExitCase{"signal 6\n", -6}));

TEST(FindProgram, SearchesOwnFolderThenCurrentFolderThenPath) {
  TempDir own, cwd, path1, path2;
  const char* probeSource = TAVRIX_FIND_PROGRAM_PROBE;
  std::string probe = own / "probe";
  std::filesystem::copy_file(probeSource, probe);
  chmod(probe.c_str(), 0755);
  for (const auto* folder : {&own, &cwd, &path1, &path2}) InstallFakeTool(folder->path(), "tool");
  PathGuard path(path1.path() + ":" + path2.path());

  auto where = [&]() {
    LaunchOptions options;
    options.workingFolder = cwd.path();
    options.stdoutFile = cwd / "found.txt";
    EXPECT_EQ(RunToEnd({probe, "tool"}, options), 0);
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
  EXPECT_EQ(where(), "none\n");
}

TEST(FindProgram, TriesTheNameThenWithoutExeInAnyCase) {
  TempDir dir, empty;
  test::CurrentDirGuard cwd(dir.path());
  PathGuard path(empty.path());
  InstallFakeTool(dir.path(), "lame");
  EXPECT_EQ(FindProgram("lame.exe"), dir / "lame");
  EXPECT_EQ(FindProgram("lame.EXE"), dir / "lame");
  EXPECT_EQ(FindProgram("lame"), dir / "lame");
  EXPECT_FALSE(FindProgram("lame.ex").has_value());
  InstallFakeTool(dir.path(), "lame.exe");
  EXPECT_EQ(FindProgram("lame.exe"), dir / "lame.exe");
  EXPECT_EQ(FindProgram(dir / "lame"), dir / "lame");
  EXPECT_FALSE(FindProgram(dir / "missing").has_value());
}

TEST(FindProgram, TakesOnlyExecutableRegularFiles) {
  TempDir dir, empty;
  test::CurrentDirGuard cwd(dir.path());
  PathGuard path(empty.path());
  WriteFile(dir / "flac", "not executable");
  ASSERT_EQ(mkdir((dir / "faad").c_str(), 0755), 0);
  EXPECT_FALSE(FindProgram("flac").has_value());
  EXPECT_FALSE(FindProgram("faad").has_value());
  EXPECT_FALSE(FindProgram("").has_value());
}

TEST(StartProcess, FailsForAProgramThatCannotStart) {
  TempDir dir;
  WriteFile(dir / "broken", std::string(64, '\x7f'));  // executable bit, but no program
  chmod((dir / "broken").c_str(), 0755);
  EXPECT_FALSE(StartProcess({dir / "broken"}, {}).has_value());
  EXPECT_FALSE(StartProcess({dir / "missing"}, {}).has_value());
  EXPECT_FALSE(StartProcess({}, {}).has_value());
}

TEST(StartProcess, FailsWhenTheWorkingFolderIsMissing) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool");
  LaunchOptions options;
  options.workingFolder = dir / "missing";
  EXPECT_FALSE(StartProcess({tool}, options).has_value());
  EXPECT_TRUE(ReadFakeRuns(dir.path()).empty());
}

TEST(StartProcess, PassesArgumentsAndWorkingFolder) {
  TempDir dir, work;
  std::string tool = InstallFakeTool(dir.path(), "tool");
  LaunchOptions options;
  options.workingFolder = work.path();
  const std::vector<std::string> args = {tool, "a b", "", "\"q\"", "back\\"};
  EXPECT_EQ(RunToEnd(args, options), 0);
  auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].workingFolder, work.path());
  EXPECT_EQ(runs[0].args, std::vector<std::string>(args.begin() + 1, args.end()));
}

TEST(StartProcess, FindsARelativeProgramFromTheOwnFolderNotTheWorkingFolder) {
  TempDir dir, work;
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
    test::StdCapture out(1), err(2);
    EXPECT_EQ(RunToEnd({tool}, options), 0);
    std::string errText = err.Release();
    std::string outText = out.Release();
    EXPECT_EQ(outText, "");
    EXPECT_EQ(errText, mode == ShowMode::Shown ? "to out\nto err\n" : "");
  }
}

TEST(StartProcess, StandardInputIsEmptyUnlessRedirected) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool", "copy /dev/stdin $CWD/in.txt\n");
  LaunchOptions options;
  options.workingFolder = dir.path();
  options.show = ShowMode::Hidden;
  EXPECT_EQ(RunToEnd({tool}, options), 0);
  EXPECT_EQ(ReadFile(dir / "in.txt"), "");
}

TEST(StartProcess, RedirectedOutputReplacesTheFileAndKeepsOwnStandardError) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool", "stdout line one\nstderr complaint\n");
  WriteFile(dir / "tags.txt", "a much longer old content that must disappear");
  LaunchOptions options;
  options.show = ShowMode::Hidden;
  options.stdoutFile = dir / "tags.txt";
  test::StdCapture err(2);
  EXPECT_EQ(RunToEnd({tool}, options), 0);
  EXPECT_EQ(err.Release(), "complaint\n");
  EXPECT_EQ(ReadFile(dir / "tags.txt"), "line one\n");
}

TEST(StartProcess, RedirectedOutputDoesNotFollowAPlantedLink) {
  TempDir dir, elsewhere;
  WriteFile(elsewhere / "victim", "must stay");
  ASSERT_EQ(symlink((elsewhere / "victim").c_str(), (dir / "tagbuf.txt").c_str()), 0);
  std::string tool = InstallFakeTool(dir.path(), "tool", "stdout tag text\n");
  LaunchOptions options;
  options.stdoutFile = dir / "tagbuf.txt";
  EXPECT_EQ(RunToEnd({tool}, options), 0);
  EXPECT_EQ(ReadFile(elsewhere / "victim"), "must stay");
  EXPECT_EQ(ReadFile(dir / "tagbuf.txt"), "tag text\n");
}

TEST(StartProcess, HandsOnNoOpenDescriptor) {
  TempDir dir;
  WriteFile(dir / "secret", "inherited?");
  int fd = open((dir / "secret").c_str(), O_RDONLY);  // deliberately without close-on-exec
  ASSERT_GE(fd, 3);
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
  if (at == std::string::npos) return ~0ULL;
  return std::stoull(status.substr(at + field.size()), nullptr, 16);
}

TEST(StartProcess, ChildStartsWithDefaultSignalsAndAnEmptyMask) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool", "copy /proc/self/status $CWD/status\n");
  auto* previousPipe = ::signal(SIGPIPE, SIG_IGN);
  auto* previousUsr2 = ::signal(SIGUSR2, [](int) {});
  sigset_t blocked, saved;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigaddset(&blocked, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &blocked, &saved);

  LaunchOptions options;
  options.workingFolder = dir.path();
  const std::optional<int> code = RunToEnd({tool}, options);

  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  ::signal(SIGUSR2, previousUsr2);
  ::signal(SIGPIPE, previousPipe);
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
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  EXPECT_EQ(sigismember(&after, SIGUSR1), 1);
  EXPECT_EQ(sigismember(&after, SIGUSR2), 0);
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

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
  int high = niceAt(-10);
  EXPECT_TRUE(high == -10 || high == OwnNiceness()) << high;  // kept where the system refuses
}

TEST(Priority, ChangesARunningProcessAtOnce) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool", "waitfile $CWD/go\nnicefile $CWD/nice\n");
  LaunchOptions options;
  options.workingFolder = dir.path();
  std::optional<pid_t> pid = StartProcess({tool}, options);
  ASSERT_TRUE(pid.has_value());
  SetProcessNiceness(*pid, 19);
  WriteFile(dir / "go", "");
  WaitProcessEnded(*pid);
  EXPECT_EQ(ReapProcess(*pid), 0);
  EXPECT_EQ(std::stoi(ReadFile(dir / "nice")), 19);
}

TEST(Process, WaitLeavesTheProcessUnreapedAndKillEndsIt) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "tool", "waitfile $CWD/never\n");
  std::optional<pid_t> pid = StartProcess({tool}, {});
  ASSERT_TRUE(pid.has_value());
  KillProcess(*pid);
  WaitProcessEnded(*pid);
  EXPECT_TRUE(Exists("/proc/" + std::to_string(*pid)));  // still ours: a zombie until reaped
  EXPECT_EQ(ReapProcess(*pid), -9);
}

}  // namespace
}  // namespace tavrix
