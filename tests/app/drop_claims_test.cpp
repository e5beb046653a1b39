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

// IfExists=1: a file whose result is there already (a regular file of at least one byte) gets its
// two log lines at once, reaches no worker and is not counted as pending; the others go on.
TEST_F(DropClaimsTest, AFileWhoseResultIsThereIsSkippedWithoutReachingTheWorker) {
  Start("Type=3\nUseSrcPath=1\nIfExists=1\n");
  window->UseResultClaims(claims);
  const std::string done = File("done.wav");
  test::WriteFile(dir / "done.flac", "made before");
  const std::string empty = File("empty.wav");
  test::WriteFile(dir / "empty.flac", "");
  const std::string fresh = File("fresh.wav");
  const std::string notes = File("notes.txt");
  test::WriteFile(dir / "notes.flac", "not a result of a text file");
  ASSERT_TRUE(window->OnDropFiles({done, empty, fresh, notes}));

  EXPECT_EQ(Log(), (std::vector<std::string>{"done.wav", "done.wav [Пропущен: результат уже есть]",
                                             "empty.wav", "fresh.wav", "notes.txt"}));
  EXPECT_EQ(window->pendingJobCount(), 3);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0]->sourcePath, empty);
  EXPECT_EQ(test::ReadFile(dir / "done.flac"), "made before");
}

// One file, one job: the same file dropped twice, or with its folder, or through a link, is queued
// once; two names of one file (hard links) are two files.
TEST_F(DropClaimsTest, AFileReachedTwiceInOneDropIsQueuedOnce) {
  Start("Type=3\nUseSrcPath=1\n");
  window->UseResultClaims(claims);
  const std::string a = File("a.wav");
  std::filesystem::create_directory_symlink(dir.path(), dir / "link");
  ASSERT_TRUE(window->OnDropFiles({a, dir.path(), a, dir / "link/a.wav", dir / "link"}));
  EXPECT_EQ(Log(), std::vector<std::string>{"a.wav"});
  EXPECT_EQ(window->pendingJobCount(), 1);

  // The next drop is a drop of its own.
  std::filesystem::create_hard_link(a, dir / "b.wav");
  ASSERT_TRUE(window->OnDropFiles({a, dir / "b.wav"}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"a.wav", "a.wav", "b.wav"}));
}

// The scan resolves a folder once for all its files; a name that is a link is resolved itself.
TEST_F(DropClaimsTest, AScannedLinkToAFileOfTheDropIsThatFile) {
  Start("Type=3\nUseSrcPath=1\n");
  window->UseResultClaims(claims);
  std::filesystem::create_directories(dir / "music");
  const std::string a = File("music/a.wav");
  std::filesystem::create_symlink(a, dir / "music/b.wav");
  std::filesystem::create_symlink(dir / "music", dir / "linked");
  ASSERT_TRUE(window->OnDropFiles({dir / "music", dir / "linked"}));
  EXPECT_EQ(Log(), std::vector<std::string>{"a.wav"});
  EXPECT_EQ(window->pendingJobCount(), 1);
}

}  // namespace
}  // namespace tavrix
