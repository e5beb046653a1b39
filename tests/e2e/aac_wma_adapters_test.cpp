// The AAC and WMA encoder adapters with the real ffmpeg: every encoder variant and WMA profile the
// program builds, run as its exact command line; each result read back by ffprobe and decoded by
// ffmpeg. The profiles without a free encoder fail without leaving a file, and a real tool of the
// adapter's name gets the argument list unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "aac/AacEncoderCommands.h"
#include "aac/BuildAacCommand.h"
#include "engine/OutputFormat.h"
#include "platform/CommandLine.h"
#include "platform/Process.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"
#include "tests/tags/CodePages.h"
#include "tools/BuildWmaCommand.h"
#include "tools/WmaScriptHasAlbum.h"

namespace tavrix {
namespace {

using test::ReadFile;

constexpr double kSeconds = 1.5;
constexpr double kDurationTolerance = 0.1;

std::string OriginalPath() {
  const char* path = std::getenv("PATH");
  return path ? path : "";
}

// The adapters are built into build/adapters/, this test into build/tests/e2e/.
std::string AdaptersFolder() {
  return std::filesystem::weakly_canonical(std::filesystem::path(OwnFolder()) / ".." / ".." / kAdaptersFolder)
      .string();
}

// kSeconds of a 440 Hz tone with some noise (so the encoders have bits to spend), 16-bit PCM.
std::string MusicWav(std::uint32_t rate, std::uint16_t channels) {
  const auto frames = static_cast<std::uint32_t>(rate * kSeconds);
  std::string samples;
  std::uint32_t noise = 12345;
  for (std::uint32_t i = 0; i < frames; ++i) {
    for (std::uint16_t c = 0; c < channels; ++c) {
      noise = noise * 1664525u + 1013904223u;
      const double value =
          6000 * std::sin(2 * M_PI * 440.0 * i / rate) + static_cast<int>(noise >> 20) - 2048;
      test::PutLe(samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    }
  }
  return test::PcmWav({rate, channels, 16}, samples);
}

// Runs a command line as the launcher would (split by the Windows rules, the program searched)
// in `folder`, standard output to `stdoutFile` when given; the exit code, or nothing when it did
// not start.
std::optional<int> RunCommand(const std::string& commandLine, const std::string& folder,
                              const std::string& stdoutFile = {}) {
  LaunchOptions options;
  options.workingFolder = folder;
  options.stdoutFile = stdoutFile;
  const std::optional<pid_t> pid = StartProcess(SplitCommandLine(commandLine), options);
  if (!pid) return std::nullopt;
  WaitProcessEnded(*pid);
  return ReapProcess(*pid);
}

// ffprobe's "key=value" lines for the first audio stream and the container (tags as "TAG:key").
std::map<std::string, std::string> Probe(const std::string& file, const std::string& scratch) {
  const std::string out = scratch + "/probe.txt";
  const std::optional<int> code = RunCommand(
      "ffprobe -v error -select_streams a:0 -show_entries "
      "stream=codec_name,profile,channels,sample_rate,bit_rate:format=format_name:format_tags "
      "-of default=noprint_wrappers=1 " +
          Quoted(file),
      scratch, out);
  std::map<std::string, std::string> values;
  if (code != 0) return values;
  std::istringstream lines(ReadFile(out));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  std::filesystem::remove(out);
  return values;
}

struct Decoded {
  double seconds = 0;
  double rms = 0;
};

// Decodes the whole file with ffmpeg to mono 16-bit samples at `rate`.
std::optional<Decoded> Decode(const std::string& file, int rate, const std::string& scratch) {
  const std::string out = scratch + "/decoded.raw";
  const std::optional<int> code = RunCommand(
      "ffmpeg -nostdin -v error -i " + Quoted(file) + " -f s16le -ac 1 -ar " + std::to_string(rate) + " -",
      scratch, out);
  if (code != 0) return std::nullopt;
  const std::string pcm = ReadFile(out);
  std::filesystem::remove(out);
  Decoded decoded;
  const std::size_t count = pcm.size() / 2;
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto s = static_cast<std::int16_t>(static_cast<std::uint8_t>(pcm[2 * i]) |
                                             static_cast<std::uint8_t>(pcm[2 * i + 1]) << 8);
    sum += static_cast<double>(s) * s;
  }
  decoded.seconds = static_cast<double>(count) / rate;
  decoded.rms = count ? std::sqrt(sum / static_cast<double>(count)) : 0;
  return decoded;
}

int Number(const std::map<std::string, std::string>& values, const std::string& key) {
  const auto it = values.find(key);
  return it == values.end() ? -1 : std::atoi(it->second.c_str());
}

// A temporary folder with the source in src/ and the results going to out/, PATH leading to the
// adapters, and the real ffmpeg required.
class AdapterRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TAVRIX_REQUIRE_TOOL("ffmpeg");
    TAVRIX_REQUIRE_TOOL("ffprobe");
    std::filesystem::create_directory(dir_ / "src");
    std::filesystem::create_directory(dir_ / "out");
  }

  std::string WriteSource(std::uint32_t rate, std::uint16_t channels) {
    std::string source = dir_ / "src/song.wav";
    test::WriteFile(source, MusicWav(rate, channels));
    sourceBytes_ = ReadFile(source);
    return source;
  }

  void ExpectSourceKept() { EXPECT_EQ(ReadFile(dir_ / "src/song.wav"), sourceBytes_); }

  std::vector<std::string> OutFolder() { return test::ListFolder(dir_ / "out"); }

  test::TempDir dir_;
  test::CurrentDirGuard cwd_{dir_.path()};
  test::PathGuard path_{AdaptersFolder() + ":" + OriginalPath()};
  std::string sourceBytes_;
};

// ---- AAC ----

enum class Container { kAdts, kMp4 };

struct AacCase {
  const char* name;
  void (*setup)(JobRecord& job, ToolSettings& settings);
  std::string (*build)(const ToolRow&, const JobRecord&, const std::string&, const ToolSettings&);
  bool encodes;         // false: a profile without a free encoder
  Container container;  // the result's container
  const char* profile;  // as ffprobe names it
  int kbps;             // 0: VBR, not checked
  std::uint32_t rate = 44100;
  std::uint16_t channels = 2;
  bool mpeg2 = false;  // an ADTS stream marked MPEG-2
};

void PrintTo(const AacCase& c, std::ostream* os) {
  *os << c.name;
}

const AacCase kAacCases[] = {
    {"FaacLcAbrTnsAdts",
     [](JobRecord& j, ToolSettings& s) {
       j.aacEncoderId = 6, j.formatId = kFormatAac, j.bitrateMode = kModeAbr, j.aacBitrate = 128;
       j.optionChecked = 1, s.SetqFAAC(500);
     },
     BuildFaacCommand, true, Container::kAdts, "LC", 128},
    {"FaacMainVbrCutOffM4a",
     [](JobRecord& j, ToolSettings& s) {
       j.aacEncoderId = 7, j.formatId = kFormatMp4, j.bitrateMode = kModeVbr, j.valueNumber = 100;
       j.secondaryNumber = 16000, s.SetMP4Ext(1);
     },
     BuildFaacCommand, true, Container::kMp4, "Main", 0},
    {"FaacLtpAbrMp4",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 8, j.formatId = kFormatMp4, j.bitrateMode = kModeAbr, j.aacBitrate = 96;
     },
     BuildFaacCommand, true, Container::kMp4, "LTP", 96},
    {"FaacLtpVbrHighQualityAdts",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 8, j.formatId = kFormatAac, j.bitrateMode = kModeVbr, j.valueNumber = 500;
     },
     BuildFaacCommand, true, Container::kAdts, "LTP", 0},
    {"FaacLcVbrLowestQualityMono22050",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 6, j.formatId = kFormatAac, j.bitrateMode = kModeVbr, j.valueNumber = 10;
     },
     BuildFaacCommand, true, Container::kAdts, "LC", 0, 22050, 1},
    {"FaacMainAbrMono32000Mp4",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 7, j.formatId = kFormatMp4, j.bitrateMode = kModeAbr, j.aacBitrate = 64;
       j.secondaryNumber = 12000;
     },
     BuildFaacCommand, true, Container::kMp4, "Main", 64, 32000, 1},
    {"NeroAutoVbrMp4",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 10, j.formatId = kFormatMp4, j.bitrateMode = kModeVbr, j.neroQuality = 500;
     },
     BuildNeroAacCommand, true, Container::kMp4, "LC", 0},
    {"NeroLcCbrAacFormatWritesTmpMp4",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 11, j.formatId = kFormatAac, j.bitrateMode = kModeCbr, j.neroBitrate = 128000;
     },
     BuildNeroAacCommand, true, Container::kMp4, "LC", 128},
    {"NeroLcAbrTwoPassM4a",
     [](JobRecord& j, ToolSettings& s) {
       j.aacEncoderId = 11, j.formatId = kFormatMp4, j.bitrateMode = kModeAbr, j.neroBitrate = 96000;
       j.neroTwoPass = 1, s.SetMP4Ext(1);
     },
     BuildNeroAacCommand, true, Container::kMp4, "LC", 96},
    {"NeroAutoVbrLowestQuality",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 10, j.formatId = kFormatMp4, j.bitrateMode = kModeVbr, j.neroQuality = 10;
     },
     BuildNeroAacCommand, true, Container::kMp4, "LC", 0},
    {"NeroHeRefused",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 12, j.formatId = kFormatMp4, j.bitrateMode = kModeAbr, j.neroBitrate = 64000;
       j.neroTwoPass = 1;
     },
     BuildNeroAacCommand, false, Container::kMp4, "", 0},
    {"NeroHeV2Refused",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 13, j.formatId = kFormatAac, j.bitrateMode = kModeCbr, j.neroBitrate = 48000;
     },
     BuildNeroAacCommand, false, Container::kMp4, "", 0},
    {"AacPlusLcMpeg2PnsSpeechAdts",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 14, j.formatId = kFormatAac, j.valueNumber = 128, j.ofrSeekIndex = 0;
       j.extraIndex = 3;
     },
     BuildAacPlusCommand, true, Container::kAdts, "LC", 128, 44100, 2, true},
    {"AacPlusLcMpeg4Adts",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 14, j.formatId = kFormatAac, j.valueNumber = 64, j.ofrSeekIndex = 1;
       j.extraIndex = 0;
     },
     BuildAacPlusCommand, true, Container::kAdts, "LC", 64},
    {"AacPlusLcMp4Box",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 14, j.formatId = kFormatMp4, j.valueNumber = 160, j.ofrSeekIndex = 0;
       j.extraIndex = 1;
     },
     BuildAacPlusCommand, true, Container::kMp4, "LC", 160},
    {"AacPlusHeRefused",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 15, j.formatId = kFormatAac, j.valueNumber = 48, j.ofrSeekIndex = 0;
       j.extraIndex = 3;
     },
     BuildAacPlusCommand, false, Container::kAdts, "", 0},
    {"AacPlusHighHeRefused",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 16, j.formatId = kFormatMp4, j.valueNumber = 128, j.extraIndex = 0;
     },
     BuildAacPlusCommand, false, Container::kMp4, "", 0},
    {"NaacencCbrHeRefused",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 5, j.formatId = kFormatAac, j.bitrateMode = kModeCbr, j.aacBitrate = 128;
       j.aacSpeedIndex = 0, j.channelMode = kChannelsMono, j.optionChecked = 1;
     },
     BuildNaacencCommand, false, Container::kMp4, "", 0},
    {"NaacencPresetHeRefused",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 5, j.formatId = kFormatMp4, j.bitrateMode = kModeVbr, j.aacPresetIndex = 4;
       j.aacSpeedIndex = 1;
     },
     BuildNaacencCommand, false, Container::kMp4, "", 0},
};

class AacAdapterTest : public AdapterRunTest, public ::testing::WithParamInterface<AacCase> {};

TEST_P(AacAdapterTest, EncodesAsAskedOrRefuses) {
  const AacCase& c = GetParam();
  JobRecord job;
  ToolSettings settings;
  c.setup(job, settings);
  job.sourcePath = WriteSource(c.rate, c.channels);
  job.targetBase = dir_ / "out/song";
  job.outputPath = job.targetBase;
  const ToolPlan plan = BuildAacCommand(job, job.targetBase, settings);
  ASSERT_EQ(plan.action, PlanAction::Launch);
  // The encoder number chose the case's builder.
  ASSERT_EQ(plan.commandLine, c.build(*plan.tool, job, plan.writePath, settings));
  const std::string& program = plan.commandLine;

  const std::optional<int> code = RunCommand(program, dir_.path());
  ASSERT_TRUE(code.has_value()) << program;
  ExpectSourceKept();
  if (!c.encodes) {
    // Not 0 and not 1, which counts as success for these encoders.
    EXPECT_GE(*code, 2);
    EXPECT_NE(*code, 127);
    EXPECT_EQ(OutFolder(), std::vector<std::string>{});
    return;
  }
  ASSERT_EQ(*code, 0) << program;
  const std::string result = plan.writePath;
  EXPECT_EQ(OutFolder(), std::vector<std::string>{std::filesystem::path(result).filename().string()});

  const auto probed = Probe(result, dir_.path());
  EXPECT_EQ(probed.at("codec_name"), "aac");
  EXPECT_EQ(probed.at("profile"), c.profile);
  if (c.container == Container::kAdts) {
    EXPECT_EQ(probed.at("format_name"), "aac");
    // The ID bit of the first ADTS header: 1 for MPEG-2, 0 for MPEG-4.
    const std::string stream = ReadFile(result);
    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ((static_cast<unsigned char>(stream[1]) >> 3 & 1) == 1, c.mpeg2);
  } else {
    EXPECT_NE(probed.at("format_name").find("mp4"), std::string::npos) << probed.at("format_name");
  }
  EXPECT_EQ(Number(probed, "channels"), c.channels);
  EXPECT_EQ(Number(probed, "sample_rate"), static_cast<int>(c.rate));

  const std::optional<Decoded> decoded = Decode(result, static_cast<int>(c.rate), dir_.path());
  ASSERT_TRUE(decoded.has_value());
  EXPECT_NEAR(decoded->seconds, kSeconds, kDurationTolerance);
  EXPECT_GT(decoded->rms, 1000);
  if (c.kbps != 0) {
    const double kbps = static_cast<double>(std::filesystem::file_size(result)) * 8 / decoded->seconds / 1000;
    EXPECT_NEAR(kbps, c.kbps, c.kbps * 0.2);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryVariant, AacAdapterTest, ::testing::ValuesIn(kAacCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- WMA ----

constexpr const char* kTags =
    "Title: Тест \"один\"\r\nArtist: Группа\r\nComment: D\r\nAlbum: Альбом\r\nYear: 1999\r\nTrack: 7\r\n"
    "Genre: Rock\r\n";

struct WmaCase {
  const char* name;
  int codec;
  int bitrateMode;
  int passIndex;
  int channelMode;
  const char* rateText;
  const char* sampleRateText;
  bool encodes;
  int kbps;  // the result's bit rate
  int rate;
  int channels;
};

void PrintTo(const WmaCase& c, std::ostream* os) {
  *os << c.name;
}

const WmaCase kWmaCases[] = {
    {"Wma8Stereo128", 0, kModeCbr, 0, kChannelsStereo, "128", "44100", true, 128, 44100, 2},
    {"Wma8Stereo48000", 0, kModeCbr, 0, kChannelsStereo, "192", "48000", true, 192, 48000, 2},
    {"Wma8Mono32", 0, kModeCbr, 0, kChannelsMono, "32", "44100", true, 32, 44100, 1},
    // Below what wmav2 takes: the nearest bit rate it does.
    {"Wma8Mono22050At20IsRaisedTo24", 0, kModeCbr, 0, kChannelsMono, "20", "22050", true, 24, 22050, 1},
    {"Wma8Mono8000At5IsRaisedTo24", 0, kModeCbr, 0, kChannelsMono, "5", "8000", true, 24, 8000, 1},
    {"Wma9StdCbrOnePass", 1, kModeCbr, 0, kChannelsStereo, "320", "44100", true, 320, 44100, 2},
    {"Wma9StdCbrTwoPass", 1, kModeCbr, 1, kChannelsStereo, "64", "48000", true, 64, 48000, 2},
    {"Wma9StdCbrMono16000", 1, kModeCbr, 0, kChannelsMono, "16", "16000", true, 24, 16000, 1},
    {"Wma9StdAbr", 1, kModeAbr, 1, kChannelsStereo, "192", "44100", true, 192, 44100, 2},
    {"Wma9StdQualityVbrRefused", 1, kModeVbr, 0, kChannelsStereo, "Q90", "44100", false, 0, 0, 0},
    {"Wma9ProRefused", 2, kModeCbr, 0, kChannelsStereo, "128", "44100", false, 0, 0, 0},
    {"Wma9ProVbrRefused", 2, kModeVbr, 0, kChannelsStereo, "Q75", "96000", false, 0, 0, 0},
    {"VoiceRefused", 3, kModeCbr, 0, kChannelsMono, "16", "16000", false, 0, 0, 0},
    {"LosslessRefused", 4, kModeVbr, 0, kChannelsStereo, "Q100_44_2_16", "44100", false, 0, 0, 0},
};

class WmaAdapterTest : public AdapterRunTest, public ::testing::WithParamInterface<WmaCase> {
 protected:
  void SetUp() override {
    AdapterRunTest::SetUp();
    // A script that takes the album, year, track and genre too.
    test::WriteFile(dir_ / "WMCmd.vbs", "' encoder script\r\nWM/Album\r\n");
    test::WriteFile(dir_ / "tagbuf.txt", kTags);
    ForgetWmaScriptHasAlbum();
  }
  void TearDown() override { ForgetWmaScriptHasAlbum(); }
};

TEST_P(WmaAdapterTest, EncodesAsAskedOrRefuses) {
  const WmaCase& c = GetParam();
  JobRecord job;
  ToolSettings settings;
  job.wmaCodec = c.codec;
  job.bitrateMode = c.bitrateMode;
  job.passIndex = c.passIndex;
  job.channelMode = c.channelMode;
  job.wmaRateText = c.rateText;
  job.wmaSampleRateText = c.sampleRateText;
  job.optionChecked = 1;
  job.sourcePath = WriteSource(44100, 2);
  job.targetBase = dir_ / "out/song";
  job.outputPath = job.targetBase;
  const ToolPlan plan = BuildWmaCommand(job, job.targetBase, settings);
  const std::string& program = plan.commandLine;
  job.outputPath = plan.resultPath;

  const std::optional<int> code = RunCommand(program, dir_.path());
  ASSERT_TRUE(code.has_value()) << program;
  ExpectSourceKept();
  if (!c.encodes) {
    EXPECT_NE(*code, 0);
    EXPECT_NE(*code, 127);
    EXPECT_EQ(OutFolder(), std::vector<std::string>{});
    return;
  }
  ASSERT_EQ(*code, 0) << program;
  EXPECT_EQ(OutFolder(), std::vector<std::string>{"song.wma"});

  const auto probed = Probe(job.outputPath, dir_.path());
  EXPECT_EQ(probed.at("codec_name"), "wmav2");
  EXPECT_EQ(Number(probed, "channels"), c.channels);
  EXPECT_EQ(Number(probed, "sample_rate"), c.rate);
  EXPECT_EQ(Number(probed, "bit_rate"), c.kbps * 1000);
  // Double quotes are dropped from the values by the command line's builder.
  EXPECT_EQ(probed.at("TAG:title"), "Тест один");
  EXPECT_EQ(probed.at("TAG:artist"), "Группа");
  EXPECT_EQ(probed.at("TAG:comment"), "D");
  if (c.codec == 0) {
    // WM8EUTIL is given only title, author and description.
    EXPECT_EQ(probed.count("TAG:album"), 0u);
  } else {
    EXPECT_EQ(probed.at("TAG:album"), "Альбом");
    EXPECT_EQ(probed.at("TAG:WM/Year"), "1999");  // the attribute WMA players read the year from
    EXPECT_EQ(probed.at("TAG:track"), "7");
    EXPECT_EQ(probed.at("TAG:genre"), "Rock");
  }

  const std::optional<Decoded> decoded = Decode(job.outputPath, c.rate, dir_.path());
  ASSERT_TRUE(decoded.has_value());
  EXPECT_NEAR(decoded->seconds, kSeconds, kDurationTolerance);
  EXPECT_GT(decoded->rms, 1000);
}

INSTANTIATE_TEST_SUITE_P(EveryProfile, WmaAdapterTest, ::testing::ValuesIn(kWmaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On a Russian system the tag values reach the encoder in code page 1251, as the Windows tools
// read them; the file must hold the same letters.
TEST_F(WmaAdapterTest, TagValuesOfARussianSystemKeepTheirLetters) {
  const test::CodePages russianSystem("1251", "866");
  // "Ая" and "Бв" in code page 866, as the taggers list them.
  test::WriteFile(dir_ / "tagbuf.txt", "Title: \x80\xEF\r\nArtist: \x81\xA2\r\n");
  JobRecord job;
  ToolSettings settings;
  job.wmaCodec = 0;
  job.bitrateMode = kModeCbr;
  job.channelMode = kChannelsStereo;
  job.wmaRateText = "128";
  job.wmaSampleRateText = "44100";
  job.sourcePath = WriteSource(44100, 2);
  job.targetBase = dir_ / "out/song";
  job.outputPath = job.targetBase;
  const ToolPlan plan = BuildWmaCommand(job, job.targetBase, settings);
  const std::string& program = plan.commandLine;
  job.outputPath = plan.resultPath;

  ASSERT_EQ(RunCommand(program, dir_.path()), 0) << program;
  const auto probed = Probe(job.outputPath, dir_.path());
  EXPECT_EQ(probed.at("TAG:title"), "Ая");
  EXPECT_EQ(probed.at("TAG:artist"), "Бв");
}

// ---- Failures leave what was there ----

struct FailureCase {
  const char* name;
  const char* commandLine;  // %S: the source, %T: the target
  bool sourceIsAudio;
  const char* target;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

const FailureCase kFailureCases[] = {
    {"HeRefused", "neroAacEnc.exe -cbr 64000 -he -if %S -of %T", true, "song.mp4"},
    {"FfmpegFailsOnANonAudioSource", "faac.exe -b 128 -q 500 --obj-type LC %S -o %T", false, "song.aac"},
    {"UnknownOption", "enc_aacplus.exe %S %T --cbr 64000 --lc --bogus", true, "song.aac"},
    {"WmaVoiceRefused",
     "cscript.exe \"WMCmd.vbs\" -input %S -output %T -a_mode 0 -a_codec WMSP9 -a_content 0 -a_setting "
     "16_16_1",
     true, "song.wma"},
    {"WmaUnknownSetting", "\"WM8EUTIL.exe\" -input %S -output %T -a_setting 128_45_2", true, "song.wma"},
    {"WmaOtherScript", "cscript.exe \"other.vbs\" -input %S -output %T -a_setting 128_44_2", true,
     "song.wma"},
};

class AdapterFailureTest : public AdapterRunTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AdapterFailureTest, KeepsTheOldTargetAndLeavesNoTemporary) {
  const FailureCase& c = GetParam();
  const std::string source = dir_ / "src/song.wav";
  if (c.sourceIsAudio) {
    WriteSource(44100, 2);
  } else {
    test::WriteFile(source, std::string(8192, 'x'));
    sourceBytes_ = ReadFile(source);
  }
  const std::string target = dir_ / (std::string("out/") + c.target);
  test::WriteFile(target, "the old result");

  std::string commandLine = c.commandLine;
  commandLine.replace(commandLine.find("%S"), 2, Quoted(source));
  commandLine.replace(commandLine.find("%T"), 2, Quoted(target));
  const std::optional<int> code = RunCommand(commandLine, dir_.path());
  ASSERT_TRUE(code.has_value());
  EXPECT_GE(*code, 2);
  EXPECT_NE(*code, 127);
  ExpectSourceKept();
  EXPECT_EQ(ReadFile(target), "the old result");
  EXPECT_EQ(OutFolder(), std::vector<std::string>{c.target});
}

INSTANTIATE_TEST_SUITE_P(Failures, AdapterFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdapterRunTest, SuccessReplacesAnOldTargetInOneStep) {
  const std::string source = WriteSource(44100, 2);
  const std::string target = dir_ / "out/song.aac";
  test::WriteFile(target, "the old result");
  ASSERT_EQ(
      RunCommand("faac.exe -q 100 --obj-type LC " + Quoted(source) + " -o " + Quoted(target), dir_.path()),
      0);
  EXPECT_EQ(Probe(target, dir_.path()).at("format_name"), "aac");
  EXPECT_EQ(OutFolder(), std::vector<std::string>{"song.aac"});
  ExpectSourceKept();
}

TEST_F(AdapterRunTest, NamesThatLookLikeProtocolsAreFiles) {
  // Given to ffmpeg as they are, these would read standard input and write standard output.
  test::WriteFile(dir_ / "src/pipe:song.wav", MusicWav(44100, 2));
  ASSERT_EQ(RunCommand("enc_aacplus.exe \"pipe:song.wav\" \"pipe:1.aac\" --cbr 64000 --lc", dir_ / "src"), 0);
  EXPECT_EQ(Probe(dir_ / "src/pipe:1.aac", dir_.path()).at("format_name"), "aac");
  EXPECT_EQ(test::ListFolder(dir_ / "src"), (std::vector<std::string>{"pipe:1.aac", "pipe:song.wav"}));
}

// ---- A real tool of the adapter's name ----

struct PassThroughCase {
  const char* adapter;  // as the program search finds it in build/adapters/
  const char* realTool;
  std::vector<std::string> args;
};

void PrintTo(const PassThroughCase& c, std::ostream* os) {
  *os << c.realTool;
}

const PassThroughCase kPassThroughCases[] = {
    {"faac", "faac", {"-c", "16000", "-q", "100", "-w", "--obj-type", "Main", "in put.wav", "-o", "o.m4a"}},
    {"faac", "faac.exe", {"-b", "128", "-q", "500", "--obj-type", "LTP", "a\"b.wav", "-o", "o.aac"}},
    {"neroAacEnc", "neroAacEnc", {"-br", "64000", "-he", "-2pass", "-if", "s.wav", "-of", "t.tmp.mp4"}},
    {"neroaacenc", "neroAacEnc", {"-q", "0.500", "-if", "s.wav", "-of", "t.mp4"}},
    {"enc_aacplus", "enc_aacplus", {"s.wav", "t.aac", "--cbr", "48000", "--mpeg2aac", "--pns", "--speech"}},
    {"naacenc", "naacenc", {"-cbr128", "-qh", "-he", "-mono", "-exportiso", "-pns", "s.wav", "t.mp4"}},
    {"WM8EUTIL",
     "WM8EUTIL",
     {"-title", "A B", "-input", "s.wav", "-output", "t.wma", "-a_setting", "128_44_2"}},
    {"WM8EUTIL", "WM8EUTIL.exe", {"-input", "s.wav", "-output", "t.wma", "-a_setting", "20_22_1"}},
    {"cscript",
     "cscript",
     {"WMCmd.vbs", "-input", "s.wav", "-output", "t.wma", "-a_mode", "2", "-a_codec", "WMA9LSL", "-a_setting",
      "Q100_44_2_24"}},
    {"cscript", "cscript.exe", {"//nologo", "other.vbs", "x"}},
};

class PassThroughTest : public ::testing::TestWithParam<PassThroughCase> {};

TEST_P(PassThroughTest, RealToolGetsTheArgumentsAndWorkingFolder) {
  const PassThroughCase& c = GetParam();
  test::TempDir work;
  test::TempDir realTools;
  test::InstallFakeTool(realTools.path(), c.realTool, "exit 7\n");
  const test::PathGuard path(realTools.path() + ":" + OriginalPath());

  std::string commandLine = Quoted(AdaptersFolder() + "/" + c.adapter);
  for (const std::string& arg : c.args) commandLine += " " + Quoted(arg);
  EXPECT_EQ(RunCommand(commandLine, work.path()), 7);

  const auto runs = test::ReadFakeRuns(realTools.path());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, c.realTool);
  EXPECT_EQ(std::filesystem::path(runs[0].workingFolder), std::filesystem::path(work.path()));
  EXPECT_EQ(runs[0].args, c.args);
  EXPECT_EQ(test::ListFolder(work.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryAdapter, PassThroughTest, ::testing::ValuesIn(kPassThroughCases),
                         [](const auto& info) {
                           std::string name = std::string(info.param.adapter) + "_" + info.param.realTool;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name + std::to_string(info.index);
                         });

}  // namespace
}  // namespace tavrix
