// A drop claims every job's result path in drop order; a job is handed over before the drop is
// claimed whole only when no later source can be its result.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ResultCodes.h"
#include "engine/ResultPathClaims.h"
#include "tests/app/MainWindowFixture.h"

namespace tavrix {
namespace {

class DropClaimsTest : public test::MainWindowFixture {
 protected:
  ResultPathClaims claims;
};

TEST_F(DropClaimsTest, TheWholeDropIsClaimedInOrder) {
  Start("Type=3\nUseSrcPath=1\n");  // FLAC beside the sources
  window->UseResultClaims(claims);
  const std::string mp3 = File("a.mp3");
  const std::string wav = File("a.wav");
  const std::string txt = File("a.txt");
  ASSERT_TRUE(window->OnDropFiles({mp3, wav, txt}));

  ASSERT_EQ(posted.size(), 1u);
  EXPECT_TRUE(claims.IsPendingSource(wav, posted[0]->claimId));
  EXPECT_TRUE(claims.IsPendingSource(txt, posted[0]->claimId));
  EXPECT_EQ(claims.CheckBeforeRun(posted[0]->claimId), kOk);
  Finish(0);
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(claims.CheckBeforeRun(posted[1]->claimId), kResultNameTaken);  // a.flac is the MP3's
  Finish(0);
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_EQ(claims.CheckBeforeRun(posted[2]->claimId), kOk);  // no route: no result to claim
}

TEST_F(DropClaimsTest, AJobStartsBeforeTheDropIsClaimedWholeOnlyWhenItsResultNamesNoFile) {
  const struct {
    const char* name;
    bool resultExists;
    bool startsEarly;
  } kCases[] = {{"a new result", false, true}, {"an existing result", true, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    posted.clear();
    finished = 0;
    ResultPathClaims run;
    Start("Type=3\nUseSrcPath=1\n");
    window->UseResultClaims(run);
    const std::string first = File("a.mp3");
    const std::string later = File("b.wav");
    std::filesystem::remove(dir / "a.flac");
    if (c.resultExists) File("a.flac");
    bool laterClaimedAtPost = false;
    onPost = [&](const JobRecord& job) {
      if (job.sourcePath == first) laterClaimedAtPost = run.IsPendingSource(later, job.claimId);
    };
    ASSERT_TRUE(window->OnDropFiles({first, later}));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->sourcePath, first);
    EXPECT_EQ(laterClaimedAtPost, !c.startsEarly);
    onPost = nullptr;
  }
}

TEST_F(DropClaimsTest, WithoutClaimsJobsCarryNone) {
  Start("Type=3\n");
  ASSERT_TRUE(window->OnDropFiles({File("a.wav")}));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0]->claimId, 0u);
}

}  // namespace
}  // namespace tavrix
