// The program's private names: one prefix with the run's process id, made exclusively without
// following links, never taking a name in use; a dead run's leftovers removed, a live run's kept.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/Paths.h"
#include "platform/PrivateNames.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(PrivateNamesTest, NamesCarryThePrefixAndTheRunAndAreNeverReused) {
  TempDir dir;
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::optional<std::string> path = CreatePrivateFile(dir.path(), ".wav");
    ASSERT_TRUE(path);
    const std::string name = FileNamePart(*path);
    EXPECT_TRUE(name.starts_with(".tavrix-" + std::to_string(getpid()) + "-")) << name;
    EXPECT_TRUE(name.ends_with(".wav")) << name;
    // PrivateNameRun reads the process id back out of the name, which is how a later run can tell
    // whose file it is.
    EXPECT_EQ(PrivateNameRun(name), getpid());
    // insert reports false for a name seen before. The files are not removed in between, so each
    // new name must also avoid those on disk.
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(ReadFile(*path), "");
  }
}

TEST(PrivateNamesTest, OneStemForSeveralSuffixesEachMadeExclusively) {
  TempDir dir;
  // The result is the common path without a suffix; the caller adds each suffix to reach the
  // files.
  const std::optional<std::string> stem = CreatePrivateFiles(dir.path(), {".ogg", ".wav"});
  ASSERT_TRUE(stem);
  EXPECT_TRUE(test::Exists(*stem + ".ogg"));
  EXPECT_TRUE(test::Exists(*stem + ".wav"));
  EXPECT_EQ(test::ListFolder(dir.path()).size(), 2u);
  // A folder that cannot take them: nothing is made, and the reason is kept.
  EXPECT_FALSE(CreatePrivateFiles(dir / "missing", {".wav"}));
  // errno must still hold the reason of the failed creation, so cleaning up before the return must
  // not overwrite it.
  EXPECT_EQ(errno, ENOENT);
}

TEST(PrivateNamesTest, OnlyNamesOfThePrefixWithARunAreTheProgramsOwn) {
  // The run is the number between the prefix and the next dash. ".tavrix-12" has no dash after the
  // number and ".tavrix-x1-a.wav" does not start with a digit, so neither has a run. IsPrivateName
  // asks for the prefix alone.
  EXPECT_EQ(PrivateNameRun(".tavrix-123-0a1b.wav"), 123);
  EXPECT_EQ(PrivateNameRun(".tavrix-77-wavegain-AbCdEf"), 77);
  for (const char* name : {"song.tmp.wav", ".tavrix-.wav", ".tavrix-x1-a.wav", ".tavrix-12", "tavrix-12-a"})
    EXPECT_FALSE(PrivateNameRun(name)) << name;
  EXPECT_TRUE(IsPrivateName(".tavrix-anything"));
  EXPECT_FALSE(IsPrivateName("a.tavrix-1-2"));
}

TEST(PrivateNamesTest, LeftoversOfADeadRunGoAndALiveRunsStay) {
  TempDir dir;
  const pid_t dead = fork();
  // _exit ends the child without running exit handlers or flushing output buffers copied from the
  // test process.
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  // Until it is waited for, an ended child remains as a zombie and its process id still counts as
  // in use.
  waitpid(dead, nullptr, 0);
  const std::string deadPrefix = ".tavrix-" + std::to_string(dead) + "-";
  // The parent of the test process stands in for another live run: its id is in use and is not
  // this process's own.
  const std::string livePrefix = ".tavrix-" + std::to_string(getppid()) + "-";
  WriteFile(dir / (deadPrefix + "1.mp3"), "cut result");
  // A leftover can be a folder with files in it, so removing it has to include its content.
  std::filesystem::create_directories(dir / (deadPrefix + "wavegain-AbCdEf"));
  WriteFile(dir / (deadPrefix + "wavegain-AbCdEf/wavegain.tmp"), "x");
  WriteFile(dir / (livePrefix + "2.mp3"), "another run's");
  const std::optional<std::string> own = CreatePrivateFile(dir.path(), ".flac");
  ASSERT_TRUE(own);
  WriteFile(dir / "song.tmp.wav", "the user's");

  RemoveDeadRunLeftovers(dir.path());

  std::set<std::string> left;
  for (const std::string& name : test::ListFolder(dir.path())) left.insert(name);
  // Three names stay for three reasons: one belongs to a live run, one to this run, and one lacks
  // the prefix.
  EXPECT_EQ(left, (std::set<std::string>{livePrefix + "2.mp3", FileNamePart(*own), "song.tmp.wav"}));
}

}  // namespace
}  // namespace tavrix
