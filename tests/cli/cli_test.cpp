// tavrix-cli run as a program: one drop, the log lines on standard output, the exit status.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/ResultCodes.h"
#include "tests/cli/CliFolderTest.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::Exists;
using test::ReadFakeRuns;
using test::RunTavrixCli;
using test::TempDir;
using test::WriteFile;

using test::kFlacWrites;

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class CliTest : public test::CliFolderTest {
 protected:
  std::string FakeLogPathOf() { return test::FakeLogPath(dir.path()); }
};

TEST_F(CliTest, OneFileGivesItsNameAndThenItsResult) {
  Flac(kFlacWrites);
  const std::string a = Source("a.wav");
  const test::CliResult r = RunTavrixCli(dir.path(), {a});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines({"a.wav", "a.wav [Ok]"}));
  EXPECT_TRUE(Exists(dir / "music/a.flac"));
  auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 1u);
  // The encoder writes a private name beside the result, renamed to it once checked.
  ASSERT_EQ(runs[0].args.size(), 5u);
  EXPECT_EQ(test::MaskPrivateNames(runs[0].args[4]), dir / "music/<P>.flac");
  runs[0].args.pop_back();
  EXPECT_EQ(runs[0].args, (std::vector<std::string>{"-f", "-5", dir / a, "-o"}));
  EXPECT_TRUE(test::NoPrivateNames(dir / "music"));
}

TEST_F(CliTest, TenFilesRunInDropOrderWithOneResultLineEach) {
  Flac(kFlacWrites);
  std::vector<std::string> drop;
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i) {
    drop.push_back(Source("f" + std::to_string(9 - i) + ".wav"));
    expected.push_back("f" + std::to_string(9 - i) + ".wav");
  }
  for (int i = 0; i < 10; ++i) expected.push_back(expected[i] + " [Ok]");
  const test::CliResult r = RunTavrixCli(dir.path(), drop);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines(expected));
  const auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(runs[i].args.at(2), dir / drop[i]);
}

TEST_F(CliTest, UnsupportedFileIsLoggedWhenDroppedAndSkippedInsideAFolder) {
  Flac(kFlacWrites);
  const std::string notes = Source("notes.txt");
  Source("folder/inner.txt");
  Source("folder/inner.wav");
  const test::CliResult r = RunTavrixCli(dir.path(), {notes, "music/folder"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Lines({"notes.txt", "inner.wav", "notes.txt [Данный тип файла не поддерживается.]",
                          "inner.wav [Ok]"}));
}

TEST_F(CliTest, FolderIsScannedWithRecursionOnlyWhenSet) {
  Flac(kFlacWrites);
  Source("album/top.wav");
  Source("album/cd2/deep.wav");
  test::CliResult r = RunTavrixCli(dir.path(), {"music/album"});
  EXPECT_EQ(r.out, Lines({"top.wav", "top.wav [Ok]"}));
  // Left in the folder, the first result would be a source of the second run too.
  std::filesystem::remove(dir / "music/album/top.flac");

  r = RunTavrixCli(dir.path(), {"--set", "Rcs=1", "music/album"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("deep.wav [Ok]\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("top.wav [Ok]\n"), std::string::npos) << r.out;
}

TEST_F(CliTest, AFailedToolGivesItsResultTextAndStatusOne) {
  Flac("exit 3\n");
  const test::CliResult r = RunTavrixCli(dir.path(), {Source("a.wav")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Lines({"a.wav", "a.wav [" + ResultText(3) + "]"}));
}

// A flac that "encodes" and "decodes" by copying its input: the result decodes to the source's
// length, so the check before deleting the source passes.
constexpr const char* kFlacCopies = "copy $3 $LAST\n";

// A PCM WAV of `frames` silent 16-bit mono frames at 8000 Hz.
std::string SmallWav(std::uint32_t frames) {
  auto le = [](std::uint32_t v, int size) {
    std::string b;
    for (int i = 0; i < size; ++i) b += static_cast<char>(v >> (8 * i));
    return b;
  };
  const std::uint32_t bytes = frames * 2;
  return "RIFF" + le(36 + bytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
         le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(bytes, 4) + std::string(bytes, '\0');
}

TEST_F(CliTest, SourceIsDeletedOnlyAfterAVerifiedSuccessAndOnlyWhenAsked) {
  struct Case {
    const char* script;
    bool deleteSource;
    bool sourceRemains;
  };
  const Case cases[] = {
      {kFlacCopies, true, false}, {"exit 2\n", true, true},
      {"exit 0\n", true, true},   // no result file: no success
      {kFlacWrites, true, true},  // a result that decodes to nothing like the source
      {kFlacCopies, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + (c.deleteSource ? " with --delete-source" : ""));
    Flac(c.script);
    const std::string a = Source("a.wav");
    WriteFile(dir / a, SmallWav(8000));
    std::vector<std::string> args;
    if (c.deleteSource) args.push_back("--delete-source");
    args.push_back(a);
    RunTavrixCli(dir.path(), args);
    EXPECT_EQ(Exists(dir / a), c.sourceRemains);
    std::filesystem::remove(dir / "music/a.flac");
    EXPECT_EQ(test::ListFolder(dir / "music"),
              c.sourceRemains ? std::vector<std::string>{"a.wav"} : std::vector<std::string>{});
  }
}

TEST_F(CliTest, SettingsGivenOnTheCommandLineActAsIfStored) {
  Flac(kFlacWrites);
  std::filesystem::create_directories(dir / "out");
  WriteFile(dir / "tavrix.ini", "[Options]\nType=3\nFLAC=12\n");
  const test::CliResult r =
      RunTavrixCli(dir.path(), {"--set", "UseSrcPath=0", "--set", "Path=" + (dir / "out"), Source("a.wav")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Exists(dir / "out/a.flac"));
  const auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args.at(1), "-8");  // the stored 12 clamped to the list
  // Nothing was written without --save.
  EXPECT_EQ(test::ReadFile(dir / "tavrix.ini"), "[Options]\nType=3\nFLAC=12\n");
}

TEST_F(CliTest, SaveWritesTheSettingsFile) {
  Flac(kFlacWrites);
  const test::CliResult r = RunTavrixCli(dir.path(), {"--save", "--set", "Gain=-4", Source("a.wav")});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string ini = test::ReadFile(dir / "tavrix.ini");
  EXPECT_NE(ini.find("Type=3\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Gain=-4\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("UseSrcPath=1\n"), std::string::npos) << ini;
}

// A stored value --set would refuse reaches the window's own validation.
TEST_F(CliTest, ADropRefusedByValidationEndsWithStatusTwoAndThePrompt) {
  Flac(kFlacWrites);
  WriteFile(dir / "tavrix.ini", "[Options]\nType=3\nNorm=1\nGain=13\n");
  const test::CliResult r = RunTavrixCli(dir.path(), {Source("a.wav")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Введите целое число от -12 до 12."), std::string::npos) << r.err;
  EXPECT_TRUE(ReadFakeRuns(dir.path()).empty());
}

// The window cannot be closed while a value is refused, so nothing of that exchange is ever
// stored: neither the refused value nor the members the exchange had not reached.
TEST_F(CliTest, ARefusedDropLeavesTheSettingsFileAsItWasEvenWithSave) {
  Flac(kFlacWrites);
  const std::string stored = "[Options]\nType=3\nRcs=1\nNorm=1\nGain=13\n";
  WriteFile(dir / "tavrix.ini", stored);
  const test::CliResult r = RunTavrixCli(dir.path(), {"--save", Source("a.wav")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(test::ReadFile(dir / "tavrix.ini"), stored);
}

TEST_F(CliTest, UsageErrorsEndWithStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--set", "Bogus=1", "a.wav"}, {"--set", "Type"}, {"--loud", "a.wav"}};
  for (const auto& args : cases) {
    const test::CliResult r = RunTavrixCli(dir.path(), args);
    EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
    EXPECT_NE(r.err.find("usage: tavrix-cli"), std::string::npos);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CliTest, HelpListsTheKeys) {
  const test::CliResult r = RunTavrixCli(dir.path(), {"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("usage: tavrix-cli"), std::string::npos);
  EXPECT_NE(r.out.find("  Type "), std::string::npos);
  EXPECT_NE(r.out.find("  AACProfile "), std::string::npos);
}

TEST_F(CliTest, InterruptEndsTheRunningToolAndDropsTheQueue) {
  struct Case {
    const char* name;
    bool wholeGroup;  // Ctrl-C in a terminal reaches the running tool too
  };
  for (const Case c : {Case{"the program only", false}, Case{"the terminal's process group", true}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(FakeLogPathOf());
    std::filesystem::remove(dir / "tool.pid");
    Flac("pidfile " + (dir / "tool.pid") + "\nwaitfile " + (dir / "never") + "\n");
    test::CliProcess cli(dir.path(), {Source("a.wav"), Source("b.wav")}, c.wholeGroup);
    const pid_t tool = test::WaitForPidFile(dir / "tool.pid");
    ASSERT_GT(tool, 0) << "the tool never started";

    ASSERT_EQ(c.wholeGroup ? kill(-cli.pid(), SIGINT) : kill(cli.pid(), SIGINT), 0);
    const test::CliResult r = cli.Wait();
    EXPECT_EQ(r.status, 130);
    EXPECT_EQ(r.out, Lines({"a.wav", "b.wav"}));
    EXPECT_EQ(ReadFakeRuns(dir.path()).size(), 1u);
    EXPECT_TRUE(test::ProcessGone(tool));
    EXPECT_FALSE(Exists(dir / "music/b.flac"));
  }
}

// The next file is already with the worker while the first converts. Ctrl-C in a terminal ends
// the tool too, and the worker is free at once: the next file still never begins, so an old
// result of it stays as it was.
TEST_F(CliTest, InterruptLeavesTheNextFilesOldResultAsItWas) {
  Flac("pidfile " + (dir / "tool.pid") + "\nwaitfile " + (dir / "never") + "\n");
  const std::string a = Source("a.wav");
  const std::string b = Source("b.wav");
  WriteFile(dir / "music/b.flac", "an earlier result");
  test::CliProcess cli(dir.path(), {a, b}, true);
  const pid_t tool = test::WaitForPidFile(dir / "tool.pid");
  ASSERT_GT(tool, 0) << "the tool never started";
  ASSERT_EQ(kill(-cli.pid(), SIGINT), 0);
  const test::CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 130);
  EXPECT_EQ(r.out, Lines({"a.wav", "b.wav"}));
  EXPECT_EQ(ReadFakeRuns(dir.path()).size(), 1u);
  EXPECT_EQ(test::ReadFile(dir / "music/b.flac"), "an earlier result");
  EXPECT_EQ(test::ReadFile(dir / b), "RIFF....WAVE");
}

// A 16-bit mono PCM WAV of a 440 Hz tone.
void WriteTone(const std::string& path, int seconds) {
  const int rate = 44100;
  const int samples = rate * seconds;
  std::string data;
  for (int i = 0; i < samples; ++i) {
    const int v = static_cast<int>(8000 * ((i * 440 * 2 / rate) % 2 == 0 ? 1 : -1));
    data += static_cast<char>(v & 0xFF);
    data += static_cast<char>((v >> 8) & 0xFF);
  }
  auto le32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto le16 = [](std::uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
  const std::string header = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                             le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(data.size());
  WriteFile(path, header + data);
}

TEST(CliRealToolsTest, ConvertsAWavToFlacAndTheFlacToMp3WithTheStoredSettings) {
  TAVRIX_REQUIRE_TOOL("flac");
  TAVRIX_REQUIRE_TOOL("lame");
  TempDir dir;
  std::filesystem::create_directories(dir / "music");
  WriteTone(dir / "music/tone.wav", 1);

  WriteFile(dir / "tavrix.ini", "[Options]\nType=3\nFLAC=8\nUseSrcPath=1\nHidden=1\n");
  test::CliResult r = RunTavrixCli(dir.path(), {"music/tone.wav"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines({"tone.wav", "tone.wav [Ok]"}));
  ASSERT_TRUE(Exists(dir / "music/tone.flac"));
  EXPECT_EQ(test::ReadFile(dir / "music/tone.flac").substr(0, 4), "fLaC");

  WriteFile(dir / "tavrix.ini", "[Options]\nType=5\nMP3TP2=1\nMP3_CBR=11\nUseSrcPath=0\nPath=./\nHidden=1\n");
  r = RunTavrixCli(dir.path(), {"--delete-source", "music/tone.flac"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines({"tone.flac", "tone.flac [Ok]"}));
  ASSERT_TRUE(Exists(dir / "tone.mp3"));
  const std::string mp3 = test::ReadFile(dir / "tone.mp3");
  ASSERT_GT(mp3.size(), 1000u);
  const bool frameSync =
      static_cast<unsigned char>(mp3[0]) == 0xFF && (static_cast<unsigned char>(mp3[1]) & 0xE0) == 0xE0;
  EXPECT_TRUE(frameSync || mp3.substr(0, 3) == "ID3");
  EXPECT_FALSE(Exists(dir / "music/tone.flac"));  // deleted after its success
  EXPECT_FALSE(Exists(dir / "tone.tmp.wav"));     // the decoder's WAV is gone
}

}  // namespace
}  // namespace tavrix
