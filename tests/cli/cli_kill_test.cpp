// tavrix-cli killed with SIGKILL at several moments of a three-worker run with the real lame: the
// whole process group (a closed terminal) or the program alone. Afterwards no tool is left
// running, every file under a result's name is either the earlier result, byte for byte, or a
// whole MP3 (read back by ffprobe); the sources keep their bytes; and the next run takes no
// leftover for a source and removes the dead run's leftovers.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;
using test::ProbedSeconds;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

constexpr int kSources = 9;
constexpr double kSeconds = 20.0;  // long enough for a kill to land while lame writes
const char* const kEarlier = "the earlier result, which must stay whole";

// The processes other than this one that name `folder` on their command line (tools still
// running on the run's files).
std::vector<pid_t> ToolPidsIn(const std::string& folder, const std::string& alsoNamed = {}) {
  std::vector<pid_t> pids;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return pids;
  while (const dirent* entry = readdir(proc)) {
    const std::string name = entry->d_name;
    if (name.find_first_not_of("0123456789") != std::string::npos || std::stoi(name) == getpid()) continue;
    // Read with plain calls: the process may end while it is read.
    std::string text;
    const int fd = open(("/proc/" + name + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    if (text.find(folder) != std::string::npos && text.find(alsoNamed) != std::string::npos)
      pids.push_back(std::stoi(name));
  }
  closedir(proc);
  return pids;
}

bool ToolRunsIn(const std::string& folder) {
  return !ToolPidsIn(folder).empty();
}

void WaitForToolsToEnd(const std::string& folder) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ToolRunsIn(folder) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

struct KillCase {
  const char* name;
  bool wholeGroup;
  int afterMs;
};

void PrintTo(const KillCase& c, std::ostream* os) {
  *os << c.name;
}

class CliKillTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(CliKillTest, NoFileUnderAResultsNameIsCutAndTheNextRunTakesNoLeftover) {
  TAVRIX_REQUIRE_TOOL("lame");
  TAVRIX_REQUIRE_TOOL("ffprobe");
  const KillCase& c = GetParam();
  TempDir dir;
  fs::create_directories(dir / "music");
  WriteFile(dir / "tavrix.ini", "[Options]\nHidden=1\nType=5\nUseSrcPath=1\n");
  const std::string tone = test::ToneWav({.seconds = kSeconds});
  std::vector<std::string> args = {"--jobs", "3"};
  for (int i = 0; i < kSources; ++i) {
    const std::string name = "music/t" + std::to_string(i) + ".wav";
    WriteFile(dir / name, tone);
    args.push_back(name);
  }
  // Earlier results of two of the sources.
  for (const char* earlier : {"music/t0.mp3", "music/t4.mp3"}) WriteFile(dir / earlier, kEarlier);

  {
    test::CliProcess cli(dir.path(), args, /*ownGroup=*/true);
    std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));
    ASSERT_EQ(kill(c.wholeGroup ? -cli.pid() : cli.pid(), SIGKILL), 0);
    cli.Wait();
  }
  // The tools die with the program however it dies: none is left running for long.
  const auto gone = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (ToolRunsIn(dir.path()) && std::chrono::steady_clock::now() < gone)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(ToolRunsIn(dir.path())) << "a tool outlived the program";
  WaitForToolsToEnd(dir.path());

  for (int i = 0; i < kSources; ++i) {
    const std::string stem = "music/t" + std::to_string(i);
    EXPECT_EQ(ReadFile(dir / (stem + ".wav")), tone) << stem;
    const std::string result = dir / (stem + ".mp3");
    if (!fs::exists(result)) continue;
    if (ReadFile(result) == kEarlier) continue;
    const std::optional<double> seconds = ProbedSeconds(result);
    ASSERT_TRUE(seconds) << result << " cannot be read";
    EXPECT_NEAR(*seconds, kSeconds, 0.1) << result << " is cut";
  }

  // The next run, a drop of the folder: no leftover is a source, and the dead run's go.
  WriteFile(dir / "tavrix.ini", "[Options]\nHidden=1\nType=10\nUseSrcPath=0\nPath=out/\n");
  fs::create_directories(dir / "out");
  const test::CliResult next = test::RunTavrixCli(dir.path(), {"--jobs", "3", "music"});
  EXPECT_EQ(next.out.find(".tavrix-"), std::string::npos) << next.out;
  EXPECT_NE(next.out.find("t8.wav"), std::string::npos) << next.out;
  EXPECT_TRUE(test::NoPrivateNames(dir / "music")) << testing::PrintToString(test::ListFolder(dir / "music"));
  EXPECT_TRUE(test::NoPrivateNames(dir / "out")) << testing::PrintToString(test::ListFolder(dir / "out"));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, CliKillTest,
    ::testing::Values(KillCase{"GroupAtStart", true, 30}, KillCase{"GroupEarly", true, 150},
                      KillCase{"GroupMidway", true, 400}, KillCase{"GroupLate", true, 650},
                      KillCase{"ProgramAloneEarly", false, 150}, KillCase{"ProgramAloneMidway", false, 400},
                      KillCase{"ProgramAloneLate", false, 650}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return info.param.name; });

// An in-place conversion (FLAC to FLAC beside the source) ended while the result's tags are being
// written: by SIGTERM (the tools are ended, the job fails) or by SIGKILL of the whole group. The
// source keeps every byte either way, and nothing private is left once the next run has been.
TEST(CliKillDuringTagsTest, AnInPlaceConversionEndedWhileTaggingKeepsTheSource) {
  for (const int signal : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    fs::create_directories(dir / "music");
    WriteFile(dir / "tavrix.ini", "[Options]\nHidden=1\nType=3\nUseSrcPath=1\n");
    const std::string source = test::ToneWav({.seconds = 0.5});
    WriteFile(dir / "music/a.flac", source);  // the fakes copy it: its bytes are a WAV
    test::InstallFakeTool(dir.path(), "flac.exe", "copy $3 $LAST\n");
    // The first run reads the source's tags, the second writes the result's and is held there.
    test::InstallFakeTool(dir.path(), "tag.exe", "append $CWD/tag.runs run\nsleep 20000\n");
    {
      test::CliProcess cli(dir.path(), {"music/a.flac"}, /*ownGroup=*/true);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      // The read run (the one that lists into "tagbuf.txt") is held too: end it, as a tagger that
      // finishes would.
      while (std::chrono::steady_clock::now() < deadline) {
        const std::string runs = test::Exists(dir / "tag.runs") ? ReadFile(dir / "tag.runs") : "";
        if (runs == "run\nrun\n") break;
        if (runs == "run\n") {
          for (const pid_t pid : ToolPidsIn(dir.path(), "--tofilen")) kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ASSERT_EQ(ReadFile(dir / "tag.runs"), "run\nrun\n")
          << ReadFile(dir / "cli.out") << ReadFile(dir / "cli.err")
          << testing::PrintToString(test::ListFolder(dir / "music"))
          << testing::PrintToString(test::ListFolder(dir.path()));
      ASSERT_EQ(kill(signal == SIGKILL ? -cli.pid() : cli.pid(), signal), 0);
      cli.Wait();
    }
    for (const pid_t pid : ToolPidsIn(dir.path())) kill(pid, SIGKILL);
    WaitForToolsToEnd(dir.path());
    EXPECT_EQ(ReadFile(dir / "music/a.flac"), source);

    test::InstallFakeTool(dir.path(), "tag.exe", "exit 0\n");
    WriteFile(dir / "tavrix.ini", "[Options]\nHidden=1\nType=10\nUseSrcPath=0\nPath=out/\n");
    fs::create_directories(dir / "out");
    const test::CliResult next = test::RunTavrixCli(dir.path(), {"music"});
    EXPECT_EQ(next.out.find(".tavrix-"), std::string::npos) << next.out;
    EXPECT_TRUE(test::NoPrivateNames(dir / "music"))
        << testing::PrintToString(test::ListFolder(dir / "music"));
    EXPECT_EQ(ReadFile(dir / "music/a.flac"), source);
  }
}

}  // namespace
}  // namespace tavrix
