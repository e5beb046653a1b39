// ReplayGain by the wavegain adapter: through tavrix-cli with the levels read back from the
// results, and the adapter run alone for what must never harm the WAV.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/e2e/AdapterTestSupport.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::ReadFile;
using test::ReadWavAudio;
using test::Tone;
using test::ToneWav;
using test::WavAudio;
using test::WriteFile;

constexpr int kWavFormatIndex = 10;  // "WAV" in the output format list

// A 1 kHz tone at ReplayGain's reference loudness (-18 LUFS) has an RMS level of -21 dBFS on
// each channel (mono counts as both sides).
constexpr double kReferenceRmsDb = -21.0;

WavAudio AudioOf(const std::string& path) {
  const std::optional<WavAudio> wav = ReadWavAudio(ReadFile(path));
  EXPECT_TRUE(wav) << path << " is no PCM WAV";
  return wav.value_or(WavAudio{});
}

class WavegainCliTest : public ::testing::Test {
 protected:
  WavegainCliTest() {
    std::filesystem::create_directories(dir_ / "in");
    std::filesystem::create_directories(dir_ / "out");
    WriteFile(dir_ / "tavrix.ini", "[Options]\n");
  }

  std::string Source(const std::string& name, const Tone& tone) {
    WriteFile(dir_ / ("in/" + name), ToneWav(tone));
    return "in/" + name;
  }

  // Converts the sources to WAV in out/ with ReplayGain mode `mode` and extra gain `gainDb`.
  test::CliResult Level(const std::vector<std::string>& sources, int mode, int gainDb) {
    std::vector<std::string> args{"--set", "Type=" + std::to_string(kWavFormatIndex),
                                  "--set", "Norm=" + std::to_string(mode),
                                  "--set", "Gain=" + std::to_string(gainDb),
                                  "--set", "UseSrcPath=0",
                                  "--set", "Path=" + (dir_ / "out/"),
                                  "--set", "Hidden=1"};
    args.insert(args.end(), sources.begin(), sources.end());
    return test::RunTavrixCli(dir_.path(), args);
  }

  std::string Result(const std::string& stem) const { return dir_ / ("out/" + stem + ".wav"); }

  test::TempDir dir_;
  // No wavegain of someone's own may stand in for the adapter.
  test::PathGuard path_{"/usr/bin:/bin"};
};

struct TonePair {
  const char* name;
  Tone quiet;
  Tone loud;
  int mode;
};

void PrintTo(const TonePair& c, std::ostream* os) {
  *os << c.name;
}

const TonePair kTonePairs[] = {
    {"Stereo16Bit", {.levelDb = -42}, {.levelDb = -1}, 1},
    {"Stereo24BitAgainst16Bit", {.bits = 24, .levelDb = -50}, {.levelDb = -3}, 1},
    {"MonoAgainstStereo", {.rate = 48000, .channels = 1, .levelDb = -36}, {.levelDb = -2}, 1},
    {"WithHeavyNoiseShaping", {.levelDb = -40}, {.levelDb = -1}, 5},
    {"WithPlainDither", {.bits = 24, .levelDb = -45}, {.bits = 24, .levelDb = -6}, 2},
};

class TonePairTest : public WavegainCliTest, public ::testing::WithParamInterface<TonePair> {};

TEST_P(TonePairTest, AQuietAndALoudToneEndWithinOneDecibel) {
  const TonePair& c = GetParam();
  const std::string quiet = Source("quiet.wav", c.quiet);
  const std::string loud = Source("loud.wav", c.loud);
  const std::string quietBytes = ReadFile(dir_ / quiet);
  const std::string loudBytes = ReadFile(dir_ / loud);

  const test::CliResult r = Level({quiet, loud}, c.mode, 0);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  const WavAudio a = AudioOf(Result("quiet"));
  const WavAudio b = AudioOf(Result("loud"));
  EXPECT_NEAR(a.levelDb, b.levelDb, 1.0);
  EXPECT_NEAR(a.levelDb, kReferenceRmsDb, 0.5);
  EXPECT_NEAR(b.levelDb, kReferenceRmsDb, 0.5);
  // The format and length stay those of each source.
  for (const auto& [result, tone] : {std::pair{a, c.quiet}, std::pair{b, c.loud}}) {
    EXPECT_EQ(result.channels, tone.channels);
    EXPECT_EQ(result.rate, tone.rate);
    EXPECT_EQ(result.bits, tone.bits);
    EXPECT_EQ(result.frames, static_cast<std::uint64_t>(std::lround(tone.seconds * tone.rate)));
  }
  // Only copies are levelled: the sources keep their bytes, and nothing is left behind.
  EXPECT_EQ(ReadFile(dir_ / quiet), quietBytes);
  EXPECT_EQ(ReadFile(dir_ / loud), loudBytes);
  EXPECT_EQ(test::ListFolder(dir_ / "out"), (std::vector<std::string>{"loud.wav", "quiet.wav"}));
}

INSTANTIATE_TEST_SUITE_P(Levels, TonePairTest, ::testing::ValuesIn(kTonePairs),
                         [](const ::testing::TestParamInfo<TonePair>& info) { return info.param.name; });

struct ExtraGain {
  const char* name;
  int mode;
  int gainDb;
};

void PrintTo(const ExtraGain& c, std::ostream* os) {
  *os << c.name;
}

const ExtraGain kExtraGains[] = {
    {"PlusSix", 1, 6},
    {"MinusSix", 1, -6},
    {"PlusTwelveWithDither", 2, 12},
    {"MinusTwelveLightNs", 3, -12},
    {"PlusThreeMediumNs", 4, 3},
    {"MinusOneHeavyNs", 5, -1},
};

class ExtraGainTest : public WavegainCliTest, public ::testing::WithParamInterface<ExtraGain> {};

TEST_P(ExtraGainTest, ShiftsTheLevelByItsValue) {
  const ExtraGain& c = GetParam();
  const std::string source = Source("tone.wav", {.levelDb = -30});

  ASSERT_EQ(Level({source}, 1, 0).status, 0);
  const double reference = AudioOf(Result("tone")).levelDb;
  ASSERT_EQ(Level({source}, c.mode, c.gainDb).status, 0);
  const double shifted = AudioOf(Result("tone")).levelDb;

  EXPECT_NEAR(shifted - reference, c.gainDb, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Gains, ExtraGainTest, ::testing::ValuesIn(kExtraGains),
                         [](const ::testing::TestParamInfo<ExtraGain>& info) { return info.param.name; });

TEST_F(WavegainCliTest, AWavItCannotReadFailsTheJobAndKeepsTheSource) {
  WriteFile(dir_ / "in/bad.wav", std::string("RIFF\x24\x00\x00\x00WAVEjunk that is no format chunk", 40));
  const std::string before = ReadFile(dir_ / "in/bad.wav");
  const std::string good = Source("good.wav", {});

  const test::CliResult r = Level({"in/bad.wav", good}, 1, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("bad.wav ["), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("bad.wav [Ok]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("good.wav [Ok]"), std::string::npos) << r.out;
  EXPECT_EQ(ReadFile(dir_ / "in/bad.wav"), before);
  EXPECT_EQ(test::ListFolder(dir_ / "out"), (std::vector<std::string>{"good.wav"}));
}

TEST_F(WavegainCliTest, ARealWavegainOnPathGetsTheCommandLineInstead) {
  test::TempDir tools;
  test::InstallFakeTool(tools.path(), "wavegain");
  const std::string source = Source("tone.wav", {});
  test::PathGuard path(tools.path() + ":/usr/bin:/bin");

  ASSERT_EQ(Level({source}, 5, -3).status, 0);

  const auto runs = test::ReadFakeRuns(tools.path());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "wavegain");
  EXPECT_EQ(runs[0].workingFolder, dir_ / "out");
  EXPECT_EQ(runs[0].args,
            (std::vector<std::string>{"-t", "-r", "-g", "-3", "-y", "-d", "4", dir_ / "out/tone.tmp.wav"}));
  EXPECT_EQ(ReadFile(Result("tone")), ReadFile(dir_ / source));  // the stand-in left it as it was
}

TEST_F(WavegainCliTest, AWavegainOfSomeonesOwnWritingIntoTheWavLeavesTheSourceAlone) {
  // On PATH the adapter hands it the job; in the run's folder the program finds it first.
  for (const bool inRunFolder : {false, true}) {
    SCOPED_TRACE(inRunFolder ? "in the run's folder" : "on PATH");
    test::TempDir tools;
    const std::string folder = inRunFolder ? dir_.path() : tools.path();
    test::InstallFakeTool(folder, inRunFolder ? "wavegain.exe" : "wavegain", "append $LAST gained\n");
    const std::string source = Source("tone.wav", {});
    const std::string before = ReadFile(dir_ / source);
    test::PathGuard path(tools.path() + ":/usr/bin:/bin");

    Level({source}, 1, 0);

    ASSERT_EQ(test::ReadFakeRuns(folder).size(), 1u);
    EXPECT_EQ(ReadFile(dir_ / source), before);
    EXPECT_EQ(ReadFile(Result("tone")), before + "gained\n");
    for (const char* name : {"wavegain.exe", "wavegain.exe.script", "fake_tool.log"})
      std::filesystem::remove(dir_ / name);
  }
}

// What the program gives wavegain, before the WAV.
const std::vector<std::string> kBuiltArgs{"-t", "-r", "-g", "0", "-y", "-d", "0"};

// The adapter run alone on a WAV in a folder of its own.
class WavegainAdapterTest : public ::testing::Test {
 protected:
  WavegainAdapterTest() { WriteFile(wav_, ToneWav({.levelDb = -30})); }

  test::ProgramResult Run(std::vector<std::string> args, long fileSizeLimit = -1) {
    args.push_back(wav_);
    test::ProgramRun run;
    run.program = test::AdapterPath("wavegain");
    run.args = std::move(args);
    run.folder = dir_.path();
    run.path = "/usr/bin:/bin";
    run.fileSizeLimit = fileSizeLimit;
    return test::RunProgram(run);
  }

  test::TempDir dir_;
  std::string wav_ = dir_ / "song.tmp.wav";
};

struct Failure {
  const char* name;
  std::function<void(const std::string& folder, const std::string& wav)> setup;
  std::vector<std::string> args;
  long fileSizeLimit;
};

void PrintTo(const Failure& c, std::ostream* os) {
  *os << c.name;
}

const Failure kFailures[] = {
    {"NotAWav", [](const std::string&, const std::string& wav) { WriteFile(wav, "RIFF0000WAVEdata"); },
     kBuiltArgs, -1},
    {"EmptyFile", [](const std::string&, const std::string& wav) { WriteFile(wav, ""); }, kBuiltArgs, -1},
    {"FolderFull", [](const std::string&, const std::string&) {}, kBuiltArgs, 4096},
    {"TempNameIsAFolder",
     [](const std::string& folder, const std::string&) {
       std::filesystem::create_directories(folder + "/wavegain.tmp/inside");
     },
     kBuiltArgs, -1},
    {"DitherOutOfRange",
     [](const std::string&, const std::string&) {},
     {"-t", "-r", "-g", "0", "-y", "-d", "5"},
     -1},
    {"GainOutOfRange",
     [](const std::string&, const std::string&) {},
     {"-t", "-r", "-g", "13", "-y", "-d", "0"},
     -1},
    {"GainNotANumber",
     [](const std::string&, const std::string&) {},
     {"-t", "-r", "-g", "3x", "-y", "-d", "0"},
     -1},
    {"UnknownOption", [](const std::string&, const std::string&) {}, {"-t", "-r", "-q", "-y"}, -1},
};

class WavegainFailureTest : public WavegainAdapterTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(WavegainFailureTest, FailsAndLeavesTheWavWhole) {
  const Failure& c = GetParam();
  c.setup(dir_.path(), wav_);
  const std::string before = ReadFile(wav_);
  const std::vector<std::string> listing = test::ListFolder(dir_.path());

  const test::ProgramResult r = Run(c.args, c.fileSizeLimit);

  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("wavegain: "), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(wav_), before);
  EXPECT_EQ(test::ListFolder(dir_.path()), listing);
}

INSTANTIATE_TEST_SUITE_P(Cases, WavegainFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<Failure>& info) { return info.param.name; });

TEST_F(WavegainAdapterTest, AFolderItCannotWriteInFailsAndLeavesTheWavWhole) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes in any folder";
  const std::string before = ReadFile(wav_);
  ASSERT_EQ(chmod(dir_.path().c_str(), 0555), 0);
  const test::ProgramResult r = Run(kBuiltArgs);
  chmod(dir_.path().c_str(), 0755);
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(ReadFile(wav_), before);
  EXPECT_EQ(test::ListFolder(dir_.path()), (std::vector<std::string>{"song.tmp.wav"}));
}

TEST_F(WavegainAdapterTest, ALinkStandingAtItsTemporaryNameIsNotFollowed) {
  test::TempDir elsewhere;
  const std::string victim = elsewhere / "victim.wav";
  WriteFile(victim, "keep these bytes");
  for (const std::string& target : {victim, elsewhere / "not there yet"}) {
    SCOPED_TRACE(target);
    WriteFile(wav_, ToneWav({.levelDb = -30}));
    ASSERT_EQ(symlink(target.c_str(), (dir_ / "wavegain.tmp").c_str()), 0);

    const test::ProgramResult r = Run(kBuiltArgs);

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(AudioOf(wav_).levelDb, kReferenceRmsDb, 0.5);
    EXPECT_EQ(test::ListFolder(dir_.path()), (std::vector<std::string>{"song.tmp.wav"}));
    EXPECT_EQ(test::ListFolder(elsewhere.path()), (std::vector<std::string>{"victim.wav"}));
    EXPECT_EQ(ReadFile(victim), "keep these bytes");
  }
}

TEST_F(WavegainAdapterTest, TheLevelledWavKeepsItsPermissions) {
  ASSERT_EQ(chmod(wav_.c_str(), 0640), 0);
  ASSERT_EQ(Run(kBuiltArgs).status, 0);
  struct stat st {};
  ASSERT_EQ(stat(wav_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(WavegainAdapterTest, WithoutYesItOnlyMeasures) {
  const std::string before = ReadFile(wav_);
  const test::ProgramResult r = Run({"-t", "-r", "-g", "0", "-d", "0"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(wav_), before);
  EXPECT_EQ(test::ListFolder(dir_.path()), (std::vector<std::string>{"song.tmp.wav"}));
}

// Peak of a 16-bit WAV's samples, as a fraction of full scale.
double PeakOf(const std::string& bytes) {
  double peak = 0;
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    const auto s = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                             static_cast<std::uint8_t>(bytes[at + 1]) << 8);
    peak = std::max(peak, std::fabs(s / 32768.0));
  }
  return peak;
}

TEST_F(WavegainAdapterTest, TheLimiterBendsPeaksUnderFullScaleWhereOtherwiseTheyClip) {
  // Loudness weighs 40 Hz little, so levelling it with 12 dB more drives its peaks past full scale.
  const std::string bass = ToneWav({.levelDb = -20, .frequency = 40});
  WriteFile(wav_, bass);
  ASSERT_EQ(Run({"-r", "-g", "12", "-y", "-d", "0"}).status, 0);
  EXPECT_GE(PeakOf(ReadFile(wav_)), 32767 / 32768.0);

  WriteFile(wav_, bass);
  ASSERT_EQ(Run({"-t", "-r", "-g", "12", "-y", "-d", "0"}).status, 0);
  const double peak = PeakOf(ReadFile(wav_));
  EXPECT_LT(peak, 0.99);
  EXPECT_GT(peak, 0.6);
}

}  // namespace
}  // namespace tavrix
