// tavrix-cli ended by SIGTERM while an adapter encodes with its real Debian substitute: the adapter
// gets its turn to remove its hidden file, and nothing of the job stays behind, neither a file in
// the output folder nor a process.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"

namespace tavrix::test {
namespace {

using Strings = std::vector<std::string>;

struct ShutdownCase {
  const char* name;
  const char* type;        // the output format's --set
  const char* substitute;  // the Debian tool the adapter runs
};

const ShutdownCase kCases[] = {
    {"OggByVenc", "Type=8", "oggenc"},
    {"TtaByTtaenc", "Type=9", "ffmpeg"},
};

// The processes whose command line mentions `text`.
std::vector<pid_t> ProcessesMentioning(const std::string& text) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process that ends while it is read fails the read ("No such process"): it is gone.
    std::string cmdline;
    try {
      std::ifstream in(entry.path() / "cmdline", std::ios::binary);
      cmdline.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
      continue;
    }
    if (cmdline.find(text) != std::string::npos) found.push_back(std::stoi(name));
  }
  return found;
}

bool HiddenFileIn(const std::string& folder) {
  for (const std::string& name : ListFolder(folder))
    if (name.starts_with(".tavrix-")) return true;
  return false;
}

void PrintTo(const ShutdownCase& c, std::ostream* os) {
  *os << c.name;
}

class AdapterShutdownTest : public ::testing::TestWithParam<ShutdownCase> {};

TEST_P(AdapterShutdownTest, SigtermToTheCliLeavesNoHiddenFileAndNoProcess) {
  const ShutdownCase& c = GetParam();
  TAVRIX_REQUIRE_TOOL(c.substitute);
  TempDir dir;
  for (const char* folder : {"in", "out", "work"}) std::filesystem::create_directories(dir / folder);
  // Long enough that the encode is still under way when the signal comes.
  const std::string wav = ToneWav({.seconds = 120, .frequency = 440});
  WriteFile(dir / "in/long.wav", wav);
  WriteFile(dir / "work/tavrix.ini", "[Options]\n");

  CliProcess cli(dir / "work", {"--set", "UseSrcPath=0", "--set", "Path=" + (dir / "out/"), "--set",
                                "Hidden=1", "--set", "Norm=0", "--set", c.type, dir / "in/long.wav"});
  bool staged = false;
  for (int i = 0; i < 20000 && !staged; ++i) {
    staged = HiddenFileIn(dir / "out");
    if (!staged) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(staged) << "the adapter never staged its output";
  ASSERT_FALSE(ProcessesMentioning(dir.path()).empty());

  ASSERT_EQ(kill(cli.pid(), SIGTERM), 0);
  const CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
  EXPECT_EQ(ListFolder(dir / "out"), Strings{});
  EXPECT_EQ(ProcessesMentioning(dir.path()), std::vector<pid_t>{});
  EXPECT_EQ(ReadFile(dir / "in/long.wav"), wav);
}

INSTANTIATE_TEST_SUITE_P(Adapters, AdapterShutdownTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ShutdownCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavrix::test
