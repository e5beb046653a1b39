// The pure parts of the codec adapters: how each reads the program's argument list, what it makes
// of its tools' answers, and the plain PCM copy of an extensible WAV.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "adapters/mac/ApeHeader.h"
#include "adapters/mac/MacArguments.h"
#include "adapters/support/Ffmpeg.h"
#include "adapters/support/WavLayout.h"
#include "adapters/venc/VencArguments.h"
#include "adapters/wavpack/WavpackArguments.h"
#include "tests/adapters/WavBytes.h"
#include "tests/support/TestSupport.h"

namespace tavrix::adapters {
namespace {

using Args = std::vector<std::string>;

TEST(WavpackArguments, OutputNameMovesBehindDashO) {
  struct Row {
    Args in, out;
  };
  const Row rows[] = {
      {{"wavpack", "-y", "-m", "-f", "a b.wav", "c d.wv"},
       {"wavpack", "-y", "-m", "-f", "a b.wav", "-o", "c d.wv"}},
      {{"wvunpack", "-y", "x.wv", "y.wav"}, {"wvunpack", "-y", "x.wv", "-o", "y.wav"}},
      // Already in the new form, one file only, or an option last: as given.
      {{"wvunpack", "-y", "x.wv", "-o", "y.wav"}, {"wvunpack", "-y", "x.wv", "-o", "y.wav"}},
      {{"wavpack", "-y", "x.wav"}, {"wavpack", "-y", "x.wav"}},
      {{"wavpack", "x.wav", "-h"}, {"wavpack", "x.wav", "-h"}},
      {{"wavpack"}, {"wavpack"}},
  };
  for (const Row& row : rows) EXPECT_EQ(WithOutputOption(row.in), row.out) << row.in.back();
}

TEST(WavpackArguments, MajorVersionOfTheFirstLine) {
  EXPECT_EQ(WavpackMajorVersion("wavpack 5.6.0\nlibwavpack 5.6.0\n"), 5);
  EXPECT_EQ(WavpackMajorVersion("wvunpack 4.80.0\n"), 4);
  EXPECT_EQ(WavpackMajorVersion("wavpack 12.1"), 12);
  EXPECT_EQ(WavpackMajorVersion("unknown option\n5"), std::nullopt);
  EXPECT_EQ(WavpackMajorVersion(""), std::nullopt);
}

TEST(VencArguments, QualityWithinOggencsRange) {
  struct Row {
    std::string option;
    std::optional<int> quality;
  };
  const Row rows[] = {{"-q-2", -1}, {"-q-1", -1}, {"-q0", 0},    {"-q4", 4},  {"-q10", 10},
                      {"-q11", 10}, {"-q", {}},   {"-q4.5", {}}, {"-x4", {}}, {"-q 4", {}}};
  for (const Row& row : rows) {
    const auto job = ParseVencArguments({"venc", row.option, "in.wav", "out.ogg"});
    ASSERT_EQ(job.has_value(), row.quality.has_value()) << row.option;
    if (!job) continue;
    EXPECT_EQ(job->quality, *row.quality) << row.option;
    EXPECT_EQ(OggencArguments(*job, "tmp.ogg"),
              (Args{"oggenc", "-Q", "-q", std::to_string(*row.quality), "-o", "tmp.ogg", "in.wav"}));
  }
  EXPECT_FALSE(ParseVencArguments({"venc", "-q4", "in.wav"}));
}

TEST(MacArguments, EncodeLevelsAndDecode) {
  struct Row {
    std::string mode;
    bool valid, decode;
    int level;
  };
  const Row rows[] = {{"-c1000", true, false, 1},  {"-c3000", true, false, 3},  {"-c5000", true, false, 5},
                      {"-d", true, true, 0},       {"-c6000", false, false, 0}, {"-c0000", false, false, 0},
                      {"-c2500", false, false, 0}, {"-c2", false, false, 0},    {"-v", false, false, 0}};
  for (const Row& row : rows) {
    const auto job = ParseMacArguments({"mac", "a.wav", "b.ape", row.mode});
    ASSERT_EQ(job.has_value(), row.valid) << row.mode;
    if (!job) continue;
    EXPECT_EQ(job->decode, row.decode);
    EXPECT_EQ(job->level, row.level);
    EXPECT_EQ(job->source, "a.wav");
    EXPECT_EQ(job->target, "b.ape");
  }
  EXPECT_FALSE(ParseMacArguments({"mac", "a.wav", "-c2000"}));
}

// A descriptor-form header as Monkey's Audio 3.99 writes it.
std::string ApeHeaderBytes(std::uint32_t blocksPerFrame, std::uint32_t finalBlocks, std::uint32_t frames) {
  std::string b = "MAC ";
  test::PutLe(b, 3990, 2);
  test::PutLe(b, 0, 2);
  test::PutLe(b, 52, 4);  // descriptor bytes
  test::PutLe(b, 24, 4);  // header bytes
  b.resize(52, '\0');
  test::PutLe(b, 2000, 2);
  test::PutLe(b, 0, 2);
  test::PutLe(b, blocksPerFrame, 4);
  test::PutLe(b, finalBlocks, 4);
  test::PutLe(b, frames, 4);
  test::PutLe(b, 16, 2);
  test::PutLe(b, 2, 2);
  test::PutLe(b, 44100, 4);
  return b;
}

TEST(ApeHeader, TotalFramesFromTheHeader) {
  test::TempDir dir;
  const std::string path = dir / "a.ape";
  test::WriteFile(path, ApeHeaderBytes(73728, 66150, 1));
  EXPECT_EQ(ApeTotalFrames(path), 66150u);
  test::WriteFile(path, ApeHeaderBytes(73728, 100, 3));
  EXPECT_EQ(ApeTotalFrames(path), 2u * 73728 + 100);
  test::WriteFile(path, ApeHeaderBytes(73728, 100, 3).substr(0, 60));  // cut short
  EXPECT_EQ(ApeTotalFrames(path), std::nullopt);
  test::WriteFile(path, std::string(500, 'x'));  // no APE file (what a failed jmac may leave)
  EXPECT_EQ(ApeTotalFrames(path), std::nullopt);
  test::WriteFile(path, "");
  EXPECT_EQ(ApeTotalFrames(path), std::nullopt);
  EXPECT_EQ(ApeTotalFrames(dir / "missing.ape"), std::nullopt);
}

TEST(WavLayout, ExtensibleBecomesAPlainCopyWithTheSameSamples) {
  test::TempDir dir;
  for (bool extensible : {false, true}) {
    for (int bits : {16, 24}) {
      const std::string src = dir / "src.wav", dst = dir / "dst.wav";
      const std::string original = test::WavBytes(bits, 1000, extensible);
      test::WriteFile(src, original);
      const std::optional<WavLayout> layout = ReadWavLayout(src);
      ASSERT_TRUE(layout);
      EXPECT_EQ(layout->Extensible(), extensible);
      EXPECT_EQ(layout->bitsPerSample, bits);
      EXPECT_EQ(layout->channels, 2);
      EXPECT_EQ(layout->sampleRate, 44100u);
      EXPECT_EQ(layout->Frames(), 1000u);

      ASSERT_TRUE(WritePlainPcm(src, *layout, dst));
      const std::string copy = test::ReadFile(dst);
      EXPECT_EQ(copy.size(), 44 + 1000u * 2 * bits / 8);
      EXPECT_EQ(copy.substr(20, 2), std::string("\x01\x00", 2));  // WAVE_FORMAT_PCM
      EXPECT_EQ(test::SamplesOf(copy), test::SamplesOf(original));
      const std::optional<WavLayout> again = ReadWavLayout(dst);
      ASSERT_TRUE(again);
      EXPECT_FALSE(again->Extensible());
      EXPECT_EQ(again->Frames(), 1000u);
      EXPECT_EQ(test::ReadFile(src), original);
    }
  }
}

// The layouts some Debian encoder refuses, each made into the plain form: a chunk before
// `fmt ` (as wvunpack restores it) and float samples, which become 24-bit integers.
TEST(WavLayout, EveryOtherLayoutBecomesThePlainForm) {
  test::TempDir dir;
  const std::string src = dir / "src.wav", dst = dir / "dst.wav";

  // A JUNK chunk first, then a plain 16-bit format.
  std::string samples;
  for (int i = 0; i < 20; ++i) test::PutLe(samples, static_cast<std::uint32_t>(i * 1000), 2);
  const std::string plain = test::PcmWav({44100, 2, 16, false}, samples);
  std::string junkFirst = "RIFF";
  test::PutLe(junkFirst, static_cast<std::uint32_t>(plain.size() - 8 + 12), 4);
  junkFirst += "WAVEJUNK";
  test::PutLe(junkFirst, 4, 4);
  junkFirst += std::string(4, '\0') + plain.substr(12);
  test::WriteFile(src, junkFirst);
  std::optional<WavLayout> layout = ReadWavLayout(src);
  ASSERT_TRUE(layout);
  EXPECT_FALSE(layout->Plain());
  ASSERT_TRUE(WritePlainPcm(src, *layout, dst));
  EXPECT_EQ(test::ReadFile(dst), plain);
  layout = ReadWavLayout(dst);
  ASSERT_TRUE(layout);
  EXPECT_TRUE(layout->Plain());

  // 32-bit float: full scale, half, a value past full scale (clipped), silence.
  std::string floats;
  for (float v : {1.0f, -1.0f, 0.5f, -0.5f, 2.0f, 0.0f}) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    test::PutLe(floats, bits, 4);
  }
  std::string floatWav = test::PcmWav({96000, 2, 32, false}, floats);
  floatWav[20] = 3;  // IEEE float
  test::WriteFile(src, floatWav);
  layout = ReadWavLayout(src);
  ASSERT_TRUE(layout);
  EXPECT_TRUE(layout->floating);
  EXPECT_FALSE(layout->Plain());
  EXPECT_EQ(layout->Frames(), 3u);
  ASSERT_TRUE(WritePlainPcm(src, *layout, dst));
  std::string expected;
  for (std::uint32_t v : {0x7FFFFFu, 0x800000u, 0x400000u, 0xC00000u, 0x7FFFFFu, 0u})
    test::PutLe(expected, v, 3);
  EXPECT_EQ(test::ReadFile(dst), test::PcmWav({96000, 2, 24, false}, expected));
}

TEST(WavLayout, OddSampleBytesGetThePadByte) {
  test::TempDir dir;
  // 24-bit mono, 3 frames: 9 bytes of samples.
  std::string wav = "RIFF";
  test::PutLe(wav, 4 + 8 + 16 + 8 + 10, 4);
  wav += "WAVEfmt ";
  test::PutLe(wav, 16, 4);
  for (auto [v, size] : {std::pair{1, 2}, {1, 2}, {8000, 4}, {24000, 4}, {3, 2}, {24, 2}})
    test::PutLe(wav, v, size);
  wav += "data";
  test::PutLe(wav, 9, 4);
  wav += std::string("123456789", 9) + '\0';
  const std::string src = dir / "odd.wav", dst = dir / "plain.wav";
  test::WriteFile(src, wav);
  const std::optional<WavLayout> layout = ReadWavLayout(src);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->Frames(), 3u);
  ASSERT_TRUE(WritePlainPcm(src, *layout, dst));
  EXPECT_EQ(test::ReadFile(dst), wav);
}

TEST(WavLayout, RefusesWhatIsNoIntegerPcmWav) {
  test::TempDir dir;
  const std::string path = dir / "x.wav";
  std::string floatWav = test::WavBytes(16, 10, false);
  floatWav[20] = 3;  // IEEE float
  std::string noData = test::WavBytes(16, 10, false);
  noData.resize(noData.find("data"));
  for (const std::string& bytes :
       {floatWav, noData, std::string("RIFF\x10\0\0\0WAVE", 12), std::string("fLaC")}) {
    test::WriteFile(path, bytes);
    EXPECT_FALSE(ReadWavLayout(path));
  }
  EXPECT_FALSE(ReadWavLayout(dir / "missing.wav"));
}

TEST(WavLayout, StreamedDataSizeRunsToTheEnd) {
  test::TempDir dir;
  const std::string path = dir / "x.wav";
  std::string wav = test::WavBytes(16, 100, false);
  const std::size_t size = wav.find("data") + 4;
  wav.replace(size, 4, std::string("\xFF\xFF\xFF\xFF", 4));
  test::WriteFile(path, wav);
  const std::optional<WavLayout> layout = ReadWavLayout(path);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->Frames(), 100u);
}

TEST(Ffmpeg, PcmCodecOfTheSourceSampleSize) {
  struct Row {
    const char* probe;
    const char* codec;
  };
  const Row rows[] = {
      {"sample_fmt=s32p\nbits_per_raw_sample=24\n", "pcm_s24le"},
      {"sample_fmt=s16\nbits_per_raw_sample=N/A\n", "pcm_s16le"},
      {"sample_fmt=s16p\nbits_per_raw_sample=16\n", "pcm_s16le"},
      {"sample_fmt=s32\nbits_per_raw_sample=0\n", "pcm_s32le"},
      {"sample_fmt=u8\n", "pcm_u8"},
      {"sample_fmt=fltp\n", "pcm_s16le"},
      {"", "pcm_s16le"},
  };
  for (const Row& row : rows) EXPECT_EQ(PcmCodecFor(row.probe), row.codec) << row.probe;
}

}  // namespace
}  // namespace tavrix::adapters
