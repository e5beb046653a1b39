// Result-path claims: one result file per run, never onto a source still waiting, decided in
// queue order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "engine/ResultCodes.h"
#include "engine/ResultPathClaims.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::TempDir;
using test::WriteFile;

class ResultPathClaimsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "x");
    std::filesystem::create_directories(dir / "y");
    std::filesystem::create_directories(dir / "out");
    // These files exist on disk before any claim, since some tests use one job's source as another
    // job's result.
    for (const char* name : {"a.wav", "a.flac", "x/a.flac", "y/a.flac", "tone.mp3", "tone.flac"})
      WriteFile(dir / name, "audio");
  }
  TempDir dir;
  ResultPathClaims claims;
};

TEST_F(ResultPathClaimsTest, TheFirstJobQueuedKeepsAResultPathAndLaterOnesFail) {
  struct Case {
    const char* name;
    const char* firstResult;
    const char* secondResult;
  };
  // Each pair names one file in two spellings, so comparing the strings would miss all but the
  // first. The second, for instance, reduces from out/./x/..//a.mp3 to out/a.mp3.
  const Case cases[] = {
      {"same string", "out/a.mp3", "out/a.mp3"},
      {"dot and double separators", "out/a.mp3", "out/./x/..//a.mp3"},
      {"through a linked folder", "out/a.mp3", "outlink/a.mp3"},
      // A kept tree's folders are made only when their first job runs.
      {"below folders still to be made", "outlink/lib/cd/a.mp3", "out/lib/cd/a.mp3"},
  };
  std::filesystem::create_directory_symlink(dir / "out", dir / "outlink");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, because most cases use out/a.mp3 and would otherwise collide
    // with the case before.
    ResultPathClaims run;
    const auto first = run.Claim(dir / "x/a.flac", dir / c.firstResult);
    // The first job's folders may be made before the second is queued (a later drop).
    if (std::string(c.name).starts_with("below")) std::filesystem::create_directories(dir / "out/lib/cd");
    // In the "below" case the first path was claimed while lib/cd did not exist and this one after
    // it did; both must still lead to the same result.
    const auto second = run.Claim(dir / "y/a.flac", dir / c.secondResult);
    EXPECT_EQ(run.CheckBeforeRun(first), kOk);
    EXPECT_EQ(run.CheckBeforeRun(second), kResultNameTaken);
    // Still taken after the first has ended: a result path is written once per run.
    run.Release(first);
    EXPECT_EQ(run.CheckBeforeRun(second), kResultNameTaken);
  }
}

TEST_F(ResultPathClaimsTest, AnExistingFileUnderAnotherNameIsTheSameResult) {
  // A hard link gives one file two names that no path clean-up can bring together, so existing
  // files have to be compared by identity.
  ASSERT_EQ(link((dir / "a.flac").c_str(), (dir / "out/hard.flac").c_str()), 0);
  const auto first = claims.Claim(dir / "a.wav", dir / "a.flac");
  const auto second = claims.Claim(dir / "x/a.flac", dir / "out/hard.flac");
  EXPECT_EQ(claims.CheckBeforeRun(first), kOk);
  EXPECT_EQ(claims.CheckBeforeRun(second), kResultNameTaken);
}

TEST_F(ResultPathClaimsTest, AResultOntoASourceQueuedLaterFailsAndThatJobKeepsItsOwnResult) {
  const auto mp3 = claims.Claim(dir / "tone.mp3", dir / "tone.flac");
  const auto flac = claims.Claim(dir / "tone.flac", dir / "tone.flac");
  // The job passed in is left out of the question: a job may replace its own source, but not a
  // source another job still waits to read.
  EXPECT_TRUE(claims.IsPendingSource(dir / "tone.flac", mp3));
  EXPECT_FALSE(claims.IsPendingSource(dir / "tone.flac", flac));  // its own source
  EXPECT_EQ(claims.CheckBeforeRun(flac), kOk);
  // Refused whichever of the two a worker reaches first: after the FLAC's job has ended too.
  EXPECT_EQ(claims.CheckBeforeRun(mp3), kResultIsQueuedSource);
  // Ending the FLAC's job does not lift the refusal. Otherwise the MP3's result would replace the
  // one just written to tone.flac.
  claims.Release(flac);
  EXPECT_EQ(claims.CheckBeforeRun(mp3), kResultIsQueuedSource);
  claims.Release(mp3);
  // Job 0 stands for no job, so nothing is left out; the answer is false because both jobs have
  // been released.
  EXPECT_FALSE(claims.IsPendingSource(dir / "tone.flac", 0));
}

TEST_F(ResultPathClaimsTest, AResultOntoASourceQueuedEarlierFailsUntilThatJobHasEnded) {
  const auto flac = claims.Claim(dir / "tone.flac", dir / "a.wav");
  // The order is the reverse of the test above: the source was queued first, and its job is still
  // pending when the MP3's job is checked.
  const auto mp3 = claims.Claim(dir / "tone.mp3", dir / "tone.flac");
  EXPECT_EQ(claims.CheckBeforeRun(flac), kOk);
  EXPECT_EQ(claims.CheckBeforeRun(mp3), kResultIsQueuedSource);
}

TEST_F(ResultPathClaimsTest, AJobWithoutAResultClaimsNothingButItsSourceWaits) {
  // No result path is recorded for this job, but a.wav is still marked as a source to be read.
  const auto none = claims.Claim(dir / "a.wav", std::nullopt);
  const auto flac = claims.Claim(dir / "a.flac", dir / "a.wav");
  EXPECT_EQ(claims.CheckBeforeRun(none), kOk);
  EXPECT_EQ(claims.CheckBeforeRun(flac), kResultIsQueuedSource);
  EXPECT_EQ(claims.CheckBeforeRun(0), kOk);  // a job that never claimed
}

TEST_F(ResultPathClaimsTest, ARunEndsWhenNoJobIsPendingAndANewRunReplacesItsResults) {
  const auto first = claims.Claim(dir / "a.wav", dir / "out/a.mp3");
  claims.Release(first);
  // The release left no job pending, which ended the run and freed its paths. Had the first job
  // still been pending, this one would have got kResultNameTaken.
  const auto again = claims.Claim(dir / "a.wav", dir / "out/a.mp3");
  EXPECT_EQ(claims.CheckBeforeRun(again), kOk);
}

TEST_F(ResultPathClaimsTest, ClaimsFromManyThreadsGiveEachPathToExactlyOneJob) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 50;
  // Each thread fills only its own list, so the lists need no lock, and entry i of every list
  // belongs to the result named i.mp3.
  std::vector<std::vector<ResultPathClaims::JobId>> ids(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        ids[t].push_back(claims.Claim(dir / "a.wav", dir / ("out/" + std::to_string(i) + ".mp3")));
    });
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kPerThread; ++i) {
    int holders = 0;
    // Every number was claimed once by each of the four threads, so one job must hold the path and
    // the other three must find it taken.
    for (int t = 0; t < kThreads; ++t) holders += claims.CheckBeforeRun(ids[t][i]) != kResultNameTaken;
    EXPECT_EQ(holders, 1) << i;
  }
}

}  // namespace
}  // namespace tavrix
