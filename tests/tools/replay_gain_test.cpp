// wavegain runs in a private folder inside the WAV's own folder; its "wavegain.tmp" goes with that
// folder, and a user's "wavegain.tmp" beside the WAV is never touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ResultCodes.h"
#include "platform/Paths.h"
#include "tests/tools/ToolStepFixture.h"
#include "tools/ReplayGain.h"

namespace tavrix {
namespace {

using test::Exists;

class ReplayGainTest : public test::ToolStepTest {
 protected:
  ReplayGainTest() {
    Folder("out dir");
    test::WriteFile(dir_ / "out dir/Song 1.tmp.wav", "RIFF");
    test::WriteFile(dir_ / "out dir/wavegain.tmp", "stale");
    test::WriteFile(dir_ / "wavegain.tmp", "not the WAV's folder");
    job_.sourcePath = dir_ / "out dir/Song 1.tmp.wav";
    job_.replayGainMode = 1;
  }
  JobRecord job_;
};

TEST_F(ReplayGainTest, ExitCodeIsTheResultAndTheTemporaryFileGoesAllTheSame) {
  Install("wavegain.exe", "touchcwd wavegain.tmp\nexit 3\n");
  EXPECT_EQ(ApplyReplayGain(job_, ctx_), 3);
  EXPECT_EQ(test::MaskPrivateNames(Runs().at(0).workingFolder), dir_ / "out dir/<P>");
  EXPECT_EQ(test::ListFolder(dir_ / "out dir"), (std::vector<std::string>{"Song 1.tmp.wav", "wavegain.tmp"}));
  EXPECT_EQ(test::ReadFile(dir_ / "out dir/wavegain.tmp"), "stale");
}

TEST_F(ReplayGainTest, WavegainThatCannotStart) {
  EXPECT_EQ(ApplyReplayGain(job_, ctx_), kReplayGainNotStarted);
  EXPECT_TRUE(Runs().empty());
}

// wavegain gets a folder of its own inside the WAV's folder (the same file system), so it never
// meets another "wavegain.tmp" (a user's, another worker's); the folder goes afterwards.
TEST_F(ReplayGainTest, RunsInAPrivateFolderBesideTheWav) {
  for (int round = 0; round < 2; ++round) {  // the second run meets nothing the first left
    Install("wavegain.exe", "touchcwd wavegain.tmp\nappend $CWD/left by the tool x\n");

    EXPECT_EQ(ApplyReplayGain(job_, ctx_), kOk);

    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    const std::string folder = runs[0].workingFolder;
    EXPECT_EQ(FolderPart(folder), dir_ / "out dir/");
    EXPECT_EQ(test::MaskPrivateNames(FileNamePart(folder)), "<P>") << folder;
    EXPECT_FALSE(Exists(folder));
    EXPECT_EQ(test::ListFolder(dir_ / "out dir"),
              (std::vector<std::string>{"Song 1.tmp.wav", "wavegain.tmp"}));
    EXPECT_EQ(test::ReadFile(dir_ / "out dir/wavegain.tmp"), "stale");  // not the job's: left alone
    EXPECT_TRUE(Exists(dir_ / "wavegain.tmp"));
    EXPECT_EQ(test::ReadFile(job_.sourcePath), "RIFF");
    std::filesystem::remove(dir_ / "fake_tool.log");
  }
}

TEST_F(ReplayGainTest, APrivateFolderThatCannotBeMadeIsNotStarted) {
  Install("wavegain.exe", "touchcwd wavegain.tmp\n");
  job_.sourcePath = dir_ / "missing dir/Song 1.tmp.wav";
  EXPECT_EQ(ApplyReplayGain(job_, ctx_), kReplayGainNotStarted);
  EXPECT_TRUE(Runs().empty());
}

}  // namespace
}  // namespace tavrix
