// wavegain runs in the WAV's own folder; its "wavegain.tmp" there is removed after it.
#include <gtest/gtest.h>

#include "engine/ResultCodes.h"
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

TEST_F(ReplayGainTest, RunsInTheWavsFolderAndRemovesItsTemporaryFile) {
  Install("wavegain.exe", "touchcwd wavegain.tmp\n");

  EXPECT_EQ(ApplyReplayGain(job_, ctx_), kOk);

  const auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].workingFolder, dir_ / "out dir");
  EXPECT_FALSE(Exists(dir_ / "out dir/wavegain.tmp"));
  EXPECT_TRUE(Exists(dir_ / "wavegain.tmp"));
  EXPECT_TRUE(Exists(job_.sourcePath));
}

TEST_F(ReplayGainTest, ExitCodeIsTheResultAndTheTemporaryFileGoesAllTheSame) {
  Install("wavegain.exe", "touchcwd wavegain.tmp\nexit 3\n");
  EXPECT_EQ(ApplyReplayGain(job_, ctx_), 3);
  EXPECT_FALSE(Exists(dir_ / "out dir/wavegain.tmp"));
}

TEST_F(ReplayGainTest, WavegainThatCannotStart) {
  EXPECT_EQ(ApplyReplayGain(job_, ctx_), kReplayGainNotStarted);
  EXPECT_TRUE(Runs().empty());
}

}  // namespace
}  // namespace tavrix
