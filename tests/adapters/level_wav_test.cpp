// wavegain's reading of 16- and 24-bit PCM against its general path through libsndfile: the same
// gain within 0.1 dB and the same samples, for mono and stereo, every dither and the limiter.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "adapters/replaygain/LevelWav.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"

namespace tavrix {
namespace {

using adapters::Dither;
using adapters::WavegainRequest;

struct Signal {
  const char* name;
  test::WavFormat format;
  double seconds;
  double levelDb;  // peak of each of the two tones
};

// Two tones per channel, different on each, with a little deterministic noise under them.
std::string SignalWav(const Signal& s) {
  const auto frames = static_cast<std::uint32_t>(s.seconds * s.format.rate);
  const double fullScale = std::ldexp(1.0, s.format.bits - 1) - 1;
  const double amplitude = fullScale * std::pow(10.0, s.levelDb / 20.0);
  std::uint32_t noise = 12345;
  std::string samples;
  for (std::uint32_t i = 0; i < frames; ++i) {
    for (int c = 0; c < s.format.channels; ++c) {
      const double t = static_cast<double>(i) / s.format.rate;
      noise = noise * 1664525u + 1013904223u;
      const double value = amplitude *
                               (std::sin(2 * M_PI * (220.0 + 110 * c) * t) +
                                0.5 * std::sin(2 * M_PI * (3000.0 + 500 * c) * t)) /
                               1.5 +
                           fullScale * 1e-3 * (static_cast<double>(noise >> 8) / (1 << 24) - 0.5);
      test::PutLe(samples, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(value))),
                  s.format.bits / 8);
    }
  }
  return test::PcmWav(s.format, samples);
}

struct Samples {
  int channels = 0;
  int rate = 0;
  int format = 0;
  std::vector<int> values;  // at full scale 2^31
};

// Read back by libsndfile.
Samples Read(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  Samples samples;
  if (file == nullptr) return samples;
  samples.channels = info.channels;
  samples.rate = info.samplerate;
  samples.format = info.format & SF_FORMAT_SUBMASK;
  samples.values.resize(static_cast<std::size_t>(info.frames * info.channels));
  samples.values.resize(
      static_cast<std::size_t>(sf_readf_int(file, samples.values.data(), info.frames) * info.channels));
  sf_close(file);
  return samples;
}

double Rms(const std::vector<int>& values) {
  double sum = 0;
  for (int v : values) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(values.size()));
}

struct Level {
  Dither dither;
  bool limiter;
  double extraGainDb;
};

class LevelWavTest : public ::testing::Test {
 protected:
  // The temporary file goes into the current folder: each run in a folder of its own.
  LevelWavTest() : before_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
  ~LevelWavTest() override { std::filesystem::current_path(before_); }

  // The WAV levelled both ways; expects both to succeed.
  std::pair<Samples, Samples> LevelBothWays(const std::string& bytes, const Level& level) {
    WavegainRequest request;
    request.apply = true;
    request.limiter = level.limiter;
    request.extraGainDb = level.extraGainDb;
    request.dither = level.dither;
    request.wav = dir_ / "fast.wav";
    test::WriteFile(request.wav, bytes);
    EXPECT_EQ(adapters::LevelWav(request, "wavegain"), 0);
    WavegainRequest reference = request;
    reference.wav = dir_ / "reference.wav";
    test::WriteFile(reference.wav, bytes);
    EXPECT_EQ(adapters::LevelWavThroughLibsndfile(reference, "wavegain"), 0);
    EXPECT_EQ(test::ListFolder(dir_.path()), (std::vector<std::string>{"fast.wav", "reference.wav"}));
    return {Read(request.wav), Read(reference.wav)};
  }

  test::TempDir dir_;
  std::filesystem::path before_;
};

const Signal kSignals[] = {
    {"Stereo16", {44100, 2, 16, false}, 3.7, -14},
    {"Mono16", {48000, 1, 16, false}, 2.0, -30},
    {"Stereo24", {44100, 2, 24, true}, 2.2, -40},
    {"Mono24", {96000, 1, 24, false}, 1.3, -8},
};

const Level kLevels[] = {
    {Dither::Off, false, 0},           {Dither::Off, true, 12},
    {Dither::Plain, true, 0},          {Dither::Plain, false, 6},
    {Dither::LightShaping, false, -6}, {Dither::MediumShaping, true, 6},
    {Dither::HeavyShaping, true, 12},  {Dither::HeavyShaping, false, -12},
};

TEST_F(LevelWavTest, IntegerPcmIsLevelledAsTheGeneralPathDoes) {
  for (const Signal& signal : kSignals) {
    const std::string bytes = SignalWav(signal);
    for (const Level& level : kLevels) {
      SCOPED_TRACE(std::string(signal.name) + " dither " + std::to_string(static_cast<int>(level.dither)) +
                   (level.limiter ? " limiter" : "") + " gain " + std::to_string(level.extraGainDb));
      const auto [fast, reference] = LevelBothWays(bytes, level);
      ASSERT_EQ(fast.values.size(), reference.values.size());
      ASSERT_FALSE(reference.values.empty());
      EXPECT_EQ(fast.channels, signal.format.channels);
      EXPECT_EQ(fast.rate, static_cast<int>(signal.format.rate));
      EXPECT_EQ(fast.format, reference.format);
      EXPECT_NEAR(20 * std::log10(Rms(fast.values) / Rms(reference.values)), 0.0, 0.1);
      // Sample by sample: a step of the last bit where the two gains round apart; with noise
      // shaping such a step is fed back and the two shaped noises part, staying noise-sized.
      const double step = std::ldexp(1.0, 32 - signal.format.bits);
      const bool shaped = level.dither >= Dither::LightShaping;
      double largest = 0;
      double squares = 0;
      for (std::size_t i = 0; i < fast.values.size(); ++i) {
        const double difference = std::fabs(static_cast<double>(fast.values[i]) - reference.values[i]) / step;
        largest = std::max(largest, difference);
        squares += difference * difference;
      }
      EXPECT_LE(largest, shaped ? 64 : 1);
      EXPECT_LE(std::sqrt(squares / static_cast<double>(fast.values.size())), shaped ? 4 : 1);
    }
  }
}

TEST_F(LevelWavTest, AStreamedHeaderGoesTheGeneralWayWithTheSameResult) {
  // A decoder writing to a pipe leaves the data size unknown.
  std::string bytes = SignalWav({"Stereo16", {44100, 2, 16, false}, 1.0, -20});
  const std::size_t data = bytes.find("data");
  ASSERT_NE(data, std::string::npos);
  bytes.replace(data + 4, 4, "\xff\xff\xff\xff");
  const auto [fast, reference] = LevelBothWays(bytes, {Dither::Off, true, 0});
  EXPECT_EQ(fast.values, reference.values);
  EXPECT_EQ(fast.values.size(), 88200u);
}

TEST_F(LevelWavTest, UnderFourHundredMillisecondsIsSilenceAndKeepsItsLevel) {
  const std::string bytes = SignalWav({"Short", {44100, 2, 16, false}, 0.3, -20});
  const auto [fast, reference] = LevelBothWays(bytes, {Dither::Off, false, 0});
  EXPECT_EQ(fast.values, reference.values);
  const std::string source = dir_ / "source.wav";
  test::WriteFile(source, bytes);
  EXPECT_EQ(Read(source).values, fast.values);
}

}  // namespace
}  // namespace tavrix
