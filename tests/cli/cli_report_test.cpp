// What tavrix-cli tells its user besides the log: refused --set values, the summary line, the
// reason for a drop without a job, a settings file it cannot write, tool output and odd names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/TempName.h"
#include "tests/cli/CliFolderTest.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::ReadFakeRuns;
using test::RunTavrixCli;
using test::TempDir;
using test::WriteFile;

using test::kFlacWrites;

class CliReportTest : public test::CliFolderTest {};

std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Each --set value the window's controls would not take is refused before anything runs: one
// line on standard error naming the key, the value and what is allowed; status 2.
TEST_F(CliReportTest, RefusedSetValuesNameKeyValueAndWhatIsAllowed) {
  struct Case {
    std::vector<std::string> sets;
    const char* expected;  // the whole line after "tavrix-cli: "; empty: accepted
  };
  const Case cases[] = {
      {{"Type=99"},
       "Type=99 refused: Type takes 0 to 13 (0 AAC, 1 MP4, 2 APE, 3 FLAC, 4 MP2, 5 MP3, 6 MPC, 7 OFR, 8 OGG, "
       "9 TTA, 10 WAV, 11 WMA, 12 WV, 13 OPUS)"},
      {{"Type=abc"},
       "Type=abc refused: Type takes 0 to 13 (0 AAC, 1 MP4, 2 APE, 3 FLAC, 4 MP2, 5 MP3, 6 MPC, 7 OFR, 8 "
       "OGG, "
       "9 TTA, 10 WAV, 11 WMA, 12 WV, 13 OPUS)"},
      {{"Type=-1"},
       "Type=-1 refused: Type takes 0 to 13 (0 AAC, 1 MP4, 2 APE, 3 FLAC, 4 MP2, 5 MP3, 6 MPC, 7 OFR, 8 OGG, "
       "9 TTA, 10 WAV, 11 WMA, 12 WV, 13 OPUS)"},
      {{"Priority=7"}, "Priority=7 refused: Priority takes 0 to 2 (0 Низкая, 1 Средняя, 2 Высокая)"},
      {{"Gain=13"}, "Gain=13 refused: Gain takes a whole number from -12 to 12"},
      {{"Gain=-12"}, ""},
      {{"FLAC=9"}, "FLAC=9 refused: FLAC takes 0 to 8 (0 0, 1 1, 2 2, 3 3, 4 4, 5 5, 6 6, 7 7, 8 8)"},
      {{"FLAC=8"}, ""},
      {{"Rcs=2"}, "Rcs=2 refused: Rcs takes 0 or 1"},
      {{"NDB4=72"}, "NDB4=72 refused: NDB4 takes a whole number from 12 to 71"},
      {{"qFAAC=9"}, "qFAAC=9 refused: qFAAC takes a whole number from 10 to 500"},
      // AzidGain counts characters; the WMA mode is one of the modes the codec in effect lists.
      {{"AzidGain=123456"}, "AzidGain=123456 refused: AzidGain takes a text of at most 5 characters"},
      {{"AzidGain=ééééé"}, ""},
      {{"WMATP=0123456789abcdef"}, "WMATP=0123456789abcdef refused: WMATP takes one of 'CBR'"},
      {{"AACProfile=5"}, nullptr},
      {{"Norm=6"}, nullptr},
      {{"MP3_CBR=18"}, nullptr},
      {{"MP3_CBR=17"}, ""},
      // A list follows the other settings: the iTunes mono list is shorter than the others.
      {{"MP4CH=1", "iTunesVBR=15"}, nullptr},
      {{"MP4CH=0", "iTunesVBR=18"}, ""},
      {{"PosX=100", "TLVBR=77"}, ""},
      // A negative coordinate would be read as the default.
      {{"PosX=-100"}, "PosX=-100 refused: PosX takes a whole number from 0 to 2147483647"},
      {{"Channels=2"}, nullptr},  // FLAC offers only "Auto"
      {{"OPUS=14"},
       "OPUS=14 refused: OPUS takes 0 to 13 (0 6, 1 16, 2 32, 3 48, 4 64, 5 80, 6 96, 7 112, 8 128, 9 160, "
       "10 192, "
       "11 256, 12 320, 13 510)"},
      {{"OPUSTP=3"}, "OPUSTP=3 refused: OPUSTP takes 0 to 2 (0 VBR, 1 CBR, 2 ABR)"},
      {{"OPUSCH=-1"}, "OPUSCH=-1 refused: OPUSCH takes 0 to 2 (0 Auto, 1 Mono, 2 Stereo)"},
      {{"KeepTree=2"}, "KeepTree=2 refused: KeepTree takes 0 or 1"},
      {{"IfExists=2"}, "IfExists=2 refused: IfExists takes 0 to 1 (0 Заменять, 1 Пропускать)"},
      {{"IfExists=1", "KeepTree=1", "OPUS=13", "OPUSTP=2", "OPUSCH=1"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sets));
    Flac(kFlacWrites);
    const std::string a = Source("a.wav");
    std::vector<std::string> args;
    for (const std::string& set : c.sets) args.insert(args.end(), {"--set", set});
    args.push_back(a);
    std::filesystem::remove(test::FakeLogPath(dir.path()));
    const test::CliResult r = RunTavrixCli(dir.path(), args);
    if (c.expected && *c.expected == '\0') {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(ReadFakeRuns(dir.path()).size(), 1u);
    } else {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(LineCount(r.err), 1u) << r.err;
      EXPECT_EQ(r.err.rfind("tavrix-cli: " + c.sets.back(), 0), 0u) << r.err;
      if (c.expected) {
        EXPECT_EQ(r.err, std::string("tavrix-cli: ") + c.expected + "\n");
      }
      EXPECT_TRUE(ReadFakeRuns(dir.path()).empty());
    }
    std::filesystem::remove(dir / "music/a.flac");
  }
}

TEST_F(CliReportTest, HelpShowsTheFormatIndexesAndTheChoicesOfEachListKey) {
  const test::CliResult r = RunTavrixCli(dir.path(), {"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(
                "0 AAC 1 MP4 2 APE 3 FLAC 4 MP2 5 MP3 6 MPC 7 OFR 8 OGG 9 TTA 10 WAV 11 WMA 12 WV 13 OPUS\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  Priority     0 to 2 (0 Низкая, 1 Средняя, 2 Высокая)\n"), std::string::npos);
  EXPECT_NE(r.out.find("  APE          0 to 4 (0 fast, 1 normal, 2 high, 3 extra high, 4 insane)\n"),
            std::string::npos);
  EXPECT_NE(
      r.out.find("  OPUS         0 to 13 (0 6, 1 16, 2 32, 3 48, 4 64, 5 80, 6 96, 7 112, 8 128, 9 160, "
                 "10 192, 11 256, 12 320, 13 510)\n"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  OPUSTP       0 to 2 (0 VBR, 1 CBR, 2 ABR)\n"), std::string::npos);
  EXPECT_NE(r.out.find("  IfExists     0 to 1 (0 Заменять, 1 Пропускать)\n"), std::string::npos);
  EXPECT_NE(r.out.find("  KeepTree "), std::string::npos);
  EXPECT_NE(r.out.find("  --verbose "), std::string::npos);
}

TEST_F(CliReportTest, SummaryLineCountsConvertedFailedAndSkipped) {
  struct Case {
    const char* script;
    const char* summary;
    std::size_t detailLines;  // each failed job's command line and its tool's end, above the summary
  };
  const Case cases[] = {
      {kFlacWrites, "tavrix-cli: 2 converted, 0 failed, 1 skipped in 0:0", 0},
      {"exit 3\n", "tavrix-cli: 0 converted, 2 failed, 1 skipped in 0:0", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Flac(c.script);
    const test::CliResult r =
        RunTavrixCli(dir.path(), {Source("a.wav"), Source("b.wav"), Source("notes.txt")});
    EXPECT_EQ(r.out.find("tavrix-cli"), std::string::npos);
    const std::size_t lastLine = r.err.rfind('\n', r.err.size() - 2) + 1;
    EXPECT_EQ(r.err.find(c.summary, lastLine), lastLine) << r.err;
    EXPECT_EQ(LineCount(r.err), 1u + c.detailLines) << r.err;
    // Standard error is not a terminal here: no progress line.
    EXPECT_EQ(r.err.find('\r'), std::string::npos);
  }
}

TEST_F(CliReportTest, ShownToolsOutputReachesStandardErrorOnlyWithVerbose) {
  Flac("stdout TOOL-OUT\nstderr TOOL-ERR\nwrite $LAST 4096\n");
  test::CliResult r = RunTavrixCli(dir.path(), {Source("a.wav")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.find("TOOL-"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "a.wav\na.wav [Ok]\n");

  r = RunTavrixCli(dir.path(), {"--verbose", Source("a.wav")});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("TOOL-OUT"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("TOOL-ERR"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "a.wav\na.wav [Ok]\n");
}

TEST_F(CliReportTest, ADropWithoutAJobSaysWhy) {
  Flac(kFlacWrites);
  Source("album/cd1/one.wav");
  Source("notes/readme.txt");
  test::CliResult r = RunTavrixCli(dir.path(), {"music/album"});
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("tavrix-cli: no file to convert: " + (dir / "music/album") +
                       " holds its files in sub-folders only; they are scanned with --set Rcs=1\n"),
            std::string::npos)
      << r.err;

  r = RunTavrixCli(dir.path(), {"music/notes"});
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("tavrix-cli: no file to convert: " + (dir / "music/notes") +
                       " holds no file of a type converted here (aac ac3"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(ReadFakeRuns(dir.path()).empty());
}

TEST_F(CliReportTest, SaveThatCannotWriteTheSettingsFileSaysWhyAndEndsWithStatusOne) {
  Flac(kFlacWrites);
  std::filesystem::remove(dir / "tavrix.ini");
  std::filesystem::create_directories(dir / "tavrix.ini");  // cannot be replaced by a file
  const test::CliResult r = RunTavrixCli(dir.path(), {"--save", "--set", "Type=3", Source("a.wav")});
  EXPECT_EQ(r.out, "a.wav\na.wav [Ok]\n");
  EXPECT_NE(r.err.find("tavrix-cli: cannot write ./tavrix.ini: Is a directory\n"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "tavrix.ini"));
}

TEST_F(CliReportTest, ANameWithControlCharactersIsPrintedEscapedOnOneLine) {
  Flac(kFlacWrites);
  const test::CliResult r = RunTavrixCli(dir.path(), {Source("a\nb\tc\x01.wav")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "a\\nb\\tc\\x01.wav\na\\nb\\tc\\x01.wav [Ok]\n");
  EXPECT_TRUE(test::Exists(dir / "music/a\nb\tc\x01.flac"));
}

// Runs tavrix-cli in `folder` with standard error on a terminal (a pseudo-terminal the test
// reads) and standard output in a file; returns what the terminal received.
std::string RunOnATerminal(const std::string& folder, const std::vector<std::string>& args, int& status) {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "openpty failed";
  std::vector<std::string> argv{TAVRIX_CLI};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  const std::string outFile = folder + "/cli.out";
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || chdir(folder.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(slave, 2);
    close(master);
    execv(raw[0], raw.data());
    _exit(127);
  }
  close(slave);
  std::string seen;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      seen.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the child has closed its end
    }
  }
  close(master);
  int wait = 0;
  waitpid(pid, &wait, 0);
  status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  return seen;
}

TEST_F(CliReportTest, OnATerminalAProgressLineIsRedrawnInPlaceAndClearedForTheSummary) {
  Flac(kFlacWrites);
  int status = -1;
  const std::string terminal = RunOnATerminal(dir.path(), {Source("a.wav"), Source("b.wav")}, status);
  EXPECT_EQ(status, 0) << terminal;
  EXPECT_NE(terminal.find("[0/2]"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("[1/2] "), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("\r\033[K"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("\r\033[Ktavrix-cli: 2 converted, 0 failed, 0 skipped in 0:0"), std::string::npos)
      << terminal;
  // The log on standard output is the window's, untouched by the progress line.
  EXPECT_EQ(test::ReadFile(dir / "cli.out"), "a.wav\nb.wav\na.wav [Ok]\nb.wav [Ok]\n");
}

// A source whose temporary WAV name would pass the 255-byte name limit still converts: the tool
// reads a shortened temporary name; the result keeps the source's full stem.
TEST_F(CliReportTest, ALongNameConvertsThroughAShortenedTemporaryName) {
  test::InstallFakeTool(dir.path(), "venc.exe", kFlacWrites);
  const std::string stem(250, 'x');
  const std::string source = Source(stem + ".wav");
  const test::CliResult r = RunTavrixCli(dir.path(), {"--set", "Type=8", source});  // OGG
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, stem + ".wav\n" + stem + ".wav [Ok]\n");
  const auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 1u);
  const std::string temp = runs[0].args.at(1);
  EXPECT_LE(std::filesystem::path(temp).filename().string().size(), 255u) << temp;
  EXPECT_EQ(temp.substr(temp.size() - 8), ".tmp.wav");
  EXPECT_FALSE(test::Exists(temp));
  EXPECT_EQ(runs[0].args.at(2), dir / ("music/" + stem + ".ogg"));
  EXPECT_TRUE(test::Exists(dir / ("music/" + stem + ".ogg")));
  EXPECT_EQ(test::ReadFile(dir / source), "RIFF....WAVE");
}

// Nero writes AAC through an intermediate MP4 beside the result: that name is shortened like the
// other temporary names, and faad takes the ADTS stream from it into the full result name.
TEST_F(CliReportTest, ALongNameReachesNeroThroughAShortenedIntermediateMp4) {
  test::InstallFakeTool(dir.path(), "neroAacEnc.exe", "write $LAST 4096\n");
  test::InstallFakeTool(dir.path(), "faad.exe", "write $2 2048\n");
  const std::string stem(250, 'x');
  const std::string source = Source(stem + ".wav");
  const test::CliResult r =
      RunTavrixCli(dir.path(), {"--set", "Type=0", "--set", "AACProfile=10", "--set", "MP4TP2=0", source});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, stem + ".wav\n" + stem + ".wav [Ok]\n");
  const std::string intermediate = TempPathFor(dir / ("music/" + stem), ".tmp.mp4");
  const std::string name = std::filesystem::path(intermediate).filename().string();
  EXPECT_EQ(name.size(), 255u);
  EXPECT_EQ(name.substr(0, 200), stem.substr(0, 200));
  EXPECT_TRUE(name.ends_with(".tmp.mp4")) << name;
  const auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].name, "neroAacEnc.exe");
  EXPECT_EQ(runs[0].args,
            (std::vector<std::string>{"-q", "0.500", "-if", dir / source, "-of", intermediate}));
  EXPECT_EQ(runs[1].name, "faad.exe");
  EXPECT_EQ(runs[1].args, (std::vector<std::string>{"-a", dir / ("music/" + stem + ".aac"), intermediate}));
  EXPECT_FALSE(test::Exists(intermediate));
  EXPECT_EQ(test::ReadFile(dir / ("music/" + stem + ".aac")), std::string(2048, 'x'));
  EXPECT_EQ(test::ReadFile(dir / source), "RIFF....WAVE");
}

// The same with the real tools: oggdec names its WAV after the (shortened) copy of the source,
// and that is the name the encoder is given.
TEST(CliLongNameRealToolsTest, ALongNamedOggBecomesAFlacOfItsLength) {
  TAVRIX_REQUIRE_TOOL("sox");
  TAVRIX_REQUIRE_TOOL("oggenc");
  TAVRIX_REQUIRE_TOOL("oggdec");
  TAVRIX_REQUIRE_TOOL("flac");
  TAVRIX_REQUIRE_TOOL("ffprobe");
  TempDir dir;
  const std::string stem(250, 'y');
  const std::string tone = dir / "tone.wav";
  const std::string source = dir / (stem + ".ogg");
  ASSERT_EQ(std::system(("sox -n -r 44100 -c 1 -b 16 '" + tone + "' synth 1 sine 440").c_str()), 0);
  ASSERT_EQ(std::system(("oggenc -Q -o '" + source + "' '" + tone + "'").c_str()), 0);
  const std::string sourceBytes = test::ReadFile(source);

  const test::CliResult r = RunTavrixCli(dir.path(), {"--set", "Type=3", "--set", "Hidden=1", source});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, stem + ".ogg\n" + stem + ".ogg [Ok]\n");
  const std::string result = dir / (stem + ".flac");
  ASSERT_TRUE(test::Exists(result));
  std::FILE* probe = popen(
      ("ffprobe -v error -show_entries format=format_name,duration -of csv=p=0 '" + result + "'").c_str(),
      "r");
  ASSERT_NE(probe, nullptr);
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, probe) != nullptr;
  pclose(probe);
  ASSERT_TRUE(read);
  const std::string probed = line;
  EXPECT_EQ(probed.rfind("flac,", 0), 0u) << probed;
  EXPECT_NEAR(std::stod(probed.substr(5)), 1.0, 0.05) << probed;
  EXPECT_EQ(test::ReadFile(source), sourceBytes);
  // Nothing temporary is left: the folder holds the tone, the source, the result and the logs.
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    ++entries;
  }
  EXPECT_EQ(entries, 5u);  // tone.wav, the .ogg, the .flac, cli.out, cli.err
}

}  // namespace
}  // namespace tavrix
