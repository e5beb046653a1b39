// Every output format and every source type through the built tavrix-cli with the real Debian
// tools and the adapters: a generated tone converted with each panel's default options and with
// the encoder variants that have a substitute, each result decoded back independently (ffprobe
// and ffmpeg) with its length, channels and rate as asked, and not silent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "tests/cli/CliProcess.h"
#include "tests/e2e/ProbeAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"

namespace tavrix::test {
namespace {

using Strings = std::vector<std::string>;

constexpr int kRate = 44100;
constexpr double kSeconds = 1.5;
constexpr double kLengthTolerance = 0.1;
constexpr int kAudiblePeak = 1000;  // the tone's peak is 8000 on the 16-bit scale

// 1.5 s of 440 Hz in stereo: 16-bit behind a plain header, or 24-bit behind the extensible
// header flac writes for it.
std::string ToneWav(int bits) {
  return test::ToneWav({.bits = static_cast<std::uint16_t>(bits),
                        .levelDb = -12.25,
                        .seconds = kSeconds,
                        .frequency = 440,
                        .extensible = bits > 16});
}

// Whether build/adapters holds a program of one of these names (the adapter a row needs is
// built with the rest, so a missing one is a failure).
bool AdapterBuilt(const Strings& names) {
  for (const std::string& name : names)
    if (Exists(std::string(TAVRIX_ADAPTERS_DIR) + "/" + name)) return true;
  return false;
}

// The settings every conversion here shares: results into `out`, tool output on standard
// error (shown), no ReplayGain.
Strings CliArguments(const std::string& out, const Strings& sets, const std::string& source) {
  Strings args{"--set", "UseSrcPath=0", "--set", "Path=" + out + "/", "--set", "Hidden=0", "--set", "Norm=0"};
  for (const std::string& set : sets) args.insert(args.end(), {"--set", set});
  args.push_back(source);
  return args;
}

class FormatMatrix : public ::testing::Test {
 protected:
  FormatMatrix() {
    for (const char* folder : {"in dir", "out dir", "work"})
      std::filesystem::create_directories(dir_ / folder);
  }

  // Converts `source` with `sets`; expects "[Ok]", exactly `result` as new file in the output
  // folder, and the source folder as it was (but for a WAV moved to WAV output, as designed: then
  // the result holds the source's bytes).
  void Convert(const std::string& source, const Strings& sets, const std::string& result,
               bool movesSource = false) {
    Strings before = ListFolder(dir_ / "in dir");
    const std::string sourceBytes = ReadFile(source);
    const CliResult run = RunTavrixCli(dir_ / "work", CliArguments(dir_ / "out dir", sets, source));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("[Ok]"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(ListFolder(dir_ / "out dir"), Strings{result}) << run.err;
    if (movesSource) {
      std::erase(before, FileNamePart(source));
      EXPECT_EQ(ReadFile(dir_ / ("out dir/" + result)), sourceBytes);
    } else {
      EXPECT_EQ(ReadFile(source), sourceBytes);
    }
    EXPECT_EQ(ListFolder(dir_ / "in dir"), before);
  }

  void ExpectTone(const std::string& path, int channels, int rate = kRate) {
    const std::optional<ProbedAudio> audio = ProbeAudio(path);
    ASSERT_TRUE(audio) << path << " cannot be decoded";
    EXPECT_EQ(audio->channels, channels) << path;
    EXPECT_EQ(audio->sampleRate, rate) << path;
    EXPECT_NEAR(audio->seconds, kSeconds, kLengthTolerance) << path;
    EXPECT_GT(audio->peak, kAudiblePeak) << path;
  }

  TempDir dir_;
};

// ---------------------------------------------------------------------------------------------
// WAV to every output format.

struct OutputRow {
  const char* name;
  Strings sets;        // Type (the format list position) and the panel options
  const char* ext;     // of the result
  int channels;        // as asked
  Strings adapters;    // one of these must be built (empty: none needed)
  Strings tools;       // real Debian tools the job needs
  bool also24 = true;  // run with the 24-bit tone as well
  bool movesSource = false;
  int rate = kRate;  // of the result: Opus is always 48 kHz
};

const Strings kFfmpeg{"ffmpeg"};
const Strings kOpusenc{"opusenc"};
constexpr int kOpusRate = 48000;

const std::vector<OutputRow>& OutputRows() {
  static const std::vector<OutputRow> rows = {
      // AAC and MP4: the default profile, iTunes, on its stand-in; faac's profiles and the LC
      // variants of the other encoders have a substitute.
      {"AacItunes", {"Type=0"}, ".aac", 2, {}, {"ffmpeg", "faad"}},
      {"Mp4Itunes", {"Type=1"}, ".mp4", 2, {}, {"ffmpeg"}},
      {"AacFaacLc", {"Type=0", "AACProfile=6"}, ".aac", 2, {"faac"}, kFfmpeg},
      {"AacFaacMain", {"Type=0", "AACProfile=7"}, ".aac", 2, {"faac"}, kFfmpeg, false},
      {"AacFaacLtp", {"Type=0", "AACProfile=8"}, ".aac", 2, {"faac"}, kFfmpeg, false},
      {"AacNeroLc", {"Type=0", "AACProfile=11"}, ".aac", 2, {"neroAacEnc", "neroaacenc"}, kFfmpeg, false},
      {"AacWinampLc", {"Type=0", "AACProfile=14"}, ".aac", 2, {"enc_aacplus"}, kFfmpeg, false},
      {"Mp4FaacLc", {"Type=1", "AACProfile=6"}, ".mp4", 2, {"faac"}, kFfmpeg},
      {"Mp4FaacMain", {"Type=1", "AACProfile=7"}, ".mp4", 2, {"faac"}, kFfmpeg, false},
      {"Mp4FaacLtp", {"Type=1", "AACProfile=8"}, ".mp4", 2, {"faac"}, kFfmpeg, false},
      {"Mp4NeroLc", {"Type=1", "AACProfile=11"}, ".mp4", 2, {"neroAacEnc", "neroaacenc"}, kFfmpeg, false},
      {"ApeNormal", {"Type=2"}, ".ape", 2, {"mac"}, {"jmac", "java"}},
      {"ApeFast", {"Type=2", "APE=0"}, ".ape", 2, {"mac"}, {"jmac", "java"}, false},
      {"ApeInsane", {"Type=2", "APE=4"}, ".ape", 2, {"mac"}, {"jmac", "java"}, false},
      {"Flac", {"Type=3"}, ".flac", 2, {}, {"flac"}},
      {"Mp2", {"Type=4"}, ".mp2", 2, {}, {"twolame"}},
      {"Mp2Mono", {"Type=4", "MP2CH=1", "TLCBR=7"}, ".mp2", 1, {}, {"twolame"}, false},
      {"Mp3Vbr", {"Type=5"}, ".mp3", 2, {}, {"lame"}},
      {"Mp3Cbr", {"Type=5", "MP3TP2=1"}, ".mp3", 2, {}, {"lame"}, false},
      {"Mp3Abr", {"Type=5", "MP3TP2=2"}, ".mp3", 2, {}, {"lame"}, false},
      {"Mp3Mono", {"Type=5", "MP3CH=1"}, ".mp3", 1, {}, {"lame"}, false},
      {"MpcSv7", {"Type=6"}, ".mpc", 2, {"mppenc"}, {"mpcenc"}},
      {"MpcSv8", {"Type=6", "MPCSV=1"}, ".mpc", 2, {"mpcenc"}, {"mpcenc"}},
      {"Ogg", {"Type=8"}, ".ogg", 2, {"venc"}, {"oggenc"}},
      {"OggLowest", {"Type=8", "OGG=0"}, ".ogg", 2, {"venc"}, {"oggenc"}, false},
      {"OggHighest", {"Type=8", "OGG=12"}, ".ogg", 2, {"venc"}, {"oggenc"}, false},
      {"Tta", {"Type=9"}, ".tta", 2, {"ttaenc"}, kFfmpeg},
      {"Wav", {"Type=10"}, ".wav", 2, {}, {}, true, true},
      {"WmaStandard8", {"Type=11"}, ".wma", 2, {"WM8EUTIL", "wm8eutil"}, kFfmpeg},
      {"Wma9StandardCbr", {"Type=11", "WMAPR=1"}, ".wma", 2, {"cscript"}, kFfmpeg, false},
      {"WvHigh", {"Type=12"}, ".wv", 2, {"wavpack"}, {"wavpack"}},
      {"WvFast", {"Type=12", "WV=0"}, ".wv", 2, {"wavpack"}, {"wavpack"}, false},
      {"WvVeryHigh", {"Type=12", "WV=2"}, ".wv", 2, {"wavpack"}, {"wavpack"}, false},
      {"Opus", {"Type=13"}, ".opus", 2, {}, kOpusenc, true, false, kOpusRate},
      {"OpusCbrMono", {"Type=13", "OPUSTP=1", "OPUSCH=1"}, ".opus", 1, {}, kOpusenc, false, false, kOpusRate},
      {"OpusAbr", {"Type=13", "OPUSTP=2", "OPUSCH=2"}, ".opus", 2, {}, kOpusenc, false, false, kOpusRate},
  };
  return rows;
}

struct OutputCase {
  const OutputRow* row;
  int bits;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
  *os << c.row->name << ", " << c.bits << "-bit";
}

class WavToFormat : public FormatMatrix, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(WavToFormat, ResultPlaysAsAsked) {
  const OutputRow& row = *GetParam().row;
  if (!row.adapters.empty()) {
    ASSERT_TRUE(AdapterBuilt(row.adapters)) << "adapter missing from build/adapters";
  }
  for (const std::string& tool : row.tools) TAVRIX_REQUIRE_TOOL(tool);
  TAVRIX_REQUIRE_TOOL("ffprobe");

  const std::string source = dir_ / "in dir/Tone 1.wav";
  WriteFile(source, ToneWav(GetParam().bits));
  Convert(source, row.sets, std::string("Tone 1") + row.ext, row.movesSource);
  ExpectTone(dir_ / (std::string("out dir/Tone 1") + row.ext), row.channels, row.rate);
}

std::vector<OutputCase> OutputCases() {
  std::vector<OutputCase> cases;
  for (const OutputRow& row : OutputRows()) {
    cases.push_back({&row, 16});
    if (row.also24) cases.push_back({&row, 24});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, WavToFormat, ::testing::ValuesIn(OutputCases()),
                         [](const ::testing::TestParamInfo<OutputCase>& info) {
                           return std::string(info.param.row->name) + "_" + std::to_string(info.param.bits);
                         });

// ---------------------------------------------------------------------------------------------
// Every source type the routing table accepts, to FLAC.

enum class Maker { Ffmpeg, Mpcenc, Jmac, Wavpack };

struct SourceRow {
  const char* name;
  const char* ext;
  Maker maker;
  Strings makerArgs;  // ffmpeg's output options
  Strings adapters;   // one of these must be built (empty: none needed)
  Strings tools;      // real Debian tools decoding it
  Strings sets;       // further settings
  int rate = kRate;   // of the FLAC made from it: an Opus stream decodes at 48 kHz
};

// OFR is routed too, but no free decoder exists: its failure is checked below.
const std::vector<SourceRow>& SourceRows() {
  static const std::vector<SourceRow> rows = {
      {"Mp3", "mp3", Maker::Ffmpeg, {"-c:a", "libmp3lame", "-b:a", "128k"}, {}, {"lame"}, {}},
      {"Aif", "aif", Maker::Ffmpeg, {"-c:a", "pcm_s16be"}, {}, {"lame"}, {}},
      {"Wav", "wav", Maker::Ffmpeg, {"-c:a", "pcm_s16le"}, {}, {}, {}},
      {"M4aFaad", "m4a", Maker::Ffmpeg, {"-c:a", "aac", "-b:a", "128k"}, {}, {"faad"}, {}},
      {"Mp4Faad", "mp4", Maker::Ffmpeg, {"-c:a", "aac", "-b:a", "128k"}, {}, {"faad"}, {}},
      {"M4aNero",
       "m4a",
       Maker::Ffmpeg,
       {"-c:a", "aac", "-b:a", "128k"},
       {"neroaacdec"},
       {"faad"},
       {"MP4DEC=1"}},
      {"Aac", "aac", Maker::Ffmpeg, {"-c:a", "aac", "-b:a", "128k", "-f", "adts"}, {}, {"faad"}, {}},
      {"Ogg", "ogg", Maker::Ffmpeg, {"-c:a", "libvorbis"}, {}, {"oggdec"}, {}},
      {"Mpc", "mpc", Maker::Mpcenc, {}, {}, {"mpcdec"}, {}},
      {"Ac3", "ac3", Maker::Ffmpeg, {"-c:a", "ac3"}, {"besweet"}, kFfmpeg, {}},
      {"Avi", "avi", Maker::Ffmpeg, {"-c:a", "libmp3lame"}, {"besweet"}, kFfmpeg, {}},
      {"Vob", "vob", Maker::Ffmpeg, {"-c:a", "ac3", "-f", "vob"}, {"besweet"}, kFfmpeg, {}},
      {"Mpa", "mpa", Maker::Ffmpeg, {"-c:a", "mp2", "-f", "mp2"}, {"besweet"}, kFfmpeg, {}},
      {"Mp2", "mp2", Maker::Ffmpeg, {"-c:a", "mp2"}, {"besweet"}, kFfmpeg, {}},
      {"Dts", "dts", Maker::Ffmpeg, {"-c:a", "dca", "-strict", "-2"}, {}, {"dtsdec"}, {}},
      {"Wma", "wma", Maker::Ffmpeg, {"-c:a", "wmav2", "-b:a", "128k"}, {"wmadec"}, kFfmpeg, {}},
      {"Ape", "ape", Maker::Jmac, {}, {"mac"}, {"jmac", "java"}, {}},
      {"Wv", "wv", Maker::Wavpack, {}, {"wvunpack"}, {"wavpack"}, {}},
      {"Flac", "flac", Maker::Ffmpeg, {"-c:a", "flac"}, {}, {}, {}},
      {"Tta", "tta", Maker::Ffmpeg, {"-c:a", "tta"}, {"ttaenc"}, kFfmpeg, {}},
      {"Opus", "opus", Maker::Ffmpeg, {"-c:a", "libopus", "-b:a", "96k"}, {}, {"opusdec"}, {}, kOpusRate},
  };
  return rows;
}

// Makes `target` from the tone WAV `tone` with the row's encoder.
void MakeSource(const SourceRow& row, const std::string& tone, const std::string& target) {
  Strings args;
  switch (row.maker) {
    case Maker::Ffmpeg:
      args = {"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", tone};
      args.insert(args.end(), row.makerArgs.begin(), row.makerArgs.end());
      args.push_back(target);
      break;
    case Maker::Mpcenc:
      args = {"mpcenc", "--silent", "--overwrite", tone, target};
      break;
    case Maker::Jmac:
      args = {"jmac", "c2", tone, target};
      break;
    case Maker::Wavpack:
      args = {"wavpack", "-q", "-y", tone, "-o", target};
      break;
  }
  ASSERT_TRUE(ProgramOutput(args)) << args.front() << " could not make " << target;
  ASSERT_TRUE(Exists(target));
}

const Strings& MakerTools(Maker maker) {
  static const Strings kTools[] = {{"ffmpeg"}, {"mpcenc"}, {"jmac", "java"}, {"wavpack"}};
  return kTools[static_cast<int>(maker)];
}

void PrintTo(const SourceRow* row, std::ostream* os) {
  *os << row->name;
}

class SourceToFlac : public FormatMatrix, public ::testing::WithParamInterface<const SourceRow*> {};

TEST_P(SourceToFlac, IsRead) {
  const SourceRow& row = *GetParam();
  if (!row.adapters.empty()) {
    ASSERT_TRUE(AdapterBuilt(row.adapters)) << "adapter missing from build/adapters";
  }
  for (const std::string& tool : MakerTools(row.maker)) TAVRIX_REQUIRE_TOOL(tool);
  for (const std::string& tool : row.tools) TAVRIX_REQUIRE_TOOL(tool);
  TAVRIX_REQUIRE_TOOL("flac");
  TAVRIX_REQUIRE_TOOL("ffprobe");

  const std::string tone = dir_ / "work/tone.wav";
  WriteFile(tone, ToneWav(16));
  const std::string source = dir_ / (std::string("in dir/Tone 1.") + row.ext);
  MakeSource(row, tone, source);
  if (HasFatalFailure()) return;
  Strings sets{"Type=3"};
  sets.insert(sets.end(), row.sets.begin(), row.sets.end());
  Convert(source, sets, "Tone 1.flac");
  ExpectTone(dir_ / "out dir/Tone 1.flac", 2, row.rate);
}

std::vector<const SourceRow*> SourceCases() {
  std::vector<const SourceRow*> cases;
  for (const SourceRow& row : SourceRows()) cases.push_back(&row);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Sources, SourceToFlac, ::testing::ValuesIn(SourceCases()),
                         [](const ::testing::TestParamInfo<const SourceRow*>& info) {
                           return std::string(info.param->name);
                         });

// OptimFROG has no free encoder or decoder: both directions fail as a missing ofr, and nothing
// is written.
TEST_F(FormatMatrix, OptimFrogFailsAsAMissingTool) {
  const std::string wav = dir_ / "in dir/Tone 1.wav", ofr = dir_ / "in dir/Tone 2.ofr";
  WriteFile(wav, ToneWav(16));
  WriteFile(ofr, "OFR not really");
  for (const auto& [source, type] : {std::pair{wav, "Type=7"}, std::pair{ofr, "Type=3"}}) {
    const Strings before = ListFolder(dir_ / "in dir");
    const CliResult run = RunTavrixCli(dir_ / "work", CliArguments(dir_ / "out dir", {type}, source));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("[Ошибка: Не запустился ofr]"), std::string::npos) << run.out;
    EXPECT_TRUE(ListFolder(dir_ / "out dir").empty());
    EXPECT_EQ(ListFolder(dir_ / "in dir"), before);
  }
}

// ---------------------------------------------------------------------------------------------
// The lossless formats there and back: the samples come back bit for bit, behind a plain header.

// The bytes of a WAV's data chunk.
std::string WavSamples(const std::string& wav) {
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    const std::uint32_t size = static_cast<std::uint8_t>(wav[at + 4]) |
                               static_cast<std::uint8_t>(wav[at + 5]) << 8 |
                               static_cast<std::uint8_t>(wav[at + 6]) << 16 |
                               static_cast<std::uint32_t>(static_cast<std::uint8_t>(wav[at + 7])) << 24;
    if (wav.compare(at, 4, "data") == 0) return wav.substr(at + 8, size);
    at += 8 + std::size_t{size} + (size & 1);
  }
  return {};
}

struct LosslessRow {
  const char* name;
  const char* type;
  const char* ext;
  Strings adapters;
  Strings tools;
  bool plainHeader;  // false: the decoder restores the source's own header (WavPack)
};

void PrintTo(const LosslessRow& row, std::ostream* os) {
  *os << row.name;
}

class LosslessRoundTrip : public FormatMatrix, public ::testing::WithParamInterface<LosslessRow> {};

TEST_P(LosslessRoundTrip, GivesTheSamplesBack) {
  const LosslessRow& row = GetParam();
  if (!row.adapters.empty()) {
    ASSERT_TRUE(AdapterBuilt(row.adapters)) << "adapter missing from build/adapters";
  }
  for (const std::string& tool : row.tools) TAVRIX_REQUIRE_TOOL(tool);

  for (int bits : {16, 24}) {
    SCOPED_TRACE(bits);
    const std::string tone = ToneWav(bits);
    const std::string wav = dir_ / "in dir/Tone 1.wav";
    WriteFile(wav, tone);
    const std::string encoded = std::string("Tone 1") + row.ext;
    Convert(wav, {row.type}, encoded);
    std::filesystem::remove(wav);
    std::filesystem::rename(dir_ / ("out dir/" + encoded), dir_ / ("in dir/" + encoded));

    Convert(dir_ / ("in dir/" + encoded), {"Type=10"}, "Tone 1.wav");
    const std::string back = ReadFile(dir_ / "out dir/Tone 1.wav");
    EXPECT_TRUE(WavSamples(back) == WavSamples(tone)) << WavSamples(back).size() << " bytes of samples";
    if (row.plainHeader) {
      EXPECT_EQ(back.substr(20, 2), std::string("\x01\x00", 2)) << "not a plain PCM header";
    }
    std::filesystem::remove(dir_ / ("in dir/" + encoded));
    std::filesystem::remove(dir_ / "out dir/Tone 1.wav");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LosslessRoundTrip,
    ::testing::Values(LosslessRow{"Tta", "Type=9", ".tta", {"ttaenc"}, kFfmpeg, true},
                      LosslessRow{"Ape", "Type=2", ".ape", {"mac"}, {"jmac", "java", "ffmpeg"}, true},
                      LosslessRow{"Wv", "Type=12", ".wv", {"wavpack", "wvunpack"}, {"wavpack"}, false}),
    [](const ::testing::TestParamInfo<LosslessRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// WavPack both ways beside a file of the source's name in the other format: WavPack 5 given
// the output name as a second file would have written over it.

TEST_F(FormatMatrix, WavPackNeverWritesBesideTheSource) {
  ASSERT_TRUE(AdapterBuilt({"wavpack"}) && AdapterBuilt({"wvunpack"}))
      << "adapter missing from build/adapters";
  TAVRIX_REQUIRE_TOOL("wavpack");
  TAVRIX_REQUIRE_TOOL("wvunpack");
  TAVRIX_REQUIRE_TOOL("ffprobe");

  const std::string wav = dir_ / "in dir/song.wav", wv = dir_ / "in dir/song.wv";
  WriteFile(dir_ / "work/tone.wav", ToneWav(16));
  ASSERT_TRUE(ProgramOutput({"wavpack", "-q", "-y", dir_ / "work/tone.wav", "-o", wv}));
  const std::string neighbour = ToneWav(24);  // not what decoding song.wv gives
  WriteFile(wav, neighbour);
  const std::string wvBytes = ReadFile(wv);

  // song.wav → WV; song.wv stands beside it.
  Convert(wav, {"Type=12"}, "song.wv");
  ExpectTone(dir_ / "out dir/song.wv", 2);
  EXPECT_EQ(ReadFile(wv), wvBytes);
  std::filesystem::remove(dir_ / "out dir/song.wv");

  // song.wv → WAV and → FLAC; song.wav stands beside it.
  for (const auto& [type, result] : {std::pair{"Type=10", "song.wav"}, std::pair{"Type=3", "song.flac"}}) {
    Convert(wv, {type}, result);
    ExpectTone(dir_ / (std::string("out dir/") + result), 2);
    EXPECT_EQ(ReadFile(wav), neighbour);
    std::filesystem::remove(dir_ / (std::string("out dir/") + result));
  }
}

}  // namespace
}  // namespace tavrix::test
