// Several workers from one queue: each job in one worker, each worker in a folder of its own,
// the caption naming the latest job started and the drop prompt only once none is busy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "engine/WorkerPool.h"
#include "platform/Paths.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::Exists;
using test::TempDir;

// Steps that write the tag exchange file where they run and hold each encoder until the test
// lets that job go.
class HeldSteps : public ConversionSteps {
 public:
  int ReadSourceTags(const std::string& entryPath, WorkerState&) override {
    test::WriteFile("tagbuf.txt", entryPath);
    std::lock_guard lock(mutex_);
    folders_[FileNamePart(entryPath)] = CurrentFolder();
    paths_[FileNamePart(entryPath)] = entryPath;
    return 0;
  }
  int Decode(Decoder, JobRecord&, WorkerState&) override { return 0; }
  int EncodeJob(JobRecord& job, WorkerState&) override {
    const std::string name = FileNamePart(job.sourcePath);
    // What this worker wrote is still its own when the encoder runs.
    const bool ownExchange = test::ReadFile("tagbuf.txt") == job.sourcePath;
    std::unique_lock lock(mutex_);
    started_.insert(name);
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_.count(name) != 0; });
    job.outputPath = job.targetBase + ".flac";
    test::WriteFile(job.outputPath, "result");
    return ownExchange ? 0 : 99;
  }
  int WriteResultTags(const std::string&, int, WorkerState&) override { return 0; }

  void WaitStarted(const std::set<std::string>& names) {
    std::unique_lock lock(mutex_);
    changed_.wait(
        lock, [&] { return std::includes(started_.begin(), started_.end(), names.begin(), names.end()); });
  }
  void Release(const std::string& name) {
    std::lock_guard lock(mutex_);
    released_.insert(name);
    changed_.notify_all();
  }
  std::string FolderOf(const std::string& name) {
    std::lock_guard lock(mutex_);
    return folders_[name];
  }
  std::string PathOf(const std::string& name) {
    std::lock_guard lock(mutex_);
    return paths_[name];
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<std::string> started_;
  std::set<std::string> released_;
  std::map<std::string, std::string> folders_;
  std::map<std::string, std::string> paths_;
};

class RecordingWindow : public WindowPort {
 public:
  void PostResult(std::unique_ptr<ResultBlock> block) override {
    std::lock_guard lock(mutex_);
    events_.push_back("result:" + block->name + ":" + std::to_string(block->code));
    changed_.notify_all();
  }
  void SetCaption(const std::string& caption) override {
    std::lock_guard lock(mutex_);
    events_.push_back("caption:" + caption);
    changed_.notify_all();
  }
  bool IsWindow() const override { return true; }

  // The events once there are `count` of them (a quit posted earlier would hold the prompt back).
  std::vector<std::string> WaitForEvents(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return events_.size() >= count; });
    return events_;
  }
  std::vector<std::string> WaitForResults(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
      return std::count_if(events_.begin(), events_.end(), [](const std::string& e) {
               return e.rfind("result:", 0) == 0;
             }) >= static_cast<std::ptrdiff_t>(count);
    });
    return events_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
};

class WorkerPoolTest : public ::testing::Test {
 protected:
  std::unique_ptr<JobRecord> Job(const std::string& name) {
    test::WriteFile(dir / name, "RIFF    WAVE source " + name);  // a ".wav" must be a RIFF WAVE file
    auto job = std::make_unique<JobRecord>();
    job->sourcePath = name;  // relative to the run's folder, as a relative drop would be
    job->sourceExt = "wav";
    job->targetBase = "out/" + StemOf(name);
    job->formatId = 8;
    return job;
  }

  TempDir dir;
  test::CurrentDirGuard cwd{dir.path()};
  HeldSteps steps;
  RecordingWindow window;
  ShutdownState shutdown;
  ToolSettings settings;
  ToolLauncher launcher{settings};
  ResultPathClaims claims;
};

TEST_F(WorkerPoolTest, TwoWorkersEachInAFolderOfTheirOwnReportInTheOrderTheyFinish) {
  std::filesystem::create_directories(dir / "out");
  std::string folderA, folderB;
  {
    WorkerPool pool(steps, window, shutdown, launcher, claims);
    ASSERT_TRUE(pool.Start());
    pool.PostJob(Job("a.wav"), 2);
    pool.PostJob(Job("b.wav"), 2);
    EXPECT_EQ(pool.size(), 2);
    steps.WaitStarted({"a.wav", "b.wav"});

    steps.Release("b.wav");
    window.WaitForResults(1);
    steps.Release("a.wav");
    const std::vector<std::string> events = window.WaitForEvents(5);
    pool.PostQuit();
    pool.Join();

    // Both captions before any result (both ran at once); b's result first; the prompt once, last.
    ASSERT_EQ(events.size(), 5u) << testing::PrintToString(events);
    EXPECT_EQ(std::set<std::string>(events.begin(), events.begin() + 2),
              (std::set<std::string>{"caption:a.wav", "caption:b.wav"}));
    EXPECT_EQ(events[2], "result:b.wav:0");
    EXPECT_EQ(events[3], "result:a.wav:0");
    EXPECT_EQ(events[4], std::string("caption:") + kDropPrompt);

    folderA = steps.FolderOf("a.wav");
    folderB = steps.FolderOf("b.wav");
    EXPECT_NE(folderA, folderB);
    EXPECT_EQ(steps.PathOf("a.wav"), dir / "a.wav");  // made absolute against the run's folder
  }
  for (const std::string& folder : {folderA, folderB}) {
    EXPECT_NE(AddSeparator(folder), AddSeparator(dir.path()));
    EXPECT_FALSE(Exists(folder)) << folder;
  }
  EXPECT_FALSE(Exists(dir / "tagbuf.txt"));
  EXPECT_EQ(test::ReadFile(dir / "out/a.flac"), "result");
  EXPECT_EQ(test::ReadFile(dir / "a.wav"), "RIFF    WAVE source a.wav");
  EXPECT_EQ(test::ReadFile(dir / "b.wav"), "RIFF    WAVE source b.wav");
}

TEST_F(WorkerPoolTest, OneWorkerRunsInTheRunsFolderWithThePathsMadeAbsolute) {
  std::filesystem::create_directories(dir / "out");
  WorkerPool pool(steps, window, shutdown, launcher, claims);
  ASSERT_TRUE(pool.Start());
  steps.Release("a.wav");
  pool.PostJob(Job("a.wav"), 1);
  const std::vector<std::string> events = window.WaitForEvents(3);
  EXPECT_EQ(pool.size(), 1);
  EXPECT_EQ(AddSeparator(steps.FolderOf("a.wav")), AddSeparator(dir.path()));
  EXPECT_EQ(steps.PathOf("a.wav"), dir / "a.wav");
  EXPECT_EQ(events, (std::vector<std::string>{"caption:a.wav", "result:a.wav:0",
                                              std::string("caption:") + kDropPrompt}));
}

// However many workers there are, a job goes the same way: its relative paths made absolute
// against the run's folder, its exchange file written where its worker works and gone after,
// its result beside the others, its source untouched, and no private folder left.
TEST_F(WorkerPoolTest, OneWorkerAndSeveralTakeAJobTheSameWay) {
  for (const int workers : {1, 2, 3}) {
    SCOPED_TRACE(workers);
    const std::string out = "out" + std::to_string(workers);
    std::filesystem::create_directories(dir / out);
    const std::vector<std::string> names = {"a.wav", "b.wav", "c.wav"};
    HeldSteps held;
    for (const std::string& name : names) held.Release(name);
    test::WriteFile(dir / "notes.txt", "the user's");  // the run's folder is never cleared
    RecordingWindow seen;
    std::set<std::string> folders;
    {
      WorkerPool pool(held, seen, shutdown, launcher, claims);
      ASSERT_TRUE(pool.Start());
      for (const std::string& name : names) {
        auto job = Job(name);
        job->targetBase = out + "/" + StemOf(name);
        pool.PostJob(std::move(job), workers);
      }
      EXPECT_EQ(pool.size(), workers);
      const std::vector<std::string> events = seen.WaitForResults(names.size());
      for (const std::string& name : names) {
        EXPECT_EQ(std::count(events.begin(), events.end(), "result:" + name + ":0"), 1)
            << testing::PrintToString(events);
        EXPECT_EQ(held.PathOf(name), dir / name);
        folders.insert(AddSeparator(held.FolderOf(name)));
      }
      pool.PostQuit();
      pool.Join();
    }
    for (const std::string& folder : folders) {
      if (folder != AddSeparator(dir.path())) {
        EXPECT_FALSE(Exists(folder)) << folder;
      }
    }
    EXPECT_EQ(test::ListFolder(dir / out), (std::vector<std::string>{"a.flac", "b.flac", "c.flac"}));
    for (const std::string& name : names)
      EXPECT_EQ(test::ReadFile(dir / name), "RIFF    WAVE source " + name);
    EXPECT_FALSE(Exists(dir / "tagbuf.txt"));
    EXPECT_EQ(test::ReadFile(dir / "notes.txt"), "the user's");
    // Alone, a worker has the run's folder as its own; beside others, each has a private one.
    const std::size_t inRunsFolder = workers == 1 ? folders.size() : 0;
    EXPECT_EQ(folders.count(AddSeparator(dir.path())), inRunsFolder) << testing::PrintToString(folders);
  }
}

// A worker that has run alone keeps the run's folder when more are added: no worker ever moves,
// and the newcomers' exchange files never meet its own.
TEST_F(WorkerPoolTest, WorkersAddedLaterTakeFoldersOfTheirOwnBesideTheFirst) {
  std::filesystem::create_directories(dir / "out");
  WorkerPool pool(steps, window, shutdown, launcher, claims);
  ASSERT_TRUE(pool.Start());
  steps.Release("a.wav");
  pool.PostJob(Job("a.wav"), 1);
  window.WaitForResults(1);
  pool.PostJob(Job("b.wav"), 2);
  pool.PostJob(Job("c.wav"), 2);
  steps.WaitStarted({"b.wav", "c.wav"});  // both at once
  steps.Release("b.wav");
  steps.Release("c.wav");
  const std::vector<std::string> events = window.WaitForResults(3);
  pool.PostQuit();
  pool.Join();
  EXPECT_EQ(std::count(events.begin(), events.end(), "result:b.wav:0"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "result:c.wav:0"), 1);
  const std::set<std::string> later = {AddSeparator(steps.FolderOf("b.wav")),
                                       AddSeparator(steps.FolderOf("c.wav"))};
  EXPECT_EQ(later.size(), 2u);
  EXPECT_EQ(later.count(AddSeparator(dir.path())), 1u);
  EXPECT_EQ(AddSeparator(steps.FolderOf("a.wav")), AddSeparator(dir.path()));
  EXPECT_FALSE(Exists(dir / "tagbuf.txt"));
}

// Restores an environment variable on leaving the scope.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~EnvGuard() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// No private folder can be made: one worker works in the run's folder, the others end and leave
// their jobs to it, so every job is still reported.
TEST_F(WorkerPoolTest, WorkersThatCanMakeNoFolderLoseNoJob) {
  std::filesystem::create_directories(dir / "out");
  const EnvGuard noTemporaryFolder("TMPDIR", (dir / "no such folder").c_str());
  const std::vector<std::string> names = {"a.wav", "b.wav", "c.wav", "d.wav"};
  for (const std::string& name : names) steps.Release(name);
  WorkerPool pool(steps, window, shutdown, launcher, claims);
  ASSERT_TRUE(pool.Start());
  for (const std::string& name : names) pool.PostJob(Job(name), 3);
  const std::vector<std::string> events = window.WaitForResults(names.size());
  pool.PostQuit();
  pool.Join();
  for (const std::string& name : names) {
    EXPECT_EQ(std::count(events.begin(), events.end(), "result:" + name + ":0"), 1)
        << testing::PrintToString(events);
    EXPECT_EQ(AddSeparator(steps.FolderOf(name)), AddSeparator(dir.path()));
  }
  EXPECT_FALSE(Exists(dir / "tagbuf.txt"));
}

}  // namespace
}  // namespace tavrix
