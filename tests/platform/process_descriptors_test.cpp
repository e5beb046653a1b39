// The caller's own descriptors as a started program's standard input, output and error, and a
// program that ends with the process that started it (what a tool adapter's substitute relies on).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/Process.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

int RunToEnd(const std::vector<std::string>& args, const LaunchOptions& options) {
  const std::optional<pid_t> pid = StartProgram(args[0], args, options);
  if (!pid) return -1000;
  WaitProcessEnded(*pid);
  return ReapProcess(*pid);
}

TEST(StartProgramDescriptors, TakeTheirPlaceOverTheShowMode) {
  test::TempDir dir;
  const int in = open((dir / "in").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  const int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(in, 0);
  ASSERT_EQ(write(in, "from input\n", 11), 11);
  lseek(in, 0, SEEK_SET);
  LaunchOptions options;
  options.show = ShowMode::Hidden;  // would send both to /dev/null
  options.stdinFd = in;
  options.stdoutFd = out;
  options.stderrFd = err;
  EXPECT_EQ(RunToEnd({"/bin/sh", "-c", "cat; echo to error >&2"}, options), 0);
  close(in);
  close(out);
  close(err);
  EXPECT_EQ(test::ReadFile(dir / "out"), "from input\n");
  EXPECT_EQ(test::ReadFile(dir / "err"), "to error\n");
}

TEST(StartProgramDescriptors, AProgramDiesWithTheProcessThatStartedIt) {
  test::TempDir dir;
  // A child of the test starts `sleep` and is then killed: sleep goes too.
  const pid_t parent = fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    LaunchOptions options;
    options.show = ShowMode::Hidden;
    const std::optional<pid_t> pid = StartProgram("/bin/sleep", {"sleep", "30"}, options);
    if (pid) test::WriteFile(dir / "pid", std::to_string(*pid));
    pause();
    _exit(0);
  }
  for (int i = 0; i < 500 && !test::Exists(dir / "pid"); ++i) usleep(10'000);
  ASSERT_TRUE(test::Exists(dir / "pid"));
  const pid_t sleeper = std::stoi(test::ReadFile(dir / "pid"));
  kill(parent, SIGKILL);
  waitpid(parent, nullptr, 0);
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    gone = kill(sleeper, 0) != 0 ||
           test::ReadFile("/proc/" + std::to_string(sleeper) + "/stat").find(") Z") != std::string::npos;
    if (!gone) usleep(10'000);
  }
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace tavrix
