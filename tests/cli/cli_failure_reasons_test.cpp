// What tavrix-cli says when a job fails: why a tool could not be started, the failing step's
// command line with the last of its tool's own output, and why the working folder cannot be
// taken; and that no tool outlives the program however it ends.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/CliFolderTest.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"

namespace tavrix {
namespace {

using test::CliFolderTest;

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class CliFailureTest : public CliFolderTest {};

TEST_F(CliFailureTest, AFailedStartIsNamedWithItsReason) {
  struct Case {
    const char* name;
    const char* flac;  // what stands at flac.exe: nothing, or a script
    mode_t mode;
    std::string reason;  // on standard error
  };
  const std::string tool = dir / "flac.exe";
  const Case cases[] = {
      {"Missing", nullptr, 0, "flac.exe could not be started: No such file or directory (flac.exe)"},
      {"NoExecuteBit", "#!/bin/sh\n", 0644,
       "flac.exe could not be started: Permission denied (" + tool + ")"},
      {"BadInterpreter", "#!/no/such/sh\n", 0755,
       "flac.exe could not be started: No such file or directory (interpreter /no/such/sh of " + tool + ")"},
  };
  std::filesystem::create_directories(dir / "empty");
  test::PathGuard path(dir / "empty");
  const std::string source = Source("a.wav");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(tool);
    if (c.flac) {
      test::WriteFile(tool, c.flac);
      chmod(tool.c_str(), c.mode);
    }
    const test::CliResult r = test::RunTavrixCli(dir.path(), {source});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "a.wav\na.wav [Ошибка: Не запустился flac]\n");  // the log keeps its text
    // The encoder writes a private name beside the result ("<P>" here).
    EXPECT_TRUE(Holds(test::MaskPrivateNames(r.err), "tavrix-cli:   flac.exe -f  -5 \"" +
                                                         (dir / "music/a.wav") + "\" -o \"" +
                                                         (dir / "music/<P>.flac") + "\"\n"))
        << r.err;
    EXPECT_TRUE(Holds(r.err, "tavrix-cli:   " + c.reason + "\n")) << r.err;
  }
}

// A job through venc, whose Debian oggenc is missing, will not start, or fails: the adapter's
// reason comes through under the job's command line, the log line keeps its text.
TEST_F(CliFailureTest, AnAdaptersReasonComesThroughForItsJob) {
  struct Case {
    const char* name;
    const char* oggenc;  // what stands at oggenc: nothing, a file, or (with fake) the fake's script
    bool fake;
    mode_t mode;
    std::string log;
    std::vector<std::string> said;  // lines under the result line
    std::string hint;               // the hint line; empty: none beyond the details
  };
  const std::string tools = dir / "tools";
  const std::string oggenc = tools + "/oggenc";
  const Case cases[] = {
      {"Missing",
       nullptr,
       false,
       0,
       "[Ошибка: Не запустился venc]",
       {"venc: oggenc is not installed (Debian package vorbis-tools)"},
       "venc could not be started; install the Debian package vorbis-tools"},
      {"NoExecuteBit",
       "#!/bin/sh\nexit 0\n",
       false,
       0644,
       "[Ошибка: Не запустился venc]",
       {"venc: oggenc could not be started: Permission denied (" + oggenc + ")"},
       "venc: oggenc could not be started: Permission denied (" + oggenc + ")"},
      {"BadInterpreter",
       "#!/nonexistent\n",
       false,
       0755,
       "[Ошибка: Не запустился venc]",
       {"venc: oggenc could not be started: No such file or directory (interpreter /nonexistent of " +
        oggenc + ")"},
       "venc: oggenc could not be started: No such file or directory (interpreter /nonexistent of " + oggenc +
           ")"},
      {"FailsWithItsMessage",
       "stderr oggenc: cannot read the input\nexit 1\n",
       true,
       0755,
       "[Ошибка: 2]",
       {"venc.exe: exit code 2", "oggenc: cannot read the input", "venc: oggenc could not encode "},
       ""},
  };
  test::WriteFile(dir / "tavrix.ini", "[Options]\nType=8\n");  // Ogg Vorbis through venc
  test::PathGuard path(tools);
  const std::string source = Source("a.wav");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(tools);
    std::filesystem::create_directories(tools);
    if (c.fake) {
      test::InstallFakeTool(tools, "oggenc", c.oggenc);
    } else if (c.oggenc) {
      test::WriteFile(oggenc, c.oggenc);
      chmod(oggenc.c_str(), c.mode);
    }
    const test::CliResult r = test::RunTavrixCli(dir.path(), {source});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "a.wav\na.wav " + c.log + "\n");
    for (const std::string& line : c.said) {
      EXPECT_TRUE(Holds(r.err, "tavrix-cli:   " + line)) << r.err;
    }
    if (!c.hint.empty()) {
      EXPECT_TRUE(Holds(r.err, "tavrix-cli: " + c.hint + "\n")) << r.err;
    }
    // Only a tool that is not there is a package to install.
    EXPECT_EQ(Holds(r.err, "install the Debian package"), c.hint.find("install") != std::string::npos)
        << r.err;
    EXPECT_FALSE(test::Exists(dir / "music/a.ogg"));
  }
}

TEST_F(CliFailureTest, AFailedToolsOwnLastLinesFollowItsCommandLine) {
  std::string script;
  for (int i = 1; i <= 15; ++i) script += "stderr line " + std::to_string(i) + "\n";
  Flac(script + "stdout flac: cannot open the input\nexit 3\n");
  const test::CliResult r = test::RunTavrixCli(dir.path(), {Source("a.wav")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "a.wav\na.wav [Ошибка: 3]\n");
  std::string expected = "tavrix-cli:   flac.exe -f  -5 \"" + (dir / "music/a.wav") + "\" -o \"" +
                         (dir / "music/<P>.flac") + "\"\ntavrix-cli:   flac.exe: exit code 3\n";
  for (int i = 7; i <= 15; ++i) expected += "tavrix-cli:   line " + std::to_string(i) + "\n";
  expected += "tavrix-cli:   flac: cannot open the input\n";
  EXPECT_TRUE(Holds(test::MaskPrivateNames(r.err), expected)) << r.err;
  EXPECT_FALSE(Holds(r.err, "line 6\n")) << r.err;
}

// The folder is made read-only for the run alone (a read-only bind mount in a mount namespace of
// its own, as the tests run as root; otherwise its mode bits).
TEST_F(CliFailureTest, AFolderThatCannotBeWrittenIsNamedAsSuchNotAsBusy) {
  test::TempDir outside;
  const std::string cli = TAVRIX_CLI;
  test::ChildSpec spec;
  spec.folder = dir.path();
  spec.stdoutFile = outside / "out";
  spec.stderrFile = outside / "err";
  const std::string source = Source("a.wav");
  if (geteuid() == 0) {
    spec.argv = {"unshare", "-m",  "sh", "-c", "mount --bind -o ro . . && cd \"$PWD\" && exec \"$0\" \"$@\"",
                 cli,       source};
  } else {
    chmod(dir.path().c_str(), 0555);
    spec.argv = {cli, source};
  }
  const test::ChildEnd end = test::WaitChild(test::StartChild(spec));
  chmod(dir.path().c_str(), 0755);
  const std::string err = test::ReadFile(outside / "err");
  if (geteuid() == 0 && Holds(err, "unshare:")) GTEST_SKIP() << "no mount namespace here: " << err;
  EXPECT_EQ(end.status, 2) << err;
  EXPECT_TRUE(Holds(err, "tavrix-cli: В этот каталог нельзя записывать")) << err;
  EXPECT_TRUE(Holds(err, "(./tavrix.lock)")) << err;
  EXPECT_FALSE(Holds(err, "другая обработка")) << err;
  EXPECT_EQ(test::ReadFile(outside / "out"), "");
}

// Killed alone (not its process group), the program takes its tools with it, and what they
// started with them.
TEST_F(CliFailureTest, NoToolOutlivesTheProgramKilledAlone) {
  Flac("pidfile " + (dir / "tool.pid") + "\nwatchedchild " + (dir / "child.pid") + "\nwaitfile " +
       (dir / "never") + "\n");
  test::CliProcess cli(dir.path(), {Source("a.wav")});
  const pid_t tool = test::WaitForPidFile(dir / "tool.pid");
  const pid_t child = test::WaitForPidFile(dir / "child.pid");
  ASSERT_GT(tool, 0);
  ASSERT_GT(child, 0);
  kill(cli.pid(), SIGKILL);
  cli.Wait();
  EXPECT_TRUE(test::ProcessEnds(tool));
  EXPECT_TRUE(test::ProcessEnds(child));
}

// Ctrl-C: a tool that ignores SIGTERM is killed with its whole group after the grace.
TEST_F(CliFailureTest, AToolThatIgnoresTheEndHasItsGroupKilledAfterTheGrace) {
  Flac("ignore 15\npidfile " + (dir / "tool.pid") + "\nchild " + (dir / "child.pid") + "\nwaitfile " +
       (dir / "never") + "\n");
  test::CliProcess cli(dir.path(), {Source("a.wav")});
  const pid_t tool = test::WaitForPidFile(dir / "tool.pid");
  const pid_t child = test::WaitForPidFile(dir / "child.pid");
  ASSERT_GT(tool, 0);
  ASSERT_GT(child, 0);
  kill(cli.pid(), SIGINT);
  const test::CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 130) << r.err;
  EXPECT_TRUE(test::ProcessEnds(tool));
  EXPECT_TRUE(test::ProcessEnds(child));
  EXPECT_FALSE(test::Exists(dir / "music/a.flac"));
}

// What a run passes over is named on standard error with its path or key: a sub-folder it cannot
// read (the run without the rights that let root read anything), a read-only source kept despite
// --delete-source, a setting from the file the window could not take.
TEST_F(CliFailureTest, NothingIsPassedOverInSilence) {
  struct Case {
    const char* name;
    std::string settings;
    std::vector<std::string> args;
    std::string notice;
  };
  // A flac that copies: the result decodes to the source's length, so a deletion is checked
  // through.
  Flac("copy $3 $LAST\n");
  const std::string locked = dir / "music/album/locked";
  Source("album/one.wav");
  std::filesystem::create_directories(locked);
  test::WriteFile(dir / Source("kept.wav"),
                  test::PcmWav({.rate = 8000, .channels = 1}, std::string(16000, '\0')));
  chmod((dir / "music/kept.wav").c_str(), 0444);
  const std::string cli = TAVRIX_CLI;
  const Case cases[] = {
      {"UnreadableFolder",
       "[Options]\nType=3\nRcs=1\n",
       {"setpriv", "--bounding-set=-dac_override,-dac_read_search", "--", cli, "music/album"},
       "tavrix-cli: folder not read: Permission denied (" + locked + ")\n"},
      {"ReadOnlySourceKept",
       "[Options]\nType=3\n",
       {cli, "--delete-source", "music/kept.wav"},
       "tavrix-cli:   source kept: it is read-only (" + (dir / "music/kept.wav") + ")\n"},
      {"SettingNotTaken",
       "[Options]\nType=3\nFLAC=42\n",
       {cli, "music/album/one.wav"},
       "tavrix-cli: setting FLAC=42 not taken, 8 used instead (./tavrix.ini)\n"},
  };
  chmod(locked.c_str(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFile(dir / "tavrix.ini", c.settings);
    test::ChildSpec spec;
    spec.argv = c.args;
    spec.folder = dir.path();
    spec.stdoutFile = dir / "out";
    spec.stderrFile = dir / "err";
    const test::ChildEnd end = test::WaitChild(test::StartChild(spec));
    const std::string err = test::ReadFile(dir / "err");
    EXPECT_EQ(end.status, 0) << err;
    EXPECT_TRUE(Holds(err, c.notice)) << err;
  }
  chmod(locked.c_str(), 0755);
  EXPECT_TRUE(test::Exists(dir / "music/kept.wav"));
}

}  // namespace
}  // namespace tavrix
