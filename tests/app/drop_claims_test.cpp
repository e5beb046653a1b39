// A drop claims every job's result path in drop order; a job is handed over before the drop is
// claimed whole only when no later source can be its result.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/ResultCodes.h"
#include "engine/ResultPathClaims.h"
#include "tests/app/MainWindowFixture.h"

namespace tavrix {
namespace {

class DropClaimsTest : public test::MainWindowFixture {};

TEST_F(DropClaimsTest, TheWholeDropIsClaimedInOrder) {
  Start("Type=3\nUseSrcPath=1\n");  // FLAC beside the sources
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
    Start("Type=3\nUseSrcPath=1\n", run);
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

// A long drop is taken in slices, and between two the window logs what the workers have posted:
// an early job's result comes before the drop is taken whole, always after its own name line. A
// job the drop's claims hold back still waits for the whole drop, and once the host is ending the
// run (Ctrl-C) the drop takes no result and starts no job more.
TEST_F(DropClaimsTest, ResultsOfEarlyJobsAreLoggedWhileALongDropIsTaken) {
  const struct {
    const char* name;
    bool secondResultExists;  // the second file's result name is taken: it may not start early
    bool runEnding;
  } kCases[] = {
      {"early jobs", false, false},
      {"the second held back", true, false},
      {"the run ending", false, true},
  };
  constexpr int kFiles = 2 * kDropSliceFiles + 1;
  int round = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    posted.clear();
    finished = 0;
    ResultPathClaims run;
    Start("Type=3\nUseSrcPath=1\n", run);  // FLAC beside the sources
    bool ending = c.runEnding;
    window->SetRunEnding([&ending] { return ending; });
    const std::string folder = "drop" + std::to_string(round++);
    std::filesystem::create_directory(dir / folder);
    std::vector<std::string> files;
    for (int i = 0; i < kFiles; ++i) files.push_back(File(folder + "/" + std::to_string(1000 + i) + ".wav"));
    if (c.secondResultExists) test::WriteFile(dir / (folder + "/1001.flac"), "an earlier result");
    // A worker done at once: each job's result is posted as the job is handed over.
    std::vector<std::size_t> linesAtPost;
    onPost = [&](const JobRecord& job) {
      linesAtPost.push_back(Log().size());
      auto block = std::make_unique<ResultBlock>();
      block->name = FileNamePart(job.sourcePath);
      port.PostResult(std::move(block));
    };
    const std::size_t shownBefore = progress.states.size();
    ASSERT_TRUE(window->OnDropFiles(files));

    const std::vector<std::string> taken = Log();
    const auto lastName = std::find(taken.begin(), taken.end(), FileNamePart(files.back()));
    ASSERT_NE(lastName, taken.end());
    const auto firstResult =
        std::find_if(taken.begin(), taken.end(), [](const std::string& line) { return line.ends_with("]"); });
    if (c.runEnding) {
      EXPECT_EQ(firstResult, taken.end());
      EXPECT_EQ(posted.size(), 1u);
    } else {
      EXPECT_LT(firstResult, lastName);
    }
    if (c.secondResultExists) {
      ASSERT_EQ(posted.size(), 2u);
      EXPECT_EQ(posted[1]->sourcePath, files[1]);
      EXPECT_EQ(linesAtPost[1], taken.size());  // handed over once the drop was taken whole
    }
    // The progress line shows the drop once, whole.
    ASSERT_EQ(progress.states.size(), shownBefore + 1);
    EXPECT_EQ(progress.states.back().total, kFiles);

    ending = false;
    while (window->pendingJobCount() > 0) ASSERT_GT(window->DrainWindowMessages(), 0);
    const std::vector<std::string> all = Log();
    ASSERT_EQ(all.size(), 2u * kFiles);
    for (const std::string& file : files) {
      const std::string name = FileNamePart(file);
      const auto nameLine = std::find(all.begin(), all.end(), name);
      EXPECT_EQ(std::count(all.begin(), all.end(), name + " [Ok]"), 1) << name;
      EXPECT_LT(nameLine, std::find(all.begin(), all.end(), name + " [Ok]")) << name;
    }
    EXPECT_EQ(progress.states.back().done, kFiles);
    EXPECT_EQ(progress.states.back().total, kFiles);
    onPost = nullptr;
  }
}

// The window always claims: a job reaches the worker with its claim, its source pending.
TEST_F(DropClaimsTest, EveryJobCarriesItsClaim) {
  Start("Type=3\n");
  const std::string a = File("a.wav");
  ASSERT_TRUE(window->OnDropFiles({a}));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_NE(posted[0]->claimId, 0u);
  EXPECT_TRUE(claims.IsPendingSource(a, 0));
  EXPECT_EQ(claims.CheckBeforeRun(posted[0]->claimId), kOk);
}

// IfExists=1: a file whose result is there already (a regular file of at least one byte) gets its
// two log lines at once, reaches no worker and is not counted as pending; the others go on.
TEST_F(DropClaimsTest, AFileWhoseResultIsThereIsSkippedWithoutReachingTheWorker) {
  Start("Type=3\nUseSrcPath=1\nIfExists=1\n");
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
