// The besweet, wmadec and neroaacdec adapters: sources made with ffmpeg, converted to WAV through
// tavrix-cli and read back; the adapters run alone for a real tool on PATH, failures and a
// missing substitute.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "tests/cli/CliProcess.h"
#include "tests/e2e/AdapterTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/DecoderCommands.h"

namespace tavrix {
namespace {

using test::ReadFile;
using test::WavAudio;

constexpr int kWavFormatIndex = 10;  // "WAV" in the output format list
constexpr double kSeconds = 1.5;

// Runs a shell command line quietly; true when it exits with 0.
bool Shell(const std::string& line) {
  return std::system((line + " >/dev/null 2>&1").c_str()) == 0;
}

// ffmpeg's inputs for a 1 kHz tone of kSeconds at `rate`, and a small picture beside it.
std::string ToneInput(int rate) {
  return "-f lavfi -i sine=frequency=1000:duration=1.5:sample_rate=" + std::to_string(rate);
}
const std::string kPicture = " -f lavfi -i color=c=gray:s=64x48:r=25:d=1.5";

struct SourceCase {
  const char* name;
  const char* file;
  std::string ffmpeg;  // between "ffmpeg -y" and the output file
  std::vector<std::string> settings;
  std::uint32_t channels;
  std::uint32_t rate;
};

void PrintTo(const SourceCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<std::string> kNero{"MP4DEC=1"};

const SourceCase kSources[] = {
    {"Ac3FiveOne", "tone.ac3", ToneInput(48000) + " -ac 6 -c:a ac3", {}, 2, 48000},
    {"Mp2", "tone.mp2", ToneInput(44100) + " -ac 2 -c:a mp2 -b:a 192k", {}, 2, 44100},
    {"MpaMono", "tone.mpa", ToneInput(32000) + " -ac 1 -c:a libmp3lame -f mp3", {}, 2, 32000},
    {"Vob", "tone.vob", ToneInput(48000) + kPicture + " -c:v mpeg2video -c:a ac3 -f vob", {}, 2, 48000},
    {"AviMono", "tone.avi", ToneInput(22050) + kPicture + " -ac 1 -c:v mpeg4 -c:a libmp3lame", {}, 2, 22050},
    {"WmaStereo", "tone.wma", ToneInput(44100) + " -ac 2 -c:a wmav2 -b:a 128k", {}, 2, 44100},
    {"WmaMono", "tone.wma", ToneInput(22050) + " -ac 1 -c:a wmav2 -b:a 48k", {}, 1, 22050},
    {"Wma1At32k", "tone.wma", ToneInput(32000) + " -ac 2 -c:a wmav1", {}, 2, 32000},
    {"M4aByNero", "tone.m4a", ToneInput(44100) + " -ac 2 -c:a aac -b:a 128k", kNero, 2, 44100},
    {"Mp4ByNero", "tone.mp4", ToneInput(48000) + " -ac 2 -c:a aac -b:a 96k -f mp4", kNero, 2, 48000},
};

class DecoderCliTest : public ::testing::Test {
 protected:
  DecoderCliTest() {
    std::filesystem::create_directories(dir_ / "in");
    std::filesystem::create_directories(dir_ / "out");
    test::WriteFile(dir_ / "tavrix.ini", "[Options]\n");
  }

  // Makes in/<file> with ffmpeg; false when ffmpeg cannot.
  bool Make(const std::string& file, const std::string& ffmpeg) {
    return Shell("ffmpeg -nostdin -y " + ffmpeg + " '" + (dir_ / ("in/" + file)) + "'");
  }

  test::CliResult ToWav(const std::string& file, const std::vector<std::string>& settings) {
    std::vector<std::string> args{"--set", "Type=" + std::to_string(kWavFormatIndex),
                                  "--set", "UseSrcPath=0",
                                  "--set", "Path=" + (dir_ / "out/"),
                                  "--set", "Hidden=1"};
    for (const std::string& s : settings) args.insert(args.end(), {"--set", s});
    args.push_back("in/" + file);
    return test::RunTavrixCli(dir_.path(), args);
  }

  std::optional<WavAudio> Result(const std::string& file) {
    return test::ReadWavAudio(
        ReadFile(dir_ / ("out/" + std::filesystem::path(file).stem().string() + ".wav")));
  }

  test::TempDir dir_;
};

class SourceTest : public DecoderCliTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(SourceTest, DecodesToAWavOfTheSourcesLengthAndRate) {
  const SourceCase& c = GetParam();
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  if (std::string(c.file).ends_with(".m4a") || std::string(c.file).ends_with(".mp4"))
    TAVRIX_REQUIRE_TOOL("faad");
  ASSERT_TRUE(Make(c.file, c.ffmpeg)) << c.ffmpeg;
  const std::string before = ReadFile(dir_ / ("in/" + std::string(c.file)));

  const test::CliResult r = ToWav(c.file, c.settings);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  const std::optional<WavAudio> wav = Result(c.file);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->channels, c.channels);
  EXPECT_EQ(wav->rate, c.rate);
  EXPECT_EQ(wav->bits, 16u);
  EXPECT_NEAR(wav->Seconds(), kSeconds, 0.1);
  EXPECT_GT(wav->levelDb, -40);  // not silent
  EXPECT_EQ(ReadFile(dir_ / ("in/" + std::string(c.file))), before);
  EXPECT_EQ(test::ListFolder(dir_ / "out").size(), 1u);  // nothing else left there
}

INSTANTIATE_TEST_SUITE_P(Ffmpeg, SourceTest, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

TEST_F(DecoderCliTest, TheAzidGainChangesTheLevelByItsDecibels) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  ASSERT_TRUE(Make("tone.ac3", ToneInput(48000) + " -ac 2 -c:a ac3"));
  ASSERT_EQ(ToWav("tone.ac3", {}).status, 0);
  const double plain = Result("tone.ac3")->levelDb;
  for (const auto& [gain, db] : {std::pair{"-6", -6.0}, std::pair{"+3dB", 3.0}, std::pair{"-1.5", -1.5}}) {
    SCOPED_TRACE(gain);
    ASSERT_EQ(ToWav("tone.ac3", {std::string("AzidGain=") + gain}).status, 0);
    EXPECT_NEAR(Result("tone.ac3")->levelDb - plain, db, 0.2);
  }
}

TEST_F(DecoderCliTest, AnAzidGainThatIsNoNumberFailsTheJob) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  ASSERT_TRUE(Make("tone.ac3", ToneInput(48000) + " -ac 2 -c:a ac3"));
  const test::CliResult r = ToWav("tone.ac3", {"AzidGain=3,x"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(test::ListFolder(dir_ / "out").empty());
}

// The argument lists the program's builders give each decoder adapter (after the program).
struct BuiltLine {
  const char* name;
  const char* adapter;
  std::string (*line)(const std::string& src, const std::string& wav);
};

void PrintTo(const BuiltLine& c, std::ostream* os) {
  *os << c.name;
}

const BuiltLine kBuiltLines[] = {
    {"BeSweet", "besweet",
     [](const std::string& s, const std::string& w) {
       return BuildDecoderCommand(*FindDecoderRow(Decoder::BeSweet), s, w, "");
     }},
    {"BeSweetWithAzidGain", "besweet",
     [](const std::string& s, const std::string& w) {
       return BuildDecoderCommand(*FindDecoderRow(Decoder::BeSweet), s, w, "-2");
     }},
    {"Wmadec", "wmadec",
     [](const std::string& s, const std::string&) { return BuildWmadecCommand(s, nullptr); }},
    {"WmadecWithFormat", "wmadec",
     [](const std::string& s, const std::string&) {
       const WmadecOptions options{8, 22050, 1};
       return BuildWmadecCommand(s, &options);
     }},
    {"NeroAacDec", "neroaacdec",
     [](const std::string& s, const std::string& w) {
       return BuildDecoderCommand(*FindDecoderRow(Decoder::AacNero), s, w);
     }},
};

const BuiltLine kWavegainLine{"Wavegain", "wavegain", [](const std::string&, const std::string& w) {
                                return BuildWavegainCommand(-12, 4, w);
                              }};

std::vector<std::string> ArgumentsOf(const std::string& line) {
  std::vector<std::string> args = SplitCommandLine(line);
  args.erase(args.begin());
  return args;
}

class AdapterRunTest : public ::testing::TestWithParam<BuiltLine> {
 protected:
  test::ProgramResult Run(const BuiltLine& c, const std::string& path, const std::string& stdoutFile = {}) {
    test::ProgramRun run;
    run.program = test::AdapterPath(c.adapter);
    run.args = ArgumentsOf(c.line(src_, wav_));
    run.folder = dir_.path();
    run.path = path;
    run.stdoutFile = stdoutFile;
    return test::RunProgram(run);
  }

  test::TempDir dir_;
  test::TempDir tools_;
  std::string src_ = dir_ / "in \"dir\"/Song 1.src";
  std::string wav_ = dir_ / "Song 1.tmp.wav";
};

class PassThroughTest : public AdapterRunTest {};

TEST_P(PassThroughTest, ARealToolOfItsNameGetsTheArgumentsAndGivesTheExitCode) {
  const BuiltLine& c = GetParam();
  for (const std::string& name : {std::string(c.adapter), std::string(c.adapter) + ".exe"}) {
    SCOPED_TRACE(name);
    test::TempDir tools;
    test::InstallFakeTool(tools.path(), name, "exit 7\n");

    const test::ProgramResult r = Run(c, tools.path() + ":/usr/bin:/bin");

    EXPECT_EQ(r.status, 7) << r.err;
    const auto runs = test::ReadFakeRuns(tools.path());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, name);
    EXPECT_EQ(runs[0].workingFolder, dir_.path());
    EXPECT_EQ(runs[0].args, ArgumentsOf(c.line(src_, wav_)));
  }
}

TEST_P(AdapterRunTest, ASourceItCannotDecodeFailsAndLeavesNoFile) {
  const BuiltLine& c = GetParam();
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  TAVRIX_REQUIRE_TOOL("faad");
  std::filesystem::create_directories(std::filesystem::path(src_).parent_path());
  test::WriteFile(src_, std::string(4096, 'x'));
  const std::vector<std::string> listing = test::ListFolder(dir_.path());

  const test::ProgramResult r = Run(c, "/usr/bin:/bin", tools_ / "stdout");

  EXPECT_NE(r.status, 0);
  if (std::string(c.adapter) == "neroaacdec") {
    EXPECT_EQ(r.status, 255);  // read as -1: a decoding error
  }
  EXPECT_NE(r.err.find(std::string(c.adapter) + ": "), std::string::npos) << r.err;
  EXPECT_EQ(test::ListFolder(dir_.path()), listing);
}

TEST_P(AdapterRunTest, WithoutItsSubstituteItNamesThePackageAndExits127) {
  const BuiltLine& c = GetParam();
  std::filesystem::create_directories(std::filesystem::path(src_).parent_path());
  test::WriteFile(src_, std::string(4096, 'x'));

  const test::ProgramResult r = Run(c, tools_.path());

  EXPECT_EQ(r.status, 127);
  const char* package = std::string(c.adapter) == "neroaacdec" ? "faad" : "ffmpeg";
  EXPECT_NE(r.err.find(std::string("(Debian package ") + package + ")"), std::string::npos) << r.err;
  EXPECT_FALSE(test::Exists(wav_));
}

std::string LineName(const ::testing::TestParamInfo<BuiltLine>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Builders, AdapterRunTest, ::testing::ValuesIn(kBuiltLines), LineName);
INSTANTIATE_TEST_SUITE_P(Builders, PassThroughTest,
                         ::testing::Values(kBuiltLines[0], kBuiltLines[1], kBuiltLines[2], kBuiltLines[3],
                                           kBuiltLines[4], kWavegainLine),
                         LineName);

// Lines a builder never gives: a usage failure, nothing started.
TEST(DecoderAdapterArgumentsTest, ListsOutsideTheBuildersAreRefused) {
  test::TempDir dir;
  const std::pair<const char*, std::vector<std::string>> kLines[] = {
      {"besweet", {"-core(", "-input", "a.ac3", "-output", "b.wav", ")"}},
      {"besweet", {"-core(", "-2ch", "-input", "a.ac3", "-output", "b.wav", ")", "-azid(", "-g", ")"}},
      {"besweet", {"-core(", "-2ch", "-input", "a.ac3", "-output", "b.wav"}},
      {"wmadec", {"-b", "16", "-r", "44100", "a.wma"}},
      {"wmadec", {"-b", "24", "-r", "44100", "-n", "2", "a.wma"}},
      {"wmadec", {"-b", "16", "-r", "fast", "-n", "2", "a.wma"}},
      {"wmadec", {}},
      {"neroaacdec", {"-if", "a.m4a", "b.wav"}},
      {"neroaacdec", {"-of", "b.wav", "-if", "a.m4a"}},
  };
  for (const auto& [adapter, args] : kLines) {
    SCOPED_TRACE(std::string(adapter) + " " + (args.empty() ? "" : args.back()));
    test::ProgramRun run;
    run.program = test::AdapterPath(adapter);
    run.args = args;
    run.folder = dir.path();
    run.path = dir.path();  // nothing to start: a refused list never gets as far
    const test::ProgramResult r = test::RunProgram(run);
    EXPECT_EQ(r.status, 2) << r.err;  // the usage error of every adapter
    EXPECT_TRUE(test::ListFolder(dir.path()).empty());
  }
}

}  // namespace
}  // namespace tavrix
