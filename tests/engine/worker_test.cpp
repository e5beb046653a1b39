// The worker's job procedure and routing, run with scripted steps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <thread>

#include "engine/CWrkThread.h"
#include "engine/ResultCodes.h"
#include "engine/ResultPathClaims.h"
#include "platform/Files.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::Exists;
using test::ListFolder;
using test::TempDir;

const char* DecoderName(Decoder d) {
  static const char* const names[] = {"Mp3", "AacFaad", "AacNero", "Ogg",  "Mpc", "BeSweet", "Dts",
                                      "Wma", "Ape",     "WavPack", "Flac", "Ofr", "Tta"};
  return names[static_cast<int>(d)];
}

// What every source holds: the start of a RIFF WAVE file (the worker refuses a ".wav" that is
// not one), then a few bytes.
const std::string kSourceBytes = "RIFF    WAVE source";

// Steps that do what a test says and record what was asked of them.
class ScriptedSteps : public ConversionSteps {
 public:
  int tagKind = 0;
  bool holdId3Block = false;
  int decodeCode = 0;
  int encodeCode = 0;
  bool encoderWritesResult = true;
  std::vector<std::string> calls;
  std::vector<std::string> encodedInputs;

  int ReadSourceTags(const std::string& entryPath, WorkerState& state) override {
    calls.push_back("tags:" + entryPath);
    test::WriteFile("tagbuf.mpc", "stub");
    test::WriteFile("tagbuf.txt", "Title:x\r\n");
    if (holdId3Block) state.sourceId3Block = std::vector<std::uint8_t>{'I', 'D', '3'};
    return tagKind;
  }
  int Decode(Decoder decoder, JobRecord& job, WorkerState&) override {
    calls.push_back(std::string("decode:") + DecoderName(decoder));
    if (decodeCode != 0) return decodeCode;
    job.sourcePath = job.targetBase + ".tmp.wav";
    test::WriteFile(job.sourcePath, "RIFF");
    return 0;
  }
  int EncodeJob(JobRecord& job, WorkerState&) override {
    calls.push_back("encode");
    encodedInputs.push_back(job.sourcePath);
    job.outputPath = job.targetBase + ".out";
    if (encodeCode == 0 && encoderWritesResult) test::WriteFile(job.outputPath, "result");
    return encodeCode;
  }
  int WriteResultTags(const std::string& outputPath, int kind, WorkerState&) override {
    calls.push_back("writetags:" + outputPath + ":" + std::to_string(kind));
    return 0;
  }
};

// The window as the worker sees it: captions and results in the order they came.
class RecordingWindow : public WindowPort {
 public:
  std::atomic<bool> exists{true};

  void PostResult(std::unique_ptr<ResultBlock> block) override {
    std::lock_guard lock(mutex_);
    events_.push_back("result:" + block->name + ":" + std::to_string(block->code));
    results_.push_back(std::move(block));
  }
  void SetCaption(const std::string& caption) override {
    std::lock_guard lock(mutex_);
    events_.push_back("caption:" + caption);
  }
  bool IsWindow() const override { return exists.load(); }

  std::vector<std::string> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::size_t ResultCount() const {
    std::lock_guard lock(mutex_);
    return results_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<std::unique_ptr<ResultBlock>> results_;
};

// A source with no block to give: every job must be reported all the same.
class NoResultBlocks : public ResultBlockSource {
 public:
  std::unique_ptr<ResultBlock> Allocate() override { return nullptr; }
};

class WorkerTest : public ::testing::Test {
 protected:
  TempDir dir;
  test::CurrentDirGuard cwd{dir.path()};
  ScriptedSteps steps;
  RecordingWindow window;
  ShutdownState shutdown;
  WorkerShare share;
  ResultPathClaims claims;
  HeapResultBlocks blocks;
  CWrkThread worker{steps, window, shutdown, share, claims, blocks};

  std::unique_ptr<JobRecord> Job(const std::string& name, const std::string& ext, int formatId = 2) {
    auto job = std::make_unique<JobRecord>();
    job->sourcePath = dir / name;
    test::WriteFile(job->sourcePath, kSourceBytes);
    job->sourceExt = ext;
    const std::string stem = name.substr(0, name.size() - (ext.empty() ? 0 : ext.size() + 1));
    job->targetBase = dir / ("out/" + stem);
    job->formatId = formatId;
    return job;
  }
  void SetUp() override {
    std::filesystem::create_directories(dir / "out");
    test::WriteFile(dir / "out/.keep", "");
  }
};

struct RouteCase {
  const char* name;
  const char* ext;
  int formatId;
  int replayGain;
  int mp4Decoder;
  std::vector<std::string> expectedCalls;  // after the tag call
  int expectedCode;
};

void PrintTo(const RouteCase& c, std::ostream* os) {
  *os << c.name << " format " << c.formatId;
}

class RoutingTest : public WorkerTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RoutingTest, RoutesBySourceExtension) {
  const RouteCase& c = GetParam();
  auto job = Job(c.name, c.ext, c.formatId);
  job->replayGainMode = c.replayGain;
  job->mp4Decoder = c.mp4Decoder;
  const std::string source = job->sourcePath;
  worker.RunJob(std::move(job));

  ASSERT_FALSE(steps.calls.empty());
  EXPECT_EQ(steps.calls.front(), "tags:" + source);
  std::vector<std::string> rest(steps.calls.begin() + 1, steps.calls.end());
  EXPECT_EQ(rest, c.expectedCalls);
  ASSERT_EQ(window.ResultCount(), 1u);
  EXPECT_EQ(window.Events()[1], "result:" + std::string(c.name) + ":" + std::to_string(c.expectedCode));

  // Nothing but the source and, after success, the result is left behind.
  std::vector<std::string> expectedOut = {".keep"};
  if (c.expectedCode == 0)
    expectedOut.push_back(std::string(c.name).substr(0, std::string(c.name).rfind('.')) + ".out");
  EXPECT_EQ(ListFolder(dir / "out"), expectedOut);
  EXPECT_FALSE(Exists(dir / "tagbuf.txt"));
  EXPECT_FALSE(Exists(dir / "tagbuf.mpc"));
  EXPECT_TRUE(Exists(source));
}

INSTANTIATE_TEST_SUITE_P(
    EveryRow, RoutingTest,
    ::testing::Values(RouteCase{"a.mp3", "mp3", 8, 0, 0, {"decode:Mp3", "encode"}, 0},
                      RouteCase{"A.MP3", "MP3", 8, 0, 0, {"decode:Mp3", "encode"}, 0},
                      RouteCase{"a.b.mp3", "mp3", 8, 0, 0, {"decode:Mp3", "encode"}, 0},
                      RouteCase{"a.aif", "aif", 8, 0, 0, {"decode:Mp3", "encode"}, 0},
                      RouteCase{"a.wav", "wav", 8, 0, 0, {"encode"}, 0},
                      RouteCase{"a.wav", "wav", 5, 0, 0, {"encode"}, 0},
                      RouteCase{"a.wav", "wav", 8, 1, 0, {"encode"}, 0},
                      RouteCase{"a.m4a", "m4a", 8, 0, 1, {"decode:AacNero", "encode"}, 0},
                      RouteCase{"a.mp4", "mp4", 8, 0, 1, {"decode:AacNero", "encode"}, 0},
                      RouteCase{"a.m4a", "m4a", 8, 0, 0, {"decode:AacFaad", "encode"}, 0},
                      RouteCase{"a.mp4", "mp4", 8, 0, 0, {"decode:AacFaad", "encode"}, 0},
                      RouteCase{"a.aac", "aac", 8, 0, 1, {"decode:AacFaad", "encode"}, 0},
                      RouteCase{"a.ogg", "ogg", 8, 0, 0, {"decode:Ogg", "encode"}, 0},
                      RouteCase{"a.mpc", "mpc", 8, 0, 0, {"decode:Mpc", "encode"}, 0},
                      RouteCase{"a.ac3", "ac3", 8, 0, 0, {"decode:BeSweet", "encode"}, 0},
                      RouteCase{"a.avi", "avi", 8, 0, 0, {"decode:BeSweet", "encode"}, 0},
                      RouteCase{"a.vob", "vob", 8, 0, 0, {"decode:BeSweet", "encode"}, 0},
                      RouteCase{"a.mpa", "mpa", 8, 0, 0, {"decode:BeSweet", "encode"}, 0},
                      RouteCase{"a.mp2", "mp2", 8, 0, 0, {"decode:BeSweet", "encode"}, 0},
                      RouteCase{"a.dts", "dts", 8, 0, 0, {"decode:Dts", "encode"}, 0},
                      RouteCase{"a.wma", "wma", 8, 0, 0, {"decode:Wma", "encode"}, 0},
                      RouteCase{"a.ape", "ape", 8, 0, 0, {"decode:Ape", "encode"}, 0},
                      RouteCase{"a.wv", "wv", 8, 0, 0, {"decode:WavPack", "encode"}, 0},
                      RouteCase{"a.flac", "flac", 2, 0, 0, {"decode:Flac", "encode"}, 0},
                      RouteCase{"a.ofr", "ofr", 8, 0, 0, {"decode:Ofr", "encode"}, 0},
                      RouteCase{"a.tta", "tta", 8, 0, 0, {"decode:Tta", "encode"}, 0},
                      RouteCase{"noext", "", 8, 0, 0, {}, kUnsupportedType},
                      RouteCase{"a.txt", "txt", 8, 0, 0, {}, kUnsupportedType}),
    [](const ::testing::TestParamInfo<RouteCase>& info) {
      std::string name = std::to_string(info.index) + "_";
      for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST_F(WorkerTest, WavForOggOrReplayGainIsEncodedFromATemporaryCopy) {
  for (auto [formatId, gain] : {std::pair{5, 0}, std::pair{8, 3}}) {
    steps.encodedInputs.clear();
    auto job = Job("w.wav", "wav", formatId);
    job->replayGainMode = gain;
    worker.RunJob(std::move(job));
    // A private name beside the results, made for the copy and gone after.
    ASSERT_EQ(steps.encodedInputs.size(), 1u);
    EXPECT_EQ(test::MaskPrivateNames(steps.encodedInputs[0]), dir / "out/<P>.wav");
    EXPECT_FALSE(Exists(steps.encodedInputs[0]));
    EXPECT_EQ(test::ReadFile(dir / "w.wav"), kSourceBytes);
  }
  // A plain WAV job hands the source itself to the encoder.
  steps.encodedInputs.clear();
  auto job = Job("w.wav", "wav", 8);
  worker.RunJob(std::move(job));
  EXPECT_EQ(steps.encodedInputs, std::vector<std::string>{dir / "w.wav"});
}

TEST_F(WorkerTest, AWavSourceThatIsNoRiffWaveFileFailsAndIsKept) {
  for (const std::string& bytes :
       {std::string("random bytes, no header"), std::string("RIFF\x04\0\0\0AVI ", 12), std::string("RIF")}) {
    for (int formatId : {2, 5}) {  // encoded directly, and from a copy
      steps.calls.clear();
      auto job = Job("n.wav", "wav", formatId);
      test::WriteFile(dir / "n.wav", bytes);
      worker.RunJob(std::move(job));
      EXPECT_EQ(steps.calls, std::vector<std::string>{"tags:" + dir / "n.wav"});
      const std::vector<std::string> events = window.Events();
      EXPECT_EQ(events[events.size() - 2], "result:n.wav:" + std::to_string(kSourceNotWav));
      EXPECT_EQ(ResultText(kSourceNotWav), "Ошибка: Файл не является WAV");
      EXPECT_EQ(test::ReadFile(dir / "n.wav"), bytes);
      EXPECT_EQ(ListFolder(dir / "out"), std::vector<std::string>{".keep"});
    }
  }
}

TEST_F(WorkerTest, FailedWavCopyIsACopyErrorAndRunsNoEncoder) {
  auto job = Job("w.wav", "wav", 5);
  // A folder that is there but takes no new file, even from root.
  job->targetBase = "/proc/w";
  worker.RunJob(std::move(job));
  EXPECT_EQ(steps.calls.size(), 1u);
  EXPECT_EQ(window.Events()[1], "result:w.wav:" + std::to_string(kCopyError));
}

TEST_F(WorkerTest, DecoderFailureEndsTheJobWithItsCode) {
  steps.decodeCode = 1001012;
  auto job = Job("a.flac", "flac");
  job->deleteSource = 1;
  worker.RunJob(std::move(job));
  EXPECT_EQ(steps.calls, (std::vector<std::string>{"tags:" + dir / "a.flac", "decode:Flac"}));
  EXPECT_EQ(window.Events()[1], "result:a.flac:1001012");
  EXPECT_TRUE(Exists(dir / "a.flac"));
}

TEST_F(WorkerTest, EncoderFailureKeepsTheSourceAndWritesNoTags) {
  steps.encodeCode = 1;
  steps.tagKind = -10;
  auto job = Job("a.flac", "flac");
  job->deleteSource = 1;
  worker.RunJob(std::move(job));
  EXPECT_EQ(steps.calls.back(), "encode");
  EXPECT_EQ(window.Events()[1], "result:a.flac:1");
  EXPECT_TRUE(Exists(dir / "a.flac"));
  EXPECT_EQ(ListFolder(dir / "out"), std::vector<std::string>{".keep"});
}

TEST_F(WorkerTest, TagsAreWrittenOnlyAfterSuccessWithAKindOrAnId3Block) {
  struct Case {
    int kind;
    bool id3;
    bool expectWrite;
  };
  for (Case c : {Case{0, false, false}, Case{-10, false, true}, Case{3, false, true}, Case{0, true, true}}) {
    steps.calls.clear();
    steps.tagKind = c.kind;
    steps.holdId3Block = c.id3;
    auto job = Job("a.mp3", "mp3");
    const std::string out = job->targetBase + ".out";
    worker.RunJob(std::move(job));
    const bool wrote = steps.calls.back() == "writetags:" + out + ":" + std::to_string(c.kind);
    EXPECT_EQ(wrote, c.expectWrite) << c.kind << " " << c.id3;
  }
}

TEST_F(WorkerTest, SourceIsDeletedOnlyAfterSuccessWithAResultThatIsAnotherFile) {
  auto job = Job("a.flac", "flac");
  job->deleteSource = 1;
  worker.RunJob(std::move(job));
  EXPECT_FALSE(Exists(dir / "a.flac"));

  // Success reported but no result file: the source stays.
  steps.encoderWritesResult = false;
  job = Job("b.flac", "flac");
  job->deleteSource = 1;
  worker.RunJob(std::move(job));
  EXPECT_TRUE(Exists(dir / "b.flac"));

  // WAV to WAV in the source's own folder: the result is the source, which stays.
  class SamePathSteps : public ScriptedSteps {
    int EncodeJob(JobRecord& job, WorkerState&) override {
      job.outputPath = job.sourcePath;
      return 0;
    }
  } same;
  CWrkThread other(same, window, shutdown, share, claims, blocks);
  job = Job("c.wav", "wav", 4);
  job->deleteSource = 1;
  other.RunJob(std::move(job));
  EXPECT_TRUE(Exists(dir / "c.wav"));
}

TEST_F(WorkerTest, CaptionShowsTheFileThenThePromptWhenNothingWaits) {
  worker.RunJob(Job("a.mp3", "mp3"));
  EXPECT_EQ(window.Events(), (std::vector<std::string>{"caption:a.mp3", "result:a.mp3:0",
                                                       std::string("caption:") + kDropPrompt}));
}

// A job waiting in the worker's queue holds the prompt back.
TEST_F(WorkerTest, PromptComesBackOnlyWhenNoJobWaits) {
  struct Case {
    int waiting;
    bool prompt;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE(testing::Message() << "waiting " << c.waiting);
    RecordingWindow seen;
    WorkerShare own;  // its queue holds what is posted, untouched
    CWrkThread notStarted(steps, seen, shutdown, own, claims, blocks);
    for (int i = 0; i < c.waiting; ++i) notStarted.PostJob(Job("w" + std::to_string(i) + ".mp3", "mp3"));
    auto job = Job("a.mp3", "mp3");
    notStarted.RunJob(std::move(job));
    const std::vector<std::string> events = seen.Events();
    ASSERT_EQ(events.size(), c.prompt ? 3u : 2u);
    EXPECT_EQ(events[1], "result:a.mp3:0");
    if (c.prompt) {
      EXPECT_EQ(events[2], std::string("caption:") + kDropPrompt);
    }
  }
}

TEST_F(WorkerTest, ResultBlockThatCannotBeAllocatedIsReportedAsAFailure) {
  NoResultBlocks none;
  CWrkThread starved(steps, window, shutdown, share, claims, none);
  starved.RunJob(Job("a.mp3", "mp3"));
  starved.RunJob(Job("b.mp3", "mp3"));
  EXPECT_EQ(window.ResultCount(), 2u);
  const auto events = window.Events();
  EXPECT_EQ(events[1], "result:a.mp3:-1");
  EXPECT_EQ(events[4], "result:b.mp3:-1");  // the reserve comes back after each report
  // No conversion step ran for either job.
  for (const std::string& call : steps.calls) EXPECT_EQ(call.rfind("tags:", 0), 0u) << call;
}

TEST_F(WorkerTest, GoneWindowGetsNoResult) {
  window.exists = false;
  worker.RunJob(Job("a.mp3", "mp3"));
  EXPECT_EQ(window.ResultCount(), 0u);
  EXPECT_TRUE(Exists(dir / "out/a.out"));
}

TEST_F(WorkerTest, JobsAfterShutdownAreDiscardedWithoutAResult) {
  shutdown.cancelReleased = true;
  worker.RunJob(Job("a.mp3", "mp3"));
  worker.RunJob(Job("b.mp3", "mp3"));
  EXPECT_EQ(window.ResultCount(), 0u);
  EXPECT_EQ(steps.calls.size(), 2u);  // only the tag reads, which come before the test
  EXPECT_EQ(ListFolder(dir / "out"), std::vector<std::string>{".keep"});
}

// A job runs only when its claim lets it write its result; every job, however it ends, stops
// counting as pending.
TEST_F(WorkerTest, AJobWhoseResultItMayNotWriteRunsNoStepAndEveryJobReleasesItsSource) {
  auto first = Job("a.wav", "wav", 3);
  auto second = Job("a.flac", "flac", 3);
  first->claimId = claims.Claim(first->sourcePath, dir / "out/a.out");
  second->claimId = claims.Claim(second->sourcePath, dir / "out/a.out");
  const std::string secondSource = second->sourcePath;

  worker.RunJob(std::move(first));
  EXPECT_TRUE(claims.IsPendingSource(secondSource, 0));
  steps.calls.clear();
  worker.RunJob(std::move(second));
  EXPECT_EQ(steps.calls, std::vector<std::string>{"tags:" + secondSource});
  EXPECT_EQ(window.Events().end()[-2], "result:a.flac:" + std::to_string(kResultNameTaken));
  EXPECT_FALSE(claims.IsPendingSource(secondSource, 0));

  auto cancelled = Job("c.wav", "wav", 3);
  cancelled->claimId = claims.Claim(cancelled->sourcePath, dir / "out/c.out");
  const std::string cancelledSource = cancelled->sourcePath;
  shutdown.cancelReleased.store(true);
  worker.RunJob(std::move(cancelled));
  EXPECT_FALSE(claims.IsPendingSource(cancelledSource, 0));
}

TEST_F(WorkerTest, ASourceThatIsNoRegularFileIsNeverOpenedByAStep) {
  auto job = Job("p.wav", "wav", 3);
  std::filesystem::remove(job->sourcePath);
  ASSERT_EQ(mkfifo(job->sourcePath.c_str(), 0644), 0);
  worker.RunJob(std::move(job));
  EXPECT_TRUE(steps.calls.empty());
  EXPECT_EQ(window.Events().end()[-2], "result:p.wav:" + std::to_string(kCannotOpenFile));
}

TEST_F(WorkerTest, ThreadRunsPostedJobsInOrderAndQuits) {
  ASSERT_TRUE(worker.Start());
  for (const char* name : {"1.mp3", "2.mp3", "3.mp3"}) worker.PostJob(Job(name, "mp3"));
  worker.PostQuit();
  worker.Join();
  std::vector<std::string> results;
  for (const std::string& e : window.Events())
    if (e.rfind("result:", 0) == 0) results.push_back(e);
  EXPECT_EQ(results, (std::vector<std::string>{"result:1.mp3:0", "result:2.mp3:0", "result:3.mp3:0"}));
}

}  // namespace
}  // namespace tavrix
