// Opus through the built tavrix-cli with Debian's opus-tools: the panel's bit rate, mode and
// channels reach the file opusenc writes, an Opus source is decoded by opusdec, and the tags of a
// source land in an Opus result. Everything is read back by ffprobe, ffmpeg or mutagen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/e2e/ProbeAudio.h"
#include "tests/e2e/TagTools.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"

namespace tavrix::test {
namespace {

using Strings = std::vector<std::string>;

constexpr double kSeconds = 3.0;

// Noise with a tone in it, so that every rate mode spends about the bits it is given (a bare tone
// lets VBR fall far below its target).
std::string NoisyWav(std::uint16_t channels) {
  constexpr std::uint32_t kRate = 44100;
  std::string samples;
  std::uint32_t seed = 12345;
  const auto frames = static_cast<std::uint32_t>(kRate * kSeconds);
  for (std::uint32_t i = 0; i < frames; ++i) {
    for (std::uint16_t c = 0; c < channels; ++c) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>(seed >> 20) - 2048;
      const int tone = (i / 50 + c) % 2 == 0 ? 3000 : -3000;
      PutLe(samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(noise + tone)), 2);
    }
  }
  return PcmWav({.rate = kRate, .channels = channels}, samples);
}

// ffprobe's key=value lines for the first audio stream and the container.
std::map<std::string, std::string> Probe(const std::string& path) {
  std::map<std::string, std::string> values;
  const auto out = ProgramOutput({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                  "stream=codec_name,channels,sample_rate:format=duration,bit_rate", "-of",
                                  "default=nw=1", path});
  if (!out) return values;
  std::istringstream lines(*out);
  for (std::string line; std::getline(lines, line);)
    if (const auto eq = line.find('='); eq != std::string::npos)
      values[line.substr(0, eq)] = line.substr(eq + 1);
  return values;
}

class OpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TAVRIX_REQUIRE_TOOL("opusenc");
    TAVRIX_REQUIRE_TOOL("opusdec");
    TAVRIX_REQUIRE_TOOL("ffprobe");
    TAVRIX_REQUIRE_TOOL("ffmpeg");
    std::filesystem::create_directories(dir_ / "work");
  }

  CliResult Convert(const Strings& sets, const std::string& source) {
    Strings args{"--set", "Hidden=1"};
    for (const std::string& set : sets) args.insert(args.end(), {"--set", set});
    args.push_back(source);
    return RunTavrixCli(dir_ / "work", args);
  }

  TempDir dir_;
};

// The panel's three lists, as the window stores them, against what the file holds.
TEST_F(OpusTest, BitRateModeAndChannelsReachTheFile) {
  struct Case {
    Strings sets;
    int channels;  // of the result
    int kbps;      // the bit rate asked for
  };
  const Case cases[] = {
      {{"OPUS=4", "OPUSTP=1"}, 2, 64},               // 64 kbit/s, --hard-cbr
      {{"OPUS=9", "OPUSTP=1", "OPUSCH=1"}, 1, 160},  // 160 kbit/s, mono downmix
      {{"OPUS=6", "OPUSTP=2", "OPUSCH=2"}, 2, 96},   // 96 kbit/s, --cvbr
      {{}, 2, 128},                                  // the defaults: 128 kbit/s VBR
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sets));
    const std::string source = dir_ / "noise.wav";
    WriteFile(source, NoisyWav(2));
    Strings sets{"Type=13"};
    sets.insert(sets.end(), c.sets.begin(), c.sets.end());
    const CliResult r = Convert(sets, source);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "noise.wav\nnoise.wav [Ok]\n");
    const std::string result = dir_ / "noise.opus";
    std::map<std::string, std::string> probed = Probe(result);
    EXPECT_EQ(probed["codec_name"], "opus");
    EXPECT_EQ(probed["channels"], std::to_string(c.channels));
    EXPECT_EQ(probed["sample_rate"], "48000");
    EXPECT_NEAR(std::atof(probed["duration"].c_str()), kSeconds, 0.05);
    // The container's overhead and the headers are a few per cent of a 3 s file.
    EXPECT_NEAR(std::atof(probed["bit_rate"].c_str()) / 1000.0, c.kbps, c.kbps * 0.15);
    EXPECT_EQ(ReadFile(source).size(), NoisyWav(2).size());  // the source is kept
    std::filesystem::remove(result);
  }
}

// ReplayGain levels the WAV opusenc is given, as for every other format: the extra gain of -12 dB
// leaves a result about a quarter as loud as the one without.
TEST_F(OpusTest, ReplayGainLevelsWhatOpusencEncodes) {
  ASSERT_TRUE(Exists(std::string(TAVRIX_ADAPTERS_DIR) + "/wavegain")) << "wavegain adapter missing";
  const std::string source = dir_ / "noise.wav";
  int peaks[2] = {};
  const Strings levels[] = {{"Norm=0"}, {"Norm=1", "Gain=-12"}};
  for (int i = 0; i < 2; ++i) {
    WriteFile(source, NoisyWav(2));
    Strings sets{"Type=13"};
    sets.insert(sets.end(), levels[i].begin(), levels[i].end());
    const CliResult r = Convert(sets, source);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::optional<ProbedAudio> audio = ProbeAudio(dir_ / "noise.opus");
    ASSERT_TRUE(audio);
    peaks[i] = audio->peak;
    EXPECT_EQ(ReadFile(source), NoisyWav(2));
    std::filesystem::remove(dir_ / "noise.opus");
  }
  EXPECT_LT(peaks[1], peaks[0] / 2) << peaks[0] << " " << peaks[1];
}

// With "Удалять исходник" the Opus result is decoded back by opusdec and measured before the
// source goes.
TEST_F(OpusTest, TheSourceGoesOnlyOnceItsOpusResultDecodesToItsLength) {
  const std::string source = dir_ / "noise.wav";
  WriteFile(source, NoisyWav(2));
  const CliResult r = RunTavrixCli(dir_ / "work", {"--delete-source", "--set", "Type=13", source});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "noise.wav\nnoise.wav [Ok]\n");
  EXPECT_FALSE(Exists(source));
  EXPECT_EQ(Probe(dir_ / "noise.opus")["codec_name"], "opus");
}

// An .opus source (made by ffmpeg's libopus, not by opus-tools) is scanned in a folder, decoded by
// opusdec and encoded on: its length and channels come through.
TEST_F(OpusTest, AnOpusSourceInAFolderBecomesFlac) {
  TAVRIX_REQUIRE_TOOL("flac");
  std::filesystem::create_directories(dir_ / "album");
  const std::string wav = dir_ / "work/noise.wav";
  WriteFile(wav, NoisyWav(1));
  ASSERT_TRUE(ProgramOutput({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", wav, "-c:a", "libopus", "-b:a",
                             "64k", dir_ / "album/Track 1.opus"}));
  std::filesystem::remove(wav);
  const std::string sourceBytes = ReadFile(dir_ / "album/Track 1.opus");

  const CliResult r = Convert({"Type=3"}, dir_ / "album");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "Track 1.opus\nTrack 1.opus [Ok]\n");
  const std::optional<ProbedAudio> audio = ProbeAudio(dir_ / "album/Track 1.flac");
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->channels, 1);
  EXPECT_EQ(audio->sampleRate, 48000);
  EXPECT_NEAR(audio->seconds, kSeconds, 0.05);
  EXPECT_GT(audio->peak, 1000);
  EXPECT_EQ(ReadFile(dir_ / "album/Track 1.opus"), sourceBytes);
  EXPECT_EQ(ListFolder(dir_ / "album"), (Strings{"Track 1.flac", "Track 1.opus"}));
}

// The seven fields of a tagged FLAC arrive in the Opus result as Vorbis comments, and come back
// from an Opus source.
TEST_F(OpusTest, TagsTravelIntoAndOutOfOpus) {
  TAVRIX_REQUIRE_MUTAGEN();
  TAVRIX_REQUIRE_TOOL("flac");
  const std::string flac = dir_ / "x.flac";
  ASSERT_TRUE(EncodeTone(flac));
  ASSERT_TRUE(WriteFields(flac, "vorbis", kFields));

  CliResult r = Convert({"Type=13"}, flac);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Probe(dir_ / "x.opus")["codec_name"], "opus");
  EXPECT_EQ(ReadFields(dir_ / "x.opus"), kFields);

  std::filesystem::remove(flac);
  r = Convert({"Type=3"}, dir_ / "x.opus");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(ReadFields(dir_ / "x.flac"), kFields);
}

}  // namespace
}  // namespace tavrix::test
