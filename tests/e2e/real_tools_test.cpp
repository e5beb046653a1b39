// The encoder and decoder steps with the real Debian tools on a generated tone: each result must
// be a valid file of its format with the tone's length, and decoding it back must give the tone's
// WAV (bit for bit for the lossless formats).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "aac/ExtractAdts.h"
#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "tests/support/StepContextParts.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"
#include "tests/tools/DecoderStep.h"
#include "tools/EncodeJob.h"

namespace tavrix {
namespace {

using test::ReadFile;

constexpr std::uint32_t kRate = 44100;
// The multiplication comes first, so the integer division is exact: 44100 * 3 / 2 = 66150 frames.
// It has to agree with kSeconds, because some checks count frames and others measure seconds.
constexpr std::uint32_t kFrames = kRate * 3 / 2;  // 1.5 s
constexpr double kSeconds = 1.5;

// Reads `size` bytes, lowest first: 44 AC 00 00 gives 0xAC44 = 44100. The cast to uint8_t keeps
// bytes from 0x80 up from being sign-extended. `size` may be at most 4, and the caller has to make
// sure that the bytes exist.
std::uint32_t Le(const std::string& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = 0; i < size; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(b[at + i])} << (8 * i);
  return v;
}

// The same with the highest byte first, as MPEG, FLAC and ID3v2 headers store their numbers.
std::uint32_t Be(const std::string& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = 0; i < size; ++i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
  return v;
}

// 1.5 s of a 440 Hz tone, 44100 Hz, 16-bit stereo, behind a canonical header.
std::string ToneWav() {
  return test::ToneWav({.levelDb = -12.25, .seconds = kSeconds, .frequency = 440});
}

struct WavFile {
  std::uint32_t channels = 0, rate = 0, bits = 0;
  std::string samples;
};

// Walks the RIFF chunks of a PCM WAV.
std::optional<WavFile> ParseWav(const std::string& b) {
  // Bytes 4 to 7, the RIFF size, are not looked at; the walk is bounded by the real length of `b`.
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
  WavFile wav;
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::uint32_t size = Le(b, at + 4, 4);
    // The fields read below end at offset 24 from the chunk's start: 8 bytes of chunk header and
    // the 16 bytes of a plain PCM format.
    if (id == "fmt " && size >= 16 && at + 24 <= b.size()) {
      // 1 is plain PCM and 0xFFFE the extensible form; the latter is accepted without reading its
      // subformat.
      if (Le(b, at + 8, 2) != 1 && Le(b, at + 8, 2) != 0xFFFE) return std::nullopt;
      wav.channels = Le(b, at + 10, 2);
      wav.rate = Le(b, at + 12, 4);
      wav.bits = Le(b, at + 22, 2);
      haveFormat = true;
    } else if (id == "data") {
      // Samples mean nothing without their format, so a data chunk ahead of "fmt " is refused.
      if (!haveFormat) return std::nullopt;
      // A declared size beyond the end of the file is cut to the bytes really there, so the length
      // is measured on actual samples.
      wav.samples = b.substr(at + 8, std::min<std::size_t>(size, b.size() - at - 8));
      return wav;
    }
    // RIFF pads chunks to an even length: a chunk of 5 bytes moves the walk on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// A decoded tone: CD format, about the tone's length, and not silent.
void ExpectToneWav(const std::string& path, const std::string& original, bool lossless) {
  const std::optional<WavFile> wav = ParseWav(ReadFile(path));
  // ASSERT leaves only this function, so the lines after the call in the calling test still run.
  ASSERT_TRUE(wav) << path << " is no PCM WAV";
  EXPECT_EQ(wav->channels, 2u);
  EXPECT_EQ(wav->rate, kRate);
  EXPECT_EQ(wav->bits, 16u);
  // A stereo frame of 16-bit samples takes 4 bytes: 264600 bytes / 4 / 44100 = 1.5 s.
  const double seconds = wav->samples.size() / 4.0 / kRate;
  // The margin of 0.15 s, 6615 frames, leaves room for the delay and padding that lossy codecs
  // add.
  EXPECT_NEAR(seconds, kSeconds, 0.15) << path;
  int loudest = 0;
  // Steps over single samples, so both channels count. The cast to int16_t brings the sign back:
  // bytes FF FF read as 65535 and become -1.
  for (std::size_t i = 0; i + 1 < wav->samples.size(); i += 2)
    loudest = std::max(loudest, std::abs(static_cast<std::int16_t>(Le(wav->samples, i, 2))));
  EXPECT_GT(loudest, 4000) << path;
  if (lossless) {
    // Compared inside EXPECT_TRUE, so that a mismatch prints the path and not the sample bytes.
    // `original` must itself be a WAV that ParseWav accepts, since its result is dereferenced
    // directly.
    EXPECT_TRUE(wav->samples == ParseWav(original)->samples) << path;
  }
}

// The first MPEG audio frame header after an ID3v2 tag, if any.
std::size_t FirstFrame(const std::string& b) {
  std::size_t at = 0;
  // The tag's size is stored in four bytes of 7 bits each and leaves out the 10-byte tag header:
  // 00 00 02 01 is 2 * 128 + 1 = 257, so the frame starts at 267. Without a tag the result is 0;
  // whether a frame really starts there is for the caller to check.
  if (b.compare(0, 3, "ID3") == 0)
    at = 10 + (Be(b, 6, 1) << 21 | Be(b, 7, 1) << 14 | Be(b, 8, 1) << 7 | Be(b, 9, 1));
  return at;
}

void ExpectMp3(const std::string& b) {
  const std::size_t at = FirstFrame(b);
  // Covers everything read below, up to the frame count's last byte at offset 47. The tag sits at
  // 36 because a stereo MPEG-1 layer III frame has a 4-byte header and 32 bytes of side
  // information before it.
  ASSERT_GT(b.size(), at + 48);
  ASSERT_EQ(Be(b, at, 2) & 0xFFE0, 0xFFE0u) << "no frame sync";
  EXPECT_EQ((Be(b, at + 1, 1) >> 1) & 3, 1u) << "not layer III";
  // lame's first frame is its Info (CBR) or Xing (VBR) frame, with the frame count.
  const std::string tag = b.substr(at + 36, 4);
  ASSERT_TRUE(tag == "Info" || tag == "Xing") << tag;
  // Bit 0 of the flags says that the frame count is present; without it the four bytes at 44 would
  // be another field.
  ASSERT_TRUE(Be(b, at + 40, 4) & 1);
  // Each MPEG-1 layer III frame holds 1152 samples per channel, so between 52 and 63 frames pass:
  // 52 give about 1.36 s and 63 about 1.65 s.
  const double seconds = Be(b, at + 44, 4) * 1152.0 / kRate;
  EXPECT_NEAR(seconds, kSeconds, 0.15);
}

// The length comes from the file's size, which works only at a constant bit rate and with nothing
// but frames in the file: at 192 kbit/s, 1.5 s is 36000 bytes.
void ExpectMp2(const std::string& b, std::uint32_t kbps, bool mono) {
  ASSERT_GT(b.size(), 4u);
  ASSERT_EQ(Be(b, 0, 2) & 0xFFE0, 0xFFE0u) << "no frame sync";
  EXPECT_EQ((Be(b, 1, 1) >> 1) & 3, 2u) << "not layer II";
  constexpr std::uint32_t kLayer2Rates[] = {0,   32,  48,  56,  64,  80,  96, 112,
                                            128, 160, 192, 224, 256, 320, 384};
  // The upper four bits of the third header byte index the table: 10 is 192 kbit/s and 6 is 96.
  EXPECT_EQ(kLayer2Rates[Be(b, 2, 1) >> 4], kbps);
  // The top two bits of the fourth byte are the channel mode; 3 is a single channel, the other
  // values have two.
  EXPECT_EQ(Be(b, 3, 1) >> 6 == 3, mono);
  const double seconds = b.size() * 8.0 / (kbps * 1000.0);
  EXPECT_NEAR(seconds, kSeconds, 0.15);
}

void ExpectFlac(const std::string& b) {
  // 42 bytes are the "fLaC" mark, a 4-byte block header and the 34 bytes of STREAMINFO.
  ASSERT_GT(b.size(), 42u);
  ASSERT_EQ(b.substr(0, 4), "fLaC");
  // The top bit only marks the last metadata block, so it is masked off before the type is
  // compared.
  ASSERT_EQ(Be(b, 4, 1) & 0x7F, 0u) << "STREAMINFO first";
  const std::size_t info = 8;
  // The rate takes 20 bits, so the low four of these 24 belong to the next fields: 0A C4 4x gives
  // 0x0AC44 = 44100.
  EXPECT_EQ(Be(b, info + 10, 3) >> 4, kRate);
  EXPECT_EQ(((Be(b, info + 12, 1) >> 1) & 7) + 1, 2u);
  // A 36-bit count: the low four bits of one byte, then four whole bytes. It is widened before the
  // shift, as shifting a 32-bit value by 32 is undefined.
  const std::uint64_t total = (std::uint64_t{Be(b, info + 13, 1) & 0x0F} << 32) | Be(b, info + 14, 4);
  EXPECT_EQ(total, kFrames);
}

void ExpectWavPack(const std::string& b) {
  ASSERT_GT(b.size(), 32u);
  ASSERT_EQ(b.substr(0, 4), "wvpk");
  EXPECT_EQ(Le(b, 12, 4), kFrames);  // total samples of the file
}

// Only the mark is checked here; length and sound are judged after decoding, by ExpectToneWav.
void ExpectMusepack(const std::string& b) {
  ASSERT_GT(b.size(), 4u);
  EXPECT_EQ(b.substr(0, 4), "MPCK");  // SV8
}

class RealToolTest : public ::testing::Test, public test::StepContextParts {
 protected:
  RealToolTest() {
    // The blanks in folder and file names make each step prove that its paths reach the tool as
    // single arguments.
    for (const char* folder : {"in dir", "out dir", "back dir"})
      std::filesystem::create_directories(dir_ / folder);
    tone_ = dir_ / "in dir/Tone 1.wav";
    test::WriteFile(tone_, ToneWav());
    settings_.SetHidden(1);
    // wavpack 5 takes a second file name for another input: the shims put the output name
    // after -o, as the tools' version 4 took it. Everything else reaches the real tool as built.
    for (const char* tool : {"wavpack", "wvunpack"}) {
      const std::string shim = shims_ / (std::string(tool) + ".exe");
      // The loop goes over the original arguments while its body rebuilds the list: the first pass
      // empties it and the last puts -o in front of the final argument, so "a.wav b.wv" becomes
      // "a.wav -o b.wv". The exec names the tool without ".exe", so the shim does not start
      // itself.
      test::WriteFile(
          shim, std::string("#!/bin/sh\nn=$#; i=0\nfor a do\n  i=$((i+1))\n  [ \"$i\" -eq 1 ] && set --\n"
                            "  [ \"$i\" -eq \"$n\" ] && set -- \"$@\" -o\n  set -- \"$@\" \"$a\"\ndone\n"
                            "exec ") +
                    tool + " \"$@\"\n");
      chmod(shim.c_str(), 0755);
    }
  }

  // A job that encodes the tone to "out dir".
  JobRecord EncodeJobFor(int formatId) {
    JobRecord job;
    job.sourcePath = tone_;
    job.sourceExt = "wav";
    // The base has no extension; the tests expect the step to add the format's own.
    job.targetBase = dir_ / "out dir/Tone 1";
    job.formatId = formatId;
    return job;
  }

  // A job that decodes `path` to "back dir".
  JobRecord DecodeJobFor(const std::string& path, const std::string& extension) {
    JobRecord job;
    job.sourcePath = path;
    job.sourceExt = extension;
    job.targetBase = dir_ / "back dir/Tone 1";
    return job;
  }

  // Falls back to the usual folders when PATH is unset, since a std::string must not be built from
  // a null pointer.
  static std::string OriginalPath() { return std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"; }

  test::TempDir dir_;
  test::TempDir shims_;
  // The guards take their paths from dir_ and shims_, so both folders must stay declared above
  // them. Members are destroyed in reverse order, the guards before the folders.
  test::CurrentDirGuard cwd_{dir_.path()};
  test::PathGuard path_{shims_.path() + ":" + OriginalPath()};
  std::string tone_;
};

using Decode = int (*)(JobRecord& job, StepContext& ctx);

struct RoundTrip {
  const char* name;
  std::vector<const char*> tools;
  int formatId;
  // A plain function pointer, so the lambdas in the table cannot capture anything; the same goes
  // for `check`.
  void (*setup)(JobRecord& job);
  const char* extension;
  void (*check)(const std::string& bytes);
  Decode decode;  // nullptr: no decoder of ours reads this format back with a Debian tool
  // Asks ExpectToneWav for identical samples; it has no effect where `decode` is null.
  bool lossless;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) {
  *os << c.name;
}

// The names become parts of test names, so they must be unique and made of letters and digits. In
// the Mp2 rows the bit rate and channel count set by `setup` have to match the arguments given to
// ExpectMp2.
const RoundTrip kRoundTrips[] = {
    {"Mp3Cbr",
     {"lame"},
     kFormatMp3,
     [](JobRecord& j) { j.lameQuality = 2, j.bitrateMode = kModeCbr, j.mp3Bitrate = 128, j.channelMode = 2; },
     "mp3",
     ExpectMp3,
     test::DecoderStep<Decoder::Mp3>,
     false},
    {"Mp3Vbr",
     {"lame"},
     kFormatMp3,
     [](JobRecord& j) { j.lameQuality = 2, j.bitrateMode = kModeVbr, j.mp3VbrIndex = 5, j.channelMode = 0; },
     "mp3",
     ExpectMp3,
     test::DecoderStep<Decoder::Mp3>,
     false},
    {"Flac",
     {"flac"},
     kFormatFlac,
     [](JobRecord& j) { j.flacLevel = 5; },
     "flac",
     ExpectFlac,
     test::DecoderStep<Decoder::Flac>,
     true},
    {"WavPack",
     {"wavpack", "wvunpack"},
     kFormatWv,
     [](JobRecord& j) { j.wavpackMode = 1; },
     "wv",
     ExpectWavPack,
     test::DecoderStep<Decoder::WavPack>,
     true},
    {"Musepack",
     {"mpcenc", "mpcdec"},
     kFormatMpc,
     [](JobRecord& j) { j.mpcEncoder = 1, j.mpcQuality = 5; },
     "mpc",
     ExpectMusepack,
     test::DecoderStep<Decoder::Mpc>,
     false},
    {"Mp2Stereo",
     {"twolame"},
     kFormatMp2,
     [](JobRecord& j) { j.channelMode = 2, j.mp2Bitrate = 192, j.secondaryNumber = 3; },
     "mp2",
     [](const std::string& b) { ExpectMp2(b, 192, false); },
     nullptr,
     false},
    {"Mp2Mono",
     {"twolame"},
     kFormatMp2,
     [](JobRecord& j) { j.channelMode = 1, j.mp2Bitrate = 96, j.secondaryNumber = -1; },
     "mp2",
     [](const std::string& b) { ExpectMp2(b, 96, true); },
     nullptr,
     false},
};

// RealToolTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RoundTripTest : public RealToolTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RoundTripTest, EncodesAValidFileAndDecodesItBack) {
  const RoundTrip& c = GetParam();
  for (const char* tool : c.tools) TAVRIX_REQUIRE_TOOL(tool);

  JobRecord encode = EncodeJobFor(c.formatId);
  c.setup(encode);
  ASSERT_EQ(EncodeJob(encode, ctx_), kOk);
  ASSERT_EQ(encode.outputPath, dir_ / ("out dir/Tone 1." + std::string(c.extension)));
  // Written under a private name beside it, with the result's extension.
  EXPECT_EQ(test::MaskPrivateNames(encode.stagedPath), dir_ / ("out dir/<P>." + std::string(c.extension)));
  // The bytes are read from stagedPath, not from outputPath, which only names where the result is
  // meant to go. A failed ASSERT inside the check does not stop the decoding below.
  c.check(ReadFile(encode.stagedPath));
  if (c.decode == nullptr) return;

  JobRecord decode = DecodeJobFor(encode.stagedPath, c.extension);
  ASSERT_EQ(c.decode(decode, ctx_), kOk);
  // Decoding redirects the job: sourcePath now names the WAV in "back dir", and that is the file
  // compared with the tone.
  EXPECT_EQ(test::MaskPrivateNames(decode.sourcePath), dir_ / "back dir/<P>.wav");
  ExpectToneWav(decode.sourcePath, ReadFile(tone_), c.lossless);
}

INSTANTIATE_TEST_SUITE_P(Debian, RoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

// AAC and DTS samples need an encoder Debian's audio tools do not all have: faac for AAC, else
// ffmpeg for both. Without one the test is skipped.
class EncodedSampleTest : public RealToolTest {
 protected:
  // Runs a shell command line; true when it exits with 0.
  static bool Shell(const std::string& line) { return std::system((line + " >/dev/null 2>&1").c_str()) == 0; }
  std::string Sample(const std::string& name) const { return dir_ / ("in dir/" + name); }
};

TEST_F(EncodedSampleTest, FaadDecodesAnAdtsStream) {
  TAVRIX_REQUIRE_TOOL("faad");
  const std::string aac = Sample("Tone 1.aac");
  // faac is preferred, and ffmpeg is tried only when faac is absent; if faac is there but fails,
  // the test is skipped.
  const bool made = test::RealToolAvailable("faac")
                        ? Shell("faac -o '" + aac + "' '" + tone_ + "'")
                        : test::RealToolAvailable("ffmpeg") &&
                              Shell("ffmpeg -y -i '" + tone_ + "' -c:a aac -b:a 128k -f adts '" + aac + "'");
  if (!made) GTEST_SKIP() << "no AAC encoder (faac or ffmpeg)";

  JobRecord job = DecodeJobFor(aac, "aac");
  ASSERT_EQ(DecodeToWav(Decoder::AacFaad, job, ctx_), kOk);
  ExpectToneWav(job.sourcePath, ReadFile(tone_), false);
}

TEST_F(EncodedSampleTest, FaadTakesTheAdtsStreamOutOfAnMp4) {
  TAVRIX_REQUIRE_TOOL("faad");
  const std::string mp4 = dir_ / "out dir/Tone 1.tmp.mp4";
  const bool made = test::RealToolAvailable("faac")
                        ? Shell("faac -w -o '" + mp4 + "' '" + tone_ + "'")
                        : test::RealToolAvailable("ffmpeg") &&
                              Shell("ffmpeg -y -i '" + tone_ + "' -c:a aac -b:a 128k -f mp4 '" + mp4 + "'");
  if (!made) GTEST_SKIP() << "no AAC encoder (faac or ffmpeg)";

  JobRecord job = EncodeJobFor(kFormatAac);
  // Stands in for the encoder step, which is not run here: ExtractAdts takes the MP4 from
  // outputPath, writes the .aac beside it and removes the MP4.
  job.outputPath = mp4;
  ASSERT_EQ(ExtractAdts(job, ctx_), kOk);
  EXPECT_FALSE(test::Exists(mp4));
  const std::string adts = ReadFile(dir_ / "out dir/Tone 1.aac");
  ASSERT_GT(adts.size(), 7u);
  // The mask keeps the 12 sync bits and the two layer bits, which are 0 in ADTS, and ignores the
  // MPEG version and CRC bits: FF F1 and FF F9 both pass, while an MP3 header FF FB gives 0xFFF2
  // and fails.
  EXPECT_EQ(Be(adts, 0, 2) & 0xFFF6, 0xFFF0u) << "no ADTS header";
  JobRecord back = DecodeJobFor(dir_ / "out dir/Tone 1.aac", "aac");
  ASSERT_EQ(DecodeToWav(Decoder::AacFaad, back, ctx_), kOk);
  ExpectToneWav(back.sourcePath, ReadFile(tone_), false);
}

TEST_F(EncodedSampleTest, DtsdecWritesTheWavThroughStandardOutput) {
  TAVRIX_REQUIRE_TOOL("dtsdec");
  const std::string dts = Sample("Tone 1.dts");
  // ffmpeg marks its DTS encoder as experimental and refuses to use it without "-strict -2".
  if (!test::RealToolAvailable("ffmpeg") ||
      !Shell("ffmpeg -y -i '" + tone_ + "' -c:a dca -strict -2 -f dts '" + dts + "'"))
    GTEST_SKIP() << "no DTS encoder (ffmpeg)";

  JobRecord job = DecodeJobFor(dts, "dts");
  ASSERT_EQ(DecodeToWav(Decoder::Dts, job, ctx_), kOk);
  ExpectToneWav(job.sourcePath, ReadFile(tone_), false);
}

}  // namespace
}  // namespace tavrix
