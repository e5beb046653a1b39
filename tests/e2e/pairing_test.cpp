// Every source type to every output that works here, through the built tavrix-cli with the real
// Debian tools and the adapters: one short file of each kind (WAV of every sample kind, mono to
// 5.1, 22.05 to 96 kHz, and every compressed type the routing reads) dropped at once per output
// format. Each result decodes (ffmpeg, independently) to its source's length with its channels
// and rate, or within the output's documented limits; a layout the output cannot hold fails that
// job alone, with no result and its source kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/e2e/ProbeAudio.h"
#include "tests/support/TestSupport.h"

namespace tavrix::test {
namespace {

using Strings = std::vector<std::string>;

constexpr double kSeconds = 1.0;
constexpr double kLengthTolerance = 0.1;

enum class Maker { Ffmpeg, Wavpack, Jmac, Mpcenc };

struct SourceRow {
  const char* stem;
  const char* ext;
  Maker maker;
  Strings codec;  // ffmpeg's output options (Ffmpeg), or how the WAV it starts from is written
  int channels;   // of the source
  int rate;
  int decodedChannels;    // what its decoder gives (the AC3 and MP2 decoder mixes to stereo)
  Strings tools;          // decoding it
  bool floating = false;  // float samples
};

const Strings kPcm16{"-c:a", "pcm_s16le"};

const std::vector<SourceRow>& SourceRows() {
  static const std::vector<SourceRow> rows = {
      {"wav8", "wav", Maker::Ffmpeg, {"-c:a", "pcm_u8"}, 1, 22050, 1, {}},
      {"wav16", "wav", Maker::Ffmpeg, kPcm16, 2, 44100, 2, {}},
      {"wav24", "wav", Maker::Ffmpeg, {"-c:a", "pcm_s24le"}, 6, 48000, 6, {}},
      {"wavfloat", "wav", Maker::Ffmpeg, {"-c:a", "pcm_f32le"}, 2, 96000, 2, {}, true},
      {"flac", "flac", Maker::Ffmpeg, {"-c:a", "flac"}, 2, 44100, 2, {"flac"}},
      {"wvwavpack", "wv", Maker::Wavpack, kPcm16, 2, 44100, 2, {"wavpack"}},
      {"wvffmpeg", "wv", Maker::Ffmpeg, {"-c:a", "wavpack"}, 2, 48000, 2, {"wavpack"}},
      {"ape", "ape", Maker::Jmac, kPcm16, 2, 44100, 2, {"jmac", "java", "ffmpeg"}},
      {"tta", "tta", Maker::Ffmpeg, {"-c:a", "tta"}, 2, 44100, 2, {"ffmpeg"}},
      {"mpc", "mpc", Maker::Mpcenc, kPcm16, 2, 44100, 2, {"mpcenc", "mpcdec"}},
      {"ogg", "ogg", Maker::Ffmpeg, {"-c:a", "libvorbis"}, 2, 44100, 2, {"oggdec"}},
      {"mp3", "mp3", Maker::Ffmpeg, {"-c:a", "libmp3lame", "-b:a", "128k"}, 2, 44100, 2, {"lame"}},
      {"mp2", "mp2", Maker::Ffmpeg, {"-c:a", "mp2", "-b:a", "192k"}, 2, 48000, 2, {"ffmpeg"}},
      {"m4a", "m4a", Maker::Ffmpeg, {"-c:a", "aac", "-b:a", "128k"}, 2, 44100, 2, {"faad"}},
      {"wma", "wma", Maker::Ffmpeg, {"-c:a", "wmav2", "-b:a", "128k"}, 2, 44100, 2, {"ffmpeg"}},
      {"ac3", "ac3", Maker::Ffmpeg, {"-c:a", "ac3"}, 6, 48000, 2, {"ffmpeg"}},
      {"opus", "opus", Maker::Ffmpeg, {"-c:a", "libopus", "-b:a", "96k"}, 2, 48000, 2, {"opusdec"}},
  };
  return rows;
}

// What an output format takes (its encoder's documented limits).
struct OutputRow {
  const char* name;
  Strings sets;
  const char* ext;
  Strings tools;
  int maxChannels = 0;       // 0: any
  Strings rates = {};        // the sample rates it holds; empty: any
  int maxRate = 0;           // a higher rate is brought down to this one; 0: none
  int fixedChannels = 0;     // the option panel's setting decides: 0: the source's
  int fixedRate = 0;         // likewise
  bool integerOnly = false;  // float samples cannot be held
  Strings bits = {};         // the sample sizes it holds ("8", "16", "24"); empty: any
};

const std::vector<OutputRow>& OutputRows() {
  static const std::vector<OutputRow> rows = {
      {.name = "Aac", .sets = {"Type=0", "AACProfile=6"}, .ext = ".aac", .tools = {"ffmpeg"}},
      {.name = "Mp4", .sets = {"Type=1", "AACProfile=6"}, .ext = ".mp4", .tools = {"ffmpeg"}},
      // jmac encodes one or two channels.
      {.name = "Ape", .sets = {"Type=2"}, .ext = ".ape", .tools = {"jmac", "java"}, .maxChannels = 2},
      // flac reads integer samples only, as its Windows build does.
      {.name = "Flac", .sets = {"Type=3"}, .ext = ".flac", .tools = {"flac"}, .integerOnly = true},
      // MPEG-1 Layer II at the panel's 192 kbit/s: its three rates, two channels.
      {.name = "Mp2",
       .sets = {"Type=4"},
       .ext = ".mp2",
       .tools = {"twolame"},
       .maxChannels = 2,
       .rates = {"32000", "44100", "48000"}},
      // lame brings a rate above MPEG-1's down to 48 kHz.
      {.name = "Mp3",
       .sets = {"Type=5"},
       .ext = ".mp3",
       .tools = {"lame"},
       .maxChannels = 2,
       .maxRate = 48000},
      // Musepack holds two channels and these four rates only.
      {.name = "Mpc",
       .sets = {"Type=6"},
       .ext = ".mpc",
       .tools = {"mpcenc"},
       .maxChannels = 2,
       .rates = {"32000", "37800", "44100", "48000"}},
      {.name = "Ogg", .sets = {"Type=8"}, .ext = ".ogg", .tools = {"oggenc"}},
      {.name = "Tta", .sets = {"Type=9"}, .ext = ".tta", .tools = {"ffmpeg"}},
      {.name = "Wav", .sets = {"Type=10"}, .ext = ".wav", .tools = {}},
      {.name = "Wma",
       .sets = {"Type=11"},
       .ext = ".wma",
       .tools = {"ffmpeg"},
       .fixedChannels = 2,
       .fixedRate = 44100},
      {.name = "Wv", .sets = {"Type=12"}, .ext = ".wv", .tools = {"wavpack"}},
      // Opus plays at 48 kHz whatever rate it was made from.
      {.name = "Opus", .sets = {"Type=13"}, .ext = ".opus", .tools = {"opusenc"}, .fixedRate = 48000},
  };
  return rows;
}

void PrintTo(const OutputRow& row, std::ostream* os) {
  *os << row.name;
}

struct Expected {
  bool converts = true;
  int channels = 0;
  int rate = 0;
};

Expected ExpectedFor(const OutputRow& out, const SourceRow& src) {
  Expected e{true, out.fixedChannels ? out.fixedChannels : src.decodedChannels,
             out.fixedRate ? out.fixedRate : src.rate};
  if (out.maxChannels && src.decodedChannels > out.maxChannels) e.converts = false;
  if (!out.rates.empty() &&
      std::find(out.rates.begin(), out.rates.end(), std::to_string(src.rate)) == out.rates.end())
    e.converts = false;
  if (out.integerOnly && src.floating) e.converts = false;
  if (out.maxRate && e.rate > out.maxRate) e.rate = out.maxRate;
  return e;
}

Strings MakerTools(Maker maker) {
  switch (maker) {
    case Maker::Ffmpeg:
      return {"ffmpeg"};
    case Maker::Wavpack:
      return {"ffmpeg", "wavpack"};
    case Maker::Jmac:
      return {"ffmpeg", "jmac", "java"};
    case Maker::Mpcenc:
      return {"ffmpeg", "mpcenc"};
  }
  return {};
}

// Writes the source with its maker; false when it could not.
bool MakeSource(const SourceRow& row, const std::string& folder, const std::string& target) {
  const std::string tone = "sine=frequency=440:duration=1:sample_rate=" + std::to_string(row.rate);
  const std::string wav = folder + "/" + row.stem + ".tone.wav";
  Strings args{"ffmpeg",
               "-v",
               "error",
               "-nostdin",
               "-y",
               "-f",
               "lavfi",
               "-i",
               tone,
               "-ac",
               std::to_string(row.channels)};
  args.insert(args.end(), row.codec.begin(), row.codec.end());
  args.push_back(row.maker == Maker::Ffmpeg ? target : wav);
  if (!ProgramOutput(args)) return false;
  Strings encode;
  switch (row.maker) {
    case Maker::Ffmpeg:
      return true;
    case Maker::Wavpack:
      encode = {"wavpack", "-q", "-y", wav, "-o", target};
      break;
    case Maker::Jmac:
      encode = {"jmac", "c2", wav, target};
      break;
    case Maker::Mpcenc:
      encode = {"mpcenc", "--silent", "--overwrite", wav, target};
      break;
  }
  const bool made = ProgramOutput(encode).has_value();
  std::filesystem::remove(wav);
  return made;
}

class Pairing : public ::testing::TestWithParam<OutputRow> {};

TEST_P(Pairing, EverySourceConverts) {
  const OutputRow& out = GetParam();
  for (const std::string& tool : out.tools) TAVRIX_REQUIRE_TOOL(tool);
  TAVRIX_REQUIRE_TOOL("ffprobe");
  TempDir dir;
  for (const char* folder : {"in", "out", "work"}) std::filesystem::create_directories(dir / folder);

  std::vector<const SourceRow*> sources;
  Strings drop;
  for (const SourceRow& row : SourceRows()) {
    bool tools = true;
    for (const std::string& tool : MakerTools(row.maker)) tools = tools && RealToolAvailable(tool);
    for (const std::string& tool : row.tools) tools = tools && RealToolAvailable(tool);
    if (!tools) {
      if (std::getenv("CI")) ADD_FAILURE() << "missing a tool for " << row.stem;
      continue;
    }
    const std::string path = dir / (std::string("in/") + row.stem + "." + row.ext);
    ASSERT_TRUE(MakeSource(row, dir / "in", path)) << row.stem;
    sources.push_back(&row);
    drop.push_back(path);
  }
  std::vector<std::string> bytes;
  for (const std::string& path : drop) bytes.push_back(ReadFile(path));

  Strings args{"--jobs", "0",        "--set", "UseSrcPath=0", "--set", "Path=" + (dir / "out/"),
               "--set",  "Hidden=1", "--set", "Norm=0"};
  for (const std::string& set : out.sets) args.insert(args.end(), {"--set", set});
  args.insert(args.end(), drop.begin(), drop.end());
  const CliResult run = RunTavrixCli(dir / "work", args);

  const bool movesWav = std::string(out.ext) == ".wav";
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const SourceRow& src = *sources[i];
    SCOPED_TRACE(std::string(src.stem) + " to " + out.name);
    const Expected expected = ExpectedFor(out, src);
    const std::string result = dir / (std::string("out/") + src.stem + out.ext);
    const bool moved = movesWav && std::string(src.ext) == "wav";
    if (!moved) {
      EXPECT_EQ(ReadFile(drop[i]), bytes[i]) << "the source changed";
    }
    if (!expected.converts) {
      EXPECT_FALSE(Exists(result)) << run.out;
      continue;
    }
    const std::optional<ProbedAudio> audio = ProbeAudio(result);
    if (!audio) {
      ADD_FAILURE() << result << " cannot be decoded\n" << run.out << run.err;
      continue;
    }
    EXPECT_EQ(audio->channels, expected.channels);
    EXPECT_EQ(audio->sampleRate, expected.rate);
    EXPECT_NEAR(audio->seconds, kSeconds, kLengthTolerance);
    EXPECT_GT(audio->peak, 1000);
  }
  for (const std::string& name : ListFolder(dir / "out")) {
    EXPECT_FALSE(name.starts_with(".")) << "left behind: " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Outputs, Pairing, ::testing::ValuesIn(OutputRows()),
                         [](const ::testing::TestParamInfo<OutputRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tavrix::test
