// The path rules of a new job, the queue's hand-off and the log lines.
#include <gtest/gtest.h>

#include "app/JobPaths.h"
#include "app/JobQueue.h"
#include "app/PostedWindowPort.h"
#include "app/ResultLog.h"
#include "framework/MainDialogTemplate.h"

namespace tavrix {
namespace {

// Follows a job from its path to its log line without a main window. MakeJobPaths splits the
// source path and builds the target base, JobQueue passes records to a callback and holds back the
// next one until ResultLogged is called, and the ResultLog functions turn a result block into a
// line of the log list. PostedWindowPort is the ordered inbox between worker and window, and it
// takes messages only while a window exists.
struct PathCase {
  const char* source;
  bool useSourceFolder;
  const char* outputFolder;
  const char* logName;
  const char* ext;
  const char* stem;
  const char* targetBase;
};

TEST(JobPathsTest, NameExtensionStemAndTargetBase) {
  // The extension starts after the last dot, so a.b.mp3 gives mp3 and the stem a.b. In "my song.1
  // 2" the part after the dot is not taken as an extension and the whole name stays the stem. With
  // the source folder in use the output folder has no effect, and a trailing slash on the output
  // folder is not doubled.
  const PathCase cases[] = {
      {"/music/a.flac", true, "./", "a.flac", "flac", "a", "/music/a"},
      {"/music/a.flac", false, "./", "a.flac", "flac", "a", "./a"},
      {"/music/a.b.mp3", true, "", "a.b.mp3", "mp3", "a.b", "/music/a.b"},
      {"/music/x.mp3", false, "/out", "x.mp3", "mp3", "x", "/out/x"},
      {"/music/x.mp3", false, "/out/", "x.mp3", "mp3", "x", "/out/x"},
      {"/music/noext", true, "", "noext", "", "noext", "/music/noext"},
      {"/music/my song.1 2", true, "", "my song.1 2", "", "my song.1 2", "/music/my song.1 2"},
      {"/music/a.TXT", false, "/o", "a.TXT", "TXT", "a", "/o/a"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.source);
    const JobPaths p = MakeJobPaths(c.source, c.useSourceFolder, c.outputFolder);
    EXPECT_EQ(p.logName, c.logName);
    EXPECT_EQ(p.sourceExt, c.ext);
    EXPECT_EQ(p.stem, c.stem);
    EXPECT_EQ(p.targetBase, c.targetBase);
  }
}

// With a kept tree a file found in a dropped folder goes under the output folder, below the dropped
// folder's own name, at its place relative to it; next to its source nothing changes.
TEST(JobPathsTest, AKeptTreeIsRebuiltUnderTheOutputFolder) {
  struct TreeCase {
    const char* source;
    bool useSourceFolder;
    const char* outputFolder;
    const char* droppedFolder;
    const char* targetBase;
  };
  // For the first row the part below /music/lib is Artist/Album/t1, and it goes under /out plus
  // the folder name lib. Trailing slashes on either folder change nothing. An empty dropped folder
  // leaves just the file name under /out.
  const TreeCase cases[] = {
      {"/music/lib/Artist/Album/t1.flac", false, "/out", "/music/lib", "/out/lib/Artist/Album/t1"},
      {"/music/lib/Artist/Album/t1.flac", false, "/out/", "/music/lib/", "/out/lib/Artist/Album/t1"},
      {"/music/lib/t2.flac", false, "/out", "/music/lib", "/out/lib/t2"},
      {"/music/lib/Artist/t3.flac", false, "./", "/music/lib", "./lib/Artist/t3"},
      {"/music/lib/Artist/t3.flac", true, "/out", "/music/lib", "/music/lib/Artist/t3"},
      {"/music/lib/Artist/t3.flac", false, "/out", "", "/out/t3"},  // a dropped file
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " from " + c.droppedFolder);
    EXPECT_EQ(MakeJobPaths(c.source, c.useSourceFolder, c.outputFolder, c.droppedFolder).targetBase,
              c.targetBase);
  }
}

// The name a dropped folder's tree goes under: its last name, "." and ".." resolved, none for the
// root.
TEST(JobPathsTest, ADroppedFolderIsNamedByItsLastName) {
  EXPECT_EQ(DroppedFolderName("/music/lib"), "lib");
  EXPECT_EQ(DroppedFolderName("/music/lib//"), "lib");
  EXPECT_EQ(DroppedFolderName("/"), "");
  EXPECT_EQ(DroppedFolderName("/usr/."), "usr");
  EXPECT_EQ(DroppedFolderName("/usr/lib/.."), "usr");
}

// Sets just the source path, by which the next test tells the records apart.
std::unique_ptr<JobRecord> Job(const std::string& path) {
  auto job = std::make_unique<JobRecord>();
  job->sourcePath = path;
  return job;
}

TEST(JobQueueTest, HandsOverOneJobAtATimeInQueueOrder) {
  std::vector<std::string> posted;
  JobQueue queue([&](std::unique_ptr<JobRecord> job) { posted.push_back(job->sourcePath); });
  // The first HandOff posts "1" and makes the worker busy, so the two later calls post nothing.
  for (const char* name : {"1", "2", "3"}) {
    queue.Append(Job(name));
    queue.HandOff();
  }
  EXPECT_EQ(posted, std::vector<std::string>{"1"});
  // The count includes the job the worker holds, so it is 3 and not 2.
  EXPECT_EQ(queue.pendingJobCount(), 3);
  EXPECT_FALSE(queue.workerIdle());

  queue.HandOff();  // the worker still holds a job
  EXPECT_EQ(posted.size(), 1u);

  queue.ResultLogged();
  queue.HandOff();
  EXPECT_EQ(posted, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(queue.pendingJobCount(), 2);
  // This result lets "3" go out. After the last result HandOff finds nothing waiting, and the
  // worker stays idle.
  queue.ResultLogged();
  queue.HandOff();
  queue.ResultLogged();
  queue.HandOff();
  EXPECT_EQ(posted, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(queue.pendingJobCount(), 0);
  EXPECT_TRUE(queue.workerIdle());
}

// Waiting jobs keep their options in one copy per run of equal options; each record handed over
// is the one appended, field for field.
TEST(JobQueueTest, EveryRecordHandedOverIsTheOneAppended) {
  // Append takes ownership of what it is given, so plain copies are kept here to compare with.
  std::vector<JobRecord> appended;
  for (int i = 0; i < 5; ++i) {
    JobRecord job;
    job.sourcePath = "/music/f" + std::to_string(i) + ".wav";
    job.targetBase = "/out/f" + std::to_string(i);
    job.sourceExt = "wav";
    job.claimId = 10 + i;
    // The five jobs form three runs of equal options: 0 to 2 with format 8, then 3 with format 12
    // and a rate text, then 4, which differs from 3 by its gain of -3. Paths and claim numbers
    // differ in each record, so they must not be shared within a run.
    job.formatId = i < 3 ? 8 : 12;  // the options change after the third
    job.flacLevel = 5;
    if (i >= 3) job.wmaRateText = "128";
    job.gainDb = i == 4 ? -3 : 0;
    appended.push_back(job);
  }
  std::vector<std::unique_ptr<JobRecord>> posted;
  // With the second callback answering 99, one HandOff posts all five jobs. The queue in the test
  // above has no such callback and posts one at a time.
  JobQueue queue([&](std::unique_ptr<JobRecord> job) { posted.push_back(std::move(job)); },
                 [] { return 99; });
  for (const JobRecord& job : appended) queue.Append(std::make_unique<JobRecord>(job));
  queue.HandOff();
  // The loop indexes posted by the positions of appended, so a short list has to stop the test
  // here.
  ASSERT_EQ(posted.size(), appended.size());
  for (std::size_t i = 0; i < appended.size(); ++i) {
    SCOPED_TRACE(i);
    // The casts compare the shared options part alone. The fields that belong to one file are
    // compared one by one below.
    EXPECT_TRUE(static_cast<const JobOptions&>(*posted[i]) == static_cast<const JobOptions&>(appended[i]));
    EXPECT_EQ(posted[i]->sourcePath, appended[i].sourcePath);
    EXPECT_EQ(posted[i]->outputPath, appended[i].outputPath);
    EXPECT_EQ(posted[i]->targetBase, appended[i].targetBase);
    EXPECT_EQ(posted[i]->sourceExt, appended[i].sourceExt);
    EXPECT_EQ(posted[i]->claimId, appended[i].claimId);
  }
}

TEST(JobQueueTest, EmptyQueueKeepsTheWorkerIdle) {
  int posts = 0;
  JobQueue queue([&](std::unique_ptr<JobRecord>) { ++posts; });
  // A HandOff with nothing to post must not mark the worker busy, or the next job would wait for a
  // result that never comes.
  queue.HandOff();
  EXPECT_EQ(posts, 0);
  EXPECT_TRUE(queue.workerIdle());
}

class ResultLogTest : public ::testing::Test {
 protected:
  DialogModel dialog{MainDialogTemplate()};
  std::vector<std::string> Lines() const { return dialog.Get(kIdLogList).items; }
};

TEST_F(ResultLogTest, ResultLineIsNameAndTextInBrackets) {
  // With the text left empty the code decides: 0 gives Ok, 10000 has a sentence of its own, and a
  // code without one, such as 42, is shown as a number.
  ResultBlock ok{0, "a.mp3", "", nullptr};
  ResultBlock unsupported{10000, "b.txt", "", nullptr};
  ResultBlock other{42, "c.wav", "", nullptr};
  EXPECT_EQ(ResultLine(ok), "a.mp3 [Ok]");
  EXPECT_EQ(ResultLine(unsupported), "b.txt [Данный тип файла не поддерживается.]");
  EXPECT_EQ(ResultLine(other), "c.wav [Ошибка: 42]");
}

TEST_F(ResultLogTest, LinesAreAddedAndSelected) {
  AddQueuedLine(dialog, "a.mp3", "/m/a.mp3");
  AddResultLine(dialog, "a.mp3 [Ok]");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a.mp3", "a.mp3 [Ok]"}));
  // The selection moves to the newest line, here index 1.
  EXPECT_EQ(dialog.GetCurSel(kIdLogList), 1);
}

TEST_F(ResultLogTest, FullListIsEmptiedFirst) {
  // Two lines fill the list, so the third call empties it before adding its own line.
  dialog.SetCapacity(kIdLogList, 2);
  AddQueuedLine(dialog, "a.mp3", "/m/a.mp3");
  AddQueuedLine(dialog, "b.mp3", "/m/b.mp3");
  AddQueuedLine(dialog, "c.mp3", "/m/c.mp3");
  EXPECT_EQ(Lines(), std::vector<std::string>{"/m/c.mp3"});  // the full path, not selected
  EXPECT_EQ(dialog.GetCurSel(kIdLogList), -1);

  // One line is in the list, so this one still fits. The next finds two, empties the list and
  // stands alone without a selection.
  AddResultLine(dialog, "a.mp3 [Ok]");
  AddResultLine(dialog, "b.mp3 [Ok]");
  EXPECT_EQ(Lines(), std::vector<std::string>{"b.mp3 [Ok]"});
  EXPECT_EQ(dialog.GetCurSel(kIdLogList), -1);
}

TEST(PostedWindowPortTest, CaptionsAndResultsKeepTheirOrderAndWakeTheWindow) {
  PostedWindowPort port;
  int wakes = 0;
  port.SetWake([&] { ++wakes; });
  // The port must know of a window before anything is posted, as the next test shows.
  port.SetWindowExists(true);
  port.SetCaption("a.wav");
  port.PostResult(std::make_unique<ResultBlock>(ResultBlock{0, "a.wav", "", nullptr}));
  port.SetCaption(kDropPrompt);
  // Each post wakes the window once, even while earlier messages are still unread.
  EXPECT_EQ(wakes, 3);

  auto first = port.TryGet();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->command, kCaptionCommand);
  EXPECT_EQ(first->payload->caption, "a.wav");
  auto second = port.TryGet();
  ASSERT_TRUE(second);
  // A result travels in the payload's block and a caption in its caption text, so the command has
  // to be looked at first.
  EXPECT_EQ(second->command, kResultCommand);
  EXPECT_EQ(second->payload->block->name, "a.wav");
  auto third = port.TryGet();
  ASSERT_TRUE(third);
  EXPECT_EQ(third->payload->caption, kDropPrompt);
  EXPECT_FALSE(port.TryGet());
}

TEST(PostedWindowPortTest, NothingIsTakenWhileNoWindowIsThere) {
  PostedWindowPort port;
  EXPECT_FALSE(port.IsWindow());
  // Without a window the block is not queued, so TryGet has nothing to give.
  port.PostResult(std::make_unique<ResultBlock>());
  EXPECT_FALSE(port.TryGet());
  port.SetWindowExists(true);
  EXPECT_TRUE(port.IsWindow());
  // Once the window is gone the port stops taking messages again, captions included.
  port.SetWindowExists(false);
  port.SetCaption("x");
  EXPECT_FALSE(port.TryGet());
}

}  // namespace
}  // namespace tavrix
