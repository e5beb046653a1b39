// The window program started where there is no display: our own words and status 1, not Qt's
// abort.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

TEST(NoDisplayTest, TheWindowProgramSaysThereIsNoDisplayAndHowToConvertHeadless) {
  test::TempDir dir;
  const std::string errFile = dir / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string program = TAVRIX_WINDOW;
  std::vector<char*> argv{program.data(), nullptr};
  std::string home = "HOME=" + dir.path();
  std::vector<char*> envp{home.data(), nullptr};  // no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = test::ReadFile(errFile);
  EXPECT_NE(err.find("there is no display"), std::string::npos) << err;
  EXPECT_NE(err.find("./run PATH..."), std::string::npos) << err;
}

}  // namespace
}  // namespace tavrix
