// tavrix-cli with several workers: as many tools at once as asked and never more, one result
// line per source, each worker in a folder of its own, and Ctrl-C with every worker busy.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "engine/ResultCodes.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"

namespace tavrix {
namespace {

using test::Exists;
using test::ReadFakeRuns;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The most tools the start and end marks of `events` show running at one time.
int MostAtOnce(const std::vector<std::string>& events) {
  int running = 0;
  int most = 0;
  for (const std::string& event : events) {
    running += event == "start" ? 1 : -1;
    most = std::max(most, running);
  }
  return most;
}

class CliParallelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "music");
    WriteFile(dir / "tavrix.ini", "[Options]\nType=3\n");  // FLAC beside the source
    WriteFile(dir / "music/notes.txt", "kept as it is");
  }
  std::vector<std::string> Sources(int count) {
    std::vector<std::string> sources;
    for (int i = 0; i < count; ++i) {
      const std::string name = "music/" + std::to_string(i) + ".wav";
      WriteFile(dir / name, "RIFF....WAVE" + std::to_string(i));
      sources.push_back(name);
    }
    return sources;
  }
  void Flac(const std::string& script) { test::InstallFakeTool(dir.path(), "flac.exe", script); }
  // Waits until `count` tools have been started, or about a minute.
  bool WaitForRuns(std::size_t count) {
    for (int i = 0; i < 6000; ++i) {
      if (Exists(test::FakeLogPath(dir.path())) && ReadFakeRuns(dir.path()).size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  TempDir dir;
};

TEST_F(CliParallelTest, FourWorkersRunFourToolsAtOnceAndNeverMoreWithOneResultPerSource) {
  const std::string events = dir / "events";
  Flac("append " + events + " start\nsleep 300\nwrite $LAST 4096\nappend " + events + " end\n");
  const std::vector<std::string> sources = Sources(10);
  std::vector<std::string> args = {"--jobs", "4"};
  args.insert(args.end(), sources.begin(), sources.end());

  const test::CliResult r = test::RunTavrixCli(dir.path(), args);

  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(MostAtOnce(SplitLines(ReadFile(events))), 4);
  // Every name line when the drop is queued, in drop order; then one result line per source.
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 20u) << r.out;
  std::multiset<std::string> results(lines.begin() + 10, lines.end());
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(lines[i], std::to_string(i) + ".wav");
    EXPECT_EQ(results.count(std::to_string(i) + ".wav [Ok]"), 1u) << r.out;
    EXPECT_EQ(ReadFile(dir / sources[i]), "RIFF....WAVE" + std::to_string(i));
    EXPECT_EQ(std::filesystem::file_size(dir / ("music/" + std::to_string(i) + ".flac")), 4096u);
  }
  EXPECT_EQ(ReadFile(dir / "music/notes.txt"), "kept as it is");

  // Each tool ran in its worker's own folder, not the run's; those folders are gone afterwards.
  std::set<std::string> folders;
  for (const test::FakeRun& run : ReadFakeRuns(dir.path())) folders.insert(run.workingFolder);
  EXPECT_EQ(folders.size(), 4u);
  for (const std::string& folder : folders) {
    EXPECT_NE(folder, dir.path());
    EXPECT_FALSE(Exists(folder)) << folder;
  }
  EXPECT_FALSE(Exists(dir / "tagbuf.mpc"));
}

TEST_F(CliParallelTest, TheSettingWorkersAsksForTheSameAsJobs) {
  const std::string events = dir / "events";
  Flac("append " + events + " start\nsleep 200\nwrite $LAST 64\nappend " + events + " end\n");
  std::vector<std::string> args = {"--set", "Workers=3"};
  for (const std::string& source : Sources(6)) args.push_back(source);
  const test::CliResult r = test::RunTavrixCli(dir.path(), args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(MostAtOnce(SplitLines(ReadFile(events))), 3);
}

TEST_F(CliParallelTest, OneWorkerRunsOneToolAtATimeInTheRunsFolder) {
  const std::string events = dir / "events";
  Flac("append " + events + " start\nsleep 50\nwrite $LAST 64\nappend " + events + " end\n");
  std::vector<std::string> args = {"--jobs", "1"};
  for (const std::string& source : Sources(4)) args.push_back(source);
  const test::CliResult r = test::RunTavrixCli(dir.path(), args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(MostAtOnce(SplitLines(ReadFile(events))), 1);
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 8u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[4 + i], std::to_string(i) + ".wav [Ok]");  // drop order
  for (const test::FakeRun& run : ReadFakeRuns(dir.path())) EXPECT_EQ(run.workingFolder, dir.path());
}

TEST_F(CliParallelTest, JobsZeroRunsNoMoreToolsThanTheProcessorsItMayRunOn) {
  // Two processors of this thread's mask; tavrix-cli inherits the mask from the thread starting it.
  cpu_set_t before;
  CPU_ZERO(&before);
  ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
    if (!CPU_ISSET(cpu, &before)) continue;
    CPU_SET(cpu, &two);
    ++taken;
  }
  const int allowed = CPU_COUNT(&two);
  const std::string events = dir / "events";
  Flac("append " + events + " start\nsleep 150\nwrite $LAST 64\nappend " + events + " end\n");
  std::vector<std::string> args = {"--jobs", "0"};
  for (const std::string& source : Sources(8)) args.push_back(source);
  ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
  const test::CliResult r = test::RunTavrixCli(dir.path(), args);
  ASSERT_EQ(sched_setaffinity(0, sizeof(before), &before), 0);

  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFakeRuns(dir.path()).size(), 8u);
  EXPECT_EQ(MostAtOnce(SplitLines(ReadFile(events))), allowed);
}

// A run folder whose drops go to MPC in out/ (an encoder writing 4096 bytes, a decoder that fails),
// from music/.
void MpcIntoOut(const TempDir& run) {
  std::filesystem::create_directories(run / "music");
  std::filesystem::create_directories(run / "out");
  WriteFile(run / "tavrix.ini", "[Options]\nType=6\nUseSrcPath=0\nPath=" + (run / "out/") + "\n");
  test::InstallFakeTool(run.path(), "mppenc.exe", "write $LAST 4096\n");
  test::InstallFakeTool(run.path(), "mpcenc.exe", "write $LAST 4096\n");
  test::InstallFakeTool(run.path(), "mpcdec.exe", "exit 1\n");
}

// Jobs start while the drop is still being claimed, but only those whose result names no file
// yet: a later source at an earlier job's result name keeps its bytes, and the results the early
// jobs have already written are not taken for sources when the scan reaches them.
TEST_F(CliParallelTest, EarlyStartingJobsNeverWriteOntoALaterSourceOfTheDrop) {
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    TempDir run;
    MpcIntoOut(run);
    constexpr int kEarly = 60;
    auto name = [](int i) { return std::string(i < 10 ? "0" : "") + std::to_string(i); };
    for (int i = 0; i < kEarly; ++i) WriteFile(run / ("music/" + name(i) + ".wav"), "RIFF....WAVE");
    WriteFile(run / "music/z.wav", "RIFF....WAVE");
    WriteFile(run / "out/z.mpc", "MP+ the later source");  // z.wav's result name

    const test::CliResult r = test::RunTavrixCli(run.path(), {"--jobs", jobs, "music", "out"});

    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(ReadFile(run / "out/z.mpc"), "MP+ the later source");
    const std::vector<std::string> lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 2u * (kEarly + 2)) << r.out;
    std::multiset<std::string> results(lines.begin() + kEarly + 2, lines.end());
    for (int i = 0; i < kEarly; ++i) {
      EXPECT_EQ(lines[static_cast<std::size_t>(i)], name(i) + ".wav");
      EXPECT_EQ(results.count(name(i) + ".wav [Ok]"), 1u) << r.out;
      EXPECT_EQ(std::filesystem::file_size(run / ("out/" + name(i) + ".mpc")), 4096u);
    }
    // The name lines of the drop's own sources only: none for a result met by the scan of out/.
    EXPECT_EQ(lines[kEarly], "z.wav");
    EXPECT_EQ(lines[kEarly + 1], "z.mpc");
    EXPECT_EQ(results.count("z.wav [" + ResultText(kResultIsQueuedSource) + "]"), 1u) << r.out;
  }
}

// A drop long enough that results are logged while it is still taken: the job whose result name
// is a later source of the drop is held back with every job after it until the drop is claimed
// whole, however many results come in meanwhile; that source keeps its bytes, and each result
// line follows its own name line.
TEST_F(CliParallelTest, ALongDropLoggingResultsWhileTakenStillKeepsItsLaterSources) {
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    TempDir run;
    MpcIntoOut(run);
    constexpr int kFiles = 600;  // a few of the drop's slices
    constexpr int kHeld = 3;     // its result name is a later source
    auto name = [](int i) { return std::to_string(1000 + i); };
    for (int i = 0; i < kFiles; ++i) WriteFile(run / ("music/" + name(i) + ".wav"), "RIFF....WAVE");
    WriteFile(run / ("out/" + name(kHeld) + ".mpc"), "MP+ the later source");

    const test::CliResult r = test::RunTavrixCli(run.path(), {"--jobs", jobs, "music", "out"});

    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(ReadFile(run / ("out/" + name(kHeld) + ".mpc")), "MP+ the later source");
    const std::vector<std::string> lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 2u * (kFiles + 1)) << r.out;
    auto at = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
    for (int i = 0; i < kFiles; ++i) {
      const std::string source = name(i) + ".wav";
      const std::string result =
          source + " [" + (i == kHeld ? ResultText(kResultIsQueuedSource) : std::string("Ok")) + "]";
      ASSERT_NE(at(result), lines.end()) << result;
      EXPECT_EQ(std::count(lines.begin(), lines.end(), result), 1) << result;
      EXPECT_LT(at(source), at(result)) << source;
      if (i != kHeld) {
        EXPECT_EQ(std::filesystem::file_size(run / ("out/" + name(i) + ".mpc")), 4096u);
      }
    }
  }
}

TEST_F(CliParallelTest, InterruptWithFourToolsRunningEndsThemAllAndStartsNoOther) {
  Flac("pidfile $CWD/tool.pid\nwaitfile " + (dir / "never") + "\n");
  std::vector<std::string> args = {"--jobs", "4"};
  const std::vector<std::string> sources = Sources(6);
  args.insert(args.end(), sources.begin(), sources.end());
  test::CliProcess cli(dir.path(), args);
  ASSERT_TRUE(WaitForRuns(4)) << "four tools never ran";

  std::vector<pid_t> tools;
  std::vector<std::string> folders;
  for (const test::FakeRun& run : ReadFakeRuns(dir.path())) {
    const std::string pidFile = run.workingFolder + "/tool.pid";
    auto written = [&] { return Exists(pidFile) && ReadFile(pidFile).find('\n') != std::string::npos; };
    for (int i = 0; i < 6000 && !written(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(written()) << pidFile;
    tools.push_back(std::stoi(ReadFile(pidFile)));
    folders.push_back(run.workingFolder);
  }
  ASSERT_EQ(tools.size(), 4u);

  ASSERT_EQ(kill(cli.pid(), SIGINT), 0);
  const test::CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 130);
  EXPECT_EQ(SplitLines(r.out).size(), 6u) << r.out;  // the name lines only
  EXPECT_EQ(ReadFakeRuns(dir.path()).size(), 4u);
  for (pid_t tool : tools) EXPECT_TRUE(test::ProcessGone(tool)) << tool;
  for (const std::string& folder : folders) EXPECT_FALSE(Exists(folder)) << folder;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    EXPECT_EQ(ReadFile(dir / sources[i]), "RIFF....WAVE" + std::to_string(i));
    EXPECT_FALSE(Exists(dir / ("music/" + std::to_string(i) + ".flac")));
  }
}

// Every file of a folder tree with its bytes, the run's own folder written as "<dir>".
std::map<std::string, std::string> FilesUnder(const std::string& folder, const std::string& runFolder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes = ReadFile(entry.path().string());
    for (std::size_t at; (at = bytes.find(runFolder)) != std::string::npos;)
      bytes.replace(at, runFolder.size(), "<dir>");
    files[std::filesystem::relative(entry.path(), folder).string()] = bytes;
  }
  return files;
}

// FLAC sources decoded, levelled and encoded to MP3 with their tags carried over, and a WAV whose
// result name a FLAC dropped before it takes: with the fake tools each step's output carries its
// job's own input, and the tagger appends the exchange file of its working folder to the result
// it tags, so a mix-up between workers shows. (The fakes' results are no audio, so the check
// before a source is deleted would refuse them: delete-source runs with the real tools below.)
struct RunOutcome {
  int status = -1;
  std::multiset<std::string> resultLines;
  std::map<std::string, std::string> files;
};

RunOutcome ConvertWithTagsAndReplayGain(const std::string& jobs) {
  TempDir dir;
  WriteFile(dir / "tavrix.ini", "[Options]\nType=5\nNorm=1\n");  // MP3 beside the source, ReplayGain
  test::InstallFakeTool(dir.path(), "flac.exe", "copy $3 $LAST\n");
  test::InstallFakeTool(dir.path(), "wavegain.exe", "touchcwd wavegain.tmp\nappend $LAST gained\n");
  test::InstallFakeTool(dir.path(), "lame.exe", "sleep 50\ncopy $8 $LAST\n");
  test::InstallFakeTool(dir.path(), "tag.exe", "appendfile $CWD/tagbuf.mpc $3\nappend $CWD/tagbuf.mpc $6\n");
  std::filesystem::create_directories(dir / "music/sub");
  std::vector<std::string> args = {"--jobs", jobs};
  for (int i = 0; i < 8; ++i) {
    const std::string name = (i % 2 ? "music/sub/" : "music/") + std::to_string(i) + ".flac";
    WriteFile(dir / name, "fLaC source " + std::to_string(i));
    args.push_back(name);
    if (i == 3) {
      // Its result is 2.mp3, which 2.flac, dropped before it, produces.
      WriteFile(dir / "music/2.wav", "RIFF clash");
      args.push_back("music/2.wav");
    }
  }
  const test::CliResult r = test::RunTavrixCli(dir.path(), args);
  RunOutcome outcome;
  outcome.status = r.status;
  const std::vector<std::string> lines = SplitLines(r.out);
  for (const std::string& line : lines)
    if (line.find(" [") != std::string::npos) outcome.resultLines.insert(line);
  outcome.files = FilesUnder(dir / "music", dir.path());
  return outcome;
}

TEST(CliParallelOutcomeTest, FourWorkersGiveTheSameResultsAsOneWithReplayGainTagsAndAClash) {
  const RunOutcome one = ConvertWithTagsAndReplayGain("1");
  const RunOutcome four = ConvertWithTagsAndReplayGain("4");
  EXPECT_EQ(one.status, 1);  // the clash
  EXPECT_EQ(four.status, 1);
  EXPECT_EQ(one.resultLines.size(), 9u);
  EXPECT_EQ(four.resultLines, one.resultLines);
  EXPECT_EQ(one.resultLines.count("2.wav [Ошибка: Файл с таким именем уже получен из другого исходника]"), 1u)
      << testing::PrintToString(one.resultLines);
  EXPECT_EQ(four.files, one.files);
  // Each result holds its own source's bytes and tags; every source is still there.
  ASSERT_EQ(one.files.size(), 17u) << testing::PrintToString(one.files);
  EXPECT_EQ(four.files.at("2.wav"), "RIFF clash");
  for (int i = 0; i < 8; ++i) {
    const std::string stem = (i % 2 ? "sub/" : "") + std::to_string(i);
    const std::string& result = four.files.at(stem + ".mp3");
    EXPECT_TRUE(result.starts_with("fLaC source " + std::to_string(i) + "gained\n")) << result;
    EXPECT_NE(result.find("<dir>/music/" + stem + ".flac\n"), std::string::npos) << result;
    EXPECT_EQ(four.files.at(stem + ".flac"), "fLaC source " + std::to_string(i));
  }
}

// The same with Debian's flac and lame and the wavegain and tag adapters, tagged FLAC sources,
// and delete-source: every result is checked by decoding before its source goes.
RunOutcome ConvertRealFlacs(const std::string& jobs) {
  TempDir dir;
  WriteFile(dir / "tavrix.ini", "[Options]\nType=5\nNorm=1\n");
  std::filesystem::create_directories(dir / "music/sub");
  std::vector<std::string> args = {"--jobs", jobs, "--delete-source"};
  for (int i = 0; i < 6; ++i) {
    const std::string name = (i % 2 ? "music/sub/" : "music/") + std::to_string(i);
    WriteFile(dir / (name + ".wav"),
              test::ToneWav({.levelDb = -30.0 + 3 * i, .seconds = 1.0, .frequency = 300.0 + 100 * i}));
    const int made = std::system(("flac -s -f --delete-input-file -T TITLE=Track" + std::to_string(i) +
                                  " -T ARTIST=Artist -o '" + (dir / (name + ".flac")) + "' '" +
                                  (dir / (name + ".wav")) + "'")
                                     .c_str());
    EXPECT_EQ(made, 0);
    args.push_back(name + ".flac");
  }
  const test::CliResult r = test::RunTavrixCli(dir.path(), args);
  RunOutcome outcome;
  outcome.status = r.status;
  for (const std::string& line : SplitLines(r.out))
    if (line.find(" [") != std::string::npos) outcome.resultLines.insert(line);
  outcome.files = FilesUnder(dir / "music", dir.path());
  return outcome;
}

TEST(CliParallelOutcomeTest, FourWorkersGiveTheSameFilesAsOneWithRealToolsAndDeleteSource) {
  TAVRIX_REQUIRE_TOOL("flac");
  TAVRIX_REQUIRE_TOOL("lame");
  const RunOutcome one = ConvertRealFlacs("1");
  const RunOutcome four = ConvertRealFlacs("4");
  EXPECT_EQ(one.status, 0) << testing::PrintToString(one.resultLines);
  EXPECT_EQ(four.status, 0) << testing::PrintToString(four.resultLines);
  EXPECT_EQ(four.resultLines, one.resultLines);
  ASSERT_EQ(one.files.size(), 6u);  // the six MP3s, every source gone
  for (const auto& [name, bytes] : one.files) {
    EXPECT_EQ(name.substr(name.size() - 4), ".mp3") << name;
    EXPECT_TRUE(four.files.count(name) && four.files.at(name) == bytes)
        << name << " differs between 1 and 4 workers";
  }
}

// The command lines every tool got in a run over relative paths with `jobs` workers, the run's
// folder written as "<dir>" and private names masked, one line per run.
std::multiset<std::string> ToolLinesOfARun(const std::string& jobs) {
  TempDir dir;
  WriteFile(dir / "tavrix.ini", "[Options]\nType=5\n");  // MP3 beside the source
  test::InstallFakeTool(dir.path(), "flac.exe", "copy $3 $LAST\n");
  test::InstallFakeTool(dir.path(), "lame.exe", "copy $8 $LAST\n");
  test::InstallFakeTool(dir.path(), "tag.exe", "exit 0\n");
  std::filesystem::create_directories(dir / "music");
  std::vector<std::string> args = {"--jobs", jobs};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "music/" + std::to_string(i) + ".flac";
    WriteFile(dir / name, "fLaC source " + std::to_string(i));
    args.push_back(name);
  }
  const test::CliResult r = test::RunTavrixCli(dir.path(), args);
  EXPECT_EQ(r.status, 0) << r.err;
  std::multiset<std::string> lines;
  for (const test::FakeRun& run : ReadFakeRuns(dir.path())) {
    std::string line = run.name;
    for (std::string arg : run.args) {
      for (std::size_t at; (at = arg.find(dir.path())) != std::string::npos;)
        arg.replace(at, dir.path().size(), "<dir>");
      line += " [" + test::MaskPrivateNames(arg) + "]";
    }
    lines.insert(line);
  }
  return lines;
}

// However many workers there are, every tool gets the same command line: a job's paths are the
// same absolute ones, and the exchange files are named relative to the tool's folder.
TEST(CliParallelOutcomeTest, OneWorkerAndSeveralGiveEveryToolTheSameCommandLine) {
  const std::multiset<std::string> one = ToolLinesOfARun("1");
  EXPECT_EQ(one.size(), 16u) << testing::PrintToString(one);  // tags read, decode, encode, tags written
  EXPECT_EQ(ToolLinesOfARun("3"), one);
}

}  // namespace
}  // namespace tavrix
