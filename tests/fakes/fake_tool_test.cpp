// The fake tool itself: what it logs and what its script commands do, run directly (no launcher).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace tavrix::test {
namespace {

struct Outcome {
  // Stays -1 when the spawn fails. On Linux that value counts neither as an exit nor as an end by
  // signal, so the ASSERT on the status stops the test before a code is read from it.
  int status = -1;
};

// Runs `program` with `args` in `cwd`, standard output to `stdoutPath`.
Outcome RunDirect(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                  const std::string& stdoutPath) {
  std::vector<char*> argv;
  // posix_spawn takes pointers to writable characters, so the program path and the arguments are
  // copied. Both copies have to stay unchanged until the spawn, since argv points into them.
  std::string arg0 = program;
  argv.push_back(arg0.data());
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The child inherits the current folder, so the guard has to be in place before posix_spawn is
  // called.
  CurrentDirGuard guard(cwd);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Outcome out;
  // posix_spawn returns the error number itself, 0 for success. The wait has no time limit: a
  // script that does not end would hang the test.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    waitpid(pid, &out.status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  return out;
}

TEST(FakeTool, LogsNameFolderAndExactArguments) {
  TempDir dir;
  TempDir work;
  std::string tool = InstallFakeTool(dir.path(), "lame.exe");
  // A backslash followed by t has to stay distinct from a real tab: the tool logs the tab as \t
  // and the two characters as \\t. The empty argument leaves two tabs side by side in the record.
  const std::vector<std::string> args = {"plain",     "with blank",    "",
                                         "tab\there", "new\nline",     "back\\slash\\",
                                         "quote\"d",  "\\t literally", "ends\\"};
  Outcome out = RunDirect(tool, args, work.path(), work / "out");
  ASSERT_TRUE(WIFEXITED(out.status));
  EXPECT_EQ(WEXITSTATUS(out.status), 0);
  RunDirect(tool, {}, work.path(), work / "out");

  auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].name, "lame.exe");
  EXPECT_EQ(runs[0].workingFolder, work.path());
  EXPECT_EQ(runs[0].args, args);
  EXPECT_TRUE(runs[1].args.empty());
}

TEST(FakeTool, CarriesOutItsScript) {
  TempDir dir;
  WriteFile(dir / "src", "content");
  // Operands are split at blanks before substitution, so an argument with blanks stays one
  // operand. append writes the unsplit tail, which keeps both blanks between a and b.
  std::string tool = InstallFakeTool(dir.path(), "flac",
                                     "# comment\n"
                                     "\n"
                                     "write $1 17\n"
                                     "copy $CWD/src $2\n"
                                     "append $CWD/text a  b $$ $LAST\n"
                                     "touchcwd made\n"
                                     "delete $CWD/src\n"
                                     "stdout said $1\n"
                                     "stdouthex 41 42 00\n"
                                     "exit 7\n"
                                     "write $CWD/never 1\n");
  Outcome out = RunDirect(tool, {dir / "big", dir / "copied", "last arg"}, dir.path(), dir / "out");
  ASSERT_TRUE(WIFEXITED(out.status));
  EXPECT_EQ(WEXITSTATUS(out.status), 7);
  EXPECT_EQ(ReadFile(dir / "big").size(), 17u);
  EXPECT_EQ(ReadFile(dir / "copied"), "content");
  EXPECT_EQ(ReadFile(dir / "text"), "a  b $ last arg\n");
  EXPECT_TRUE(Exists(dir / "made"));
  EXPECT_FALSE(Exists(dir / "src"));
  EXPECT_FALSE(Exists(dir / "never"));
  // The hex digits become A, B and a zero byte, with no newline added. The explicit length 3 is
  // needed because a string built from the bare literal would end at the zero byte.
  EXPECT_EQ(ReadFile(dir / "out"), "said " + (dir / "big") + "\n" + std::string("AB\0", 3));
}

TEST(FakeTool, EndsBySignal) {
  TempDir dir;
  std::string tool = InstallFakeTool(dir.path(), "t", "signal 11\n");
  Outcome out = RunDirect(tool, {}, dir.path(), dir / "out");
  ASSERT_TRUE(WIFSIGNALED(out.status));
  EXPECT_EQ(WTERMSIG(out.status), 11);
}

TEST(FakeTool, ReportsFailingCommand) {
  // Exit code 98 rather than 0 shows that the run stopped at the first line. For "10ms" the number
  // parse uses 2 of the 4 characters, which is refused as well.
  for (const char* script : {"copy $CWD/missing $CWD/x\nexit 0\n", "write $CWD/x big\nexit 0\n",
                             "sleep 10ms\nexit 0\n", "exit two\n"}) {
    TempDir dir;
    std::string tool = InstallFakeTool(dir.path(), "t", script);
    Outcome out = RunDirect(tool, {}, dir.path(), dir / "out");
    ASSERT_TRUE(WIFEXITED(out.status)) << script;
    EXPECT_EQ(WEXITSTATUS(out.status), 98) << script;
  }
}

}  // namespace
}  // namespace tavrix::test
