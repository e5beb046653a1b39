// The iTunes profile (AAC encoder 9, the default of AAC and MP4) through the built tavrix-cli on
// this system's stand-in: every choice of the panel read back from the result with ffprobe,
// the results' length, the preference store after a run, shutdown, the result-path claim, a
// read-only target, several workers, and a system without ffmpeg.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ItunesStandIn.h"
#include "platform/ItunesStoreReader.h"
#include "tests/cli/CliProcess.h"
#include "tests/e2e/ProbeAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"

namespace tavrix::test {
namespace {

using Strings = std::vector<std::string>;

// Length of the noise sources. It has to differ clearly from the one-second FLAC of the
// shared-name test, since there the length alone tells whose audio ended up in the result.
constexpr double kSeconds = 2.0;

// A WAV for the runs whose encoder is the fake tool.
const std::string kShortWav = ToneWav({.seconds = 0.1});
// In seconds. An AAC frame is 1024 samples, about 23 ms at 44.1 kHz, so this leaves room for some
// four frames of encoder delay and padding.
constexpr double kLengthTolerance = 0.1;

// The panel's bit-rate lists, as the numbers they stand for.
const std::vector<int> kAutoRates = {16, 20,  24,  28,  32,  40,  48,  56,  64, 80,
                                     96, 112, 128, 160, 192, 224, 256, 288, 320};
// The position in a list is what goes to the program, so order and gaps matter. This list has no
// 288: index 17 means 320 here but 288 in kAutoRates.
const std::vector<int> kStereoRates = {16, 20, 24,  28,  32,  40,  48,  56,  64,
                                       80, 96, 112, 128, 160, 192, 224, 256, 320};
// Starts at 8, which shifts the positions: index 12 is 112 here and 128 in the other two lists.
const std::vector<int> kMonoRates = {8, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160};

// What ffprobe says about the first audio stream. A field keeps its zero or empty default when
// ffprobe prints no line for it.
struct Probed {
  int channels = 0;
  int sampleRate = 0;
  double bitRate = 0;  // bit/s of the audio stream
  std::string codec;
  std::string profile;
};

// Gives nullopt only when there is no output to read from ffprobe. A file without an audio stream
// can still give a Probed with default fields, so callers check the codec and numbers as well.
std::optional<Probed> Probe(const std::string& path) {
  const auto text =
      ProgramOutput({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                     "stream=codec_name,profile,channels,sample_rate,bit_rate", "-of", "default=nw=1", path});
  if (!text) return std::nullopt;
  Probed probed;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    // Skips a line that is not "key=value"; without this, substr would take npos + 1, which is 0,
    // and use the whole line as the value.
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "codec_name") probed.codec = value;
    if (key == "profile") probed.profile = value;
    // atoi and atof turn text that is no number, such as ffprobe's "N/A", into 0, which then fails
    // the caller's comparison instead of throwing.
    if (key == "channels") probed.channels = std::atoi(value.c_str());
    if (key == "sample_rate") probed.sampleRate = std::atoi(value.c_str());
    if (key == "bit_rate") probed.bitRate = std::atof(value.c_str());
  }
  return probed;
}

// Gives a test its own source, result, work, configuration and temporary folders. The
// configuration and temporary folders reach the program through environment variables, so these
// must be set before the program is started; tests then look into both folders to see what a run
// left behind.
class ItunesStandInE2e : public ::testing::Test {
 protected:
  ItunesStandInE2e() {
    for (const char* folder : {"in", "out", "work", "config", "tmp"})
      std::filesystem::create_directories(dir_ / folder);
    // A store and private folders of the test's own: parallel tests never share them.
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    unsetenv("USERPROFILE");
  }
  // The environment belongs to the whole process, so a later test in it would otherwise inherit
  // this test's folders.
  ~ItunesStandInE2e() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("TMPDIR");
  }

  // Pink noise (a rate the encoder has to work for), made by ffmpeg.
  std::string Noise(const std::string& name, int channels = 2, int rate = 44100) {
    const std::string path = dir_ / ("in/" + name);
    const std::string layout = channels == 1 ? "mono" : "stereo";
    // The noise filter gives one channel and aformat spreads it to the asked layout. The defaults
    // give "anoisesrc=d=2.000000:c=pink:a=0.3:r=44100,aformat=channel_layouts=stereo". An ASSERT
    // cannot stand in a function that returns a value, so a failure here marks the test and lets
    // it run on.
    EXPECT_TRUE(ProgramOutput({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                               "anoisesrc=d=" + std::to_string(kSeconds) + ":c=pink:a=0.3:r=" +
                                   std::to_string(rate) + ",aformat=channel_layouts=" + layout,
                               "-c:a", "pcm_s16le", path}));
    return path;
  }

  // Runs the program to its end with results going to "out". Settings come first, then the extra
  // switches, then the sources: Convert({"Type=1"}, {wav}, {"--jobs", "3"}) ends in "--set Type=1
  // --jobs 3" and the path of the WAV. It checks nothing itself; the caller judges status and
  // output.
  CliResult Convert(const Strings& sets, const Strings& sources, const Strings& extra = {}) {
    Strings args{"--set", "UseSrcPath=0", "--set", "Path=" + (dir_ / "out") + "/", "--set", "Norm=0"};
    for (const std::string& set : sets) args.insert(args.end(), {"--set", set});
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), sources.begin(), sources.end());
    return RunTavrixCli(dir_ / "work", args);
  }

  // The preference store the program writes, below the XDG_CONFIG_HOME set in the constructor. It
  // exists only after a run has got as far as writing it.
  std::string Store() const { return dir_ / "config/tavrix/itunes/iTunesPrefs.xml"; }

  TempDir dir_;
};

// ---------------------------------------------------------------------------------------------
// Every bit-rate choice of every list, VBR and CBR.

struct RateCase {
  int mode;      // MP4TP2: 0 VBR, 1 CBR
  int channels;  // MP4CH: 0 Auto, 1 Mono, 2 Stereo
  int index;     // in the list of that channel mode
  int kbps;      // the number chosen
};

// Serves both GoogleTest's failure messages and the test names below, so it may write only
// letters, digits and underscores. Mode 1, channels 1 and 64 kbit/s give "Cbr1_64".
void PrintTo(const RateCase& c, std::ostream* os) {
  *os << (c.mode == 0 ? "Vbr" : "Cbr") << c.channels << "_" << c.kbps;
}

// Builds 104 cases: the lists hold 19, 15 and 18 rates, and both modes run through all of them. A
// rate added to a list becomes a case without further changes.
std::vector<RateCase> RateCases() {
  std::vector<RateCase> cases;
  for (int mode : {0, 1}) {
    for (int channels : {0, 1, 2}) {
      const std::vector<int>& list = channels == 0 ? kAutoRates : channels == 1 ? kMonoRates : kStereoRates;
      for (std::size_t i = 0; i < list.size(); ++i)
        cases.push_back({mode, channels, static_cast<int>(i), list[i]});
    }
  }
  return cases;
}

class ItunesRates : public ItunesStandInE2e, public ::testing::WithParamInterface<RateCase> {};

// Follows a choice in two steps: from the option to the store, then from the store to the encoded
// file. The second step starts from the stored rate and not from the chosen one, so a choice the
// program replaces is measured against its replacement.
TEST_P(ItunesRates, TheChoiceReachesTheFile) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  TAVRIX_REQUIRE_TOOL("ffprobe");
  const RateCase& c = GetParam();
  const std::string source = Noise("Noise.wav");
  // VBR has one key for all channel modes, while CBR has a separate key for Mono. The index still
  // counts in the list of the channel mode: VBR Mono at 64 is "iTunesVBR=9", as 64 is at position
  // 9 of kMonoRates.
  const std::string rateKey = c.mode == 0 ? "iTunesVBR" : c.channels == 1 ? "iTunesMono" : "iTunesCBR";
  const CliResult run =
      Convert({"Type=1", "MP4TP2=" + std::to_string(c.mode), "MP4CH=" + std::to_string(c.channels),
               rateKey + "=" + std::to_string(c.index)},
              {source});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const std::string result = dir_ / "out/Noise.mp4";
  const std::optional<Probed> probed = Probe(result);
  ASSERT_TRUE(probed) << result;
  EXPECT_EQ(probed->codec, "aac");
  EXPECT_EQ(probed->profile, "LC");
  // The source is stereo, so Auto keeps two channels just as Stereo does; only Mono changes the
  // count.
  const int channels = c.channels == 1 ? 1 : 2;
  EXPECT_EQ(probed->channels, channels);
  EXPECT_EQ(probed->sampleRate, 44100);

  // What the store says, through the stand-in's own reader.
  const std::optional<ItunesCustomSetting> stored = ReadItunesCustomSetting(ReadFile(Store()));
  // The checks below read through the optional, so the test has to stop here when the store has no
  // readable setting.
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->vbr, c.mode == 0);
  EXPECT_EQ(stored->channels, static_cast<std::uint32_t>(c.channels));

  // The store holds the choice (a CBR mono one doubled: the store's rate is for two channels),
  // but for a rate the program has no fragment for, which it stores as 128.
  const std::vector<int>& fragmentRates = kAutoRates;
  // CBR Mono at 64 is looked up and stored as 128. VBR Mono is not doubled, so its lowest choice,
  // 8, is not found among the fragment rates and becomes 128. It is the one case that takes the
  // fallback, because the doubled CBR Mono rates and the remaining rates are all in kAutoRates.
  const int chosen = c.mode == 1 && c.channels == 1 ? c.kbps * 2 : c.kbps;
  const bool known = std::find(fragmentRates.begin(), fragmentRates.end(), chosen) != fragmentRates.end();
  // The store counts in bit/s, hence the factor of 1000.
  EXPECT_EQ(stored->bitRate, static_cast<std::uint32_t>(known ? chosen : 128) * 1000);

  // The rate the file should have. ffmpeg's AAC encoder holds an asked rate to within a quarter,
  // but has a floor of some 8 kbit/s per channel and cannot spend the highest rates on two
  // seconds of noise; its quality scale (VBR) follows the asked rate more loosely.
  const double kbps = stored->bitRate / 1000.0 / (channels == 1 ? 2 : 1);
  const double measured = probed->bitRate / 1000;
  // The allowed deviation as a share of the expected rate: a quarter for CBR, half for VBR.
  const double share = c.mode == 1 ? 0.25 : 0.5;
  // The floor decides at low rates. Stereo CBR at 16 has a share of only 4, so the slack is 8 per
  // channel, 16, and anything from 0 to 32 passes. At 320 the share decides, with a slack of 80.
  const double slack = std::max(share * kbps, 8.0 * channels);
  // Applies to the two-channel choices from 224 up, where only a lower bound is checked. Mono
  // never gets here: its highest VBR choice, 160, is halved to an expected 80.
  if (c.mode == 0 && kbps > 200) {
    EXPECT_GT(measured, 150) << "asked " << kbps;  // the scale's top
  } else {
    EXPECT_NEAR(measured, kbps, slack) << "asked " << kbps;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryList, ItunesRates, ::testing::ValuesIn(RateCases()),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
                           // GoogleTest needs a unique name for each case. Mode, channel mode and
                           // rate together are unique, because no list holds a rate twice.
                           std::ostringstream name;
                           PrintTo(info.param, &name);
                           return name.str();
                         });

// ---------------------------------------------------------------------------------------------
// Sample rates, channels, the three result kinds and their length.

TEST_F(ItunesStandInE2e, TheSampleRateChoicesReachTheFile) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  TAVRIX_REQUIRE_TOOL("ffprobe");
  // The source has a rate that differs from both fixed choices. At 44100 or 48000, a result of the
  // "as the source" choice could not be told from one of theirs.
  const std::string source = Noise("Rate.wav", 2, 32000);
  const struct {
    int index;
    int rate;
  } rows[] = {{0, 32000}, {1, 44100}, {2, 48000}};
  for (const auto& row : rows) {
    // The rows share one result name, so the earlier file has to go before the next run, or the
    // probe could read the previous row's result.
    std::filesystem::remove(dir_ / "out/Rate.mp4");
    const CliResult run = Convert({"Type=1", "MP4TP2=1", "iTunesSR=" + std::to_string(row.index)}, {source});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::optional<Probed> probed = Probe(dir_ / "out/Rate.mp4");
    ASSERT_TRUE(probed);
    EXPECT_EQ(probed->sampleRate, row.rate) << row.index;
    // Index 0 is stored as 0 and not as the rate found in the source: the file then has 32000
    // while the store says 0.
    EXPECT_EQ(ReadItunesCustomSetting(ReadFile(Store()))->sampleRate,
              row.index == 0 ? 0u : std::uint32_t(row.rate));
  }
}

// The rows write to different names and nothing is removed between them, so the folder listing at
// the end can account for the results of all four runs at once.
TEST_F(ItunesStandInE2e, AacMp4AndM4aResultsDecodeToTheSourcesLength) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  TAVRIX_REQUIRE_TOOL("faad");
  const std::string stereo = Noise("Stereo.wav");
  const std::string mono = Noise("Mono.wav", 1);
  const struct {
    Strings sets;
    const char* result;
    const char* codecOf;  // what ffprobe names the container's audio
    int channels;
  } rows[] = {
      {{"Type=0"}, "Stereo.aac", "aac", 2},
      {{"Type=1"}, "Stereo.mp4", "aac", 2},
      {{"Type=1", "MP4Ext=1"}, "Stereo.m4a", "aac", 2},
      // Auto keeps a mono source mono; CBR gives it half the listed rate ("128 (64 mono)").
      {{"Type=1", "MP4TP2=1", "MP4CH=0", "iTunesCBR=12"}, "Mono.mp4", "aac", 1},
  };
  for (const auto& row : rows) {
    const std::string source = row.channels == 1 ? mono : stereo;
    const CliResult run = Convert(row.sets, {source});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("[Ok]"), std::string::npos) << run.out;
    const std::string result = dir_ / ("out/" + std::string(row.result));
    const std::optional<ProbedAudio> audio = ProbeAudio(result);
    ASSERT_TRUE(audio) << result;
    EXPECT_EQ(audio->channels, row.channels) << result;
    EXPECT_NEAR(audio->seconds, kSeconds, kLengthTolerance) << result;
    EXPECT_EQ(Probe(result)->codec, row.codecOf);
  }
  // Index 12 stands for 128, halved to 64 for one channel. The tolerance of 16 is the same quarter
  // the rate test allows for CBR, so 48 to 80 passes.
  const std::optional<Probed> mono64 = Probe(dir_ / "out/Mono.mp4");
  EXPECT_NEAR(mono64->bitRate / 1000, 64, 16);
  // The ADTS stream is a raw stream; the intermediate MP4 and the encoder's folder are gone.
  EXPECT_EQ(ReadFile(dir_ / "out/Stereo.aac").substr(0, 1), "\xFF");
  // The listing must match exactly, so an intermediate file left beside the results would fail
  // here even though the results themselves are fine.
  EXPECT_EQ(ListFolder(dir_ / "out"), (Strings{"Mono.mp4", "Stereo.aac", "Stereo.m4a", "Stereo.mp4"}));
  EXPECT_TRUE(ListFolder(dir_ / "tmp").empty());
}

// The seven fields of a file as ffprobe lists them (container and stream), one "key=value" a
// line; the container's own entries (brand, handler, encoder) are not tags of the source.
std::string TagsOf(const std::string& path) {
  // When ffprobe gives no output, the substitute text has no "TAG:" line, so the function returns
  // an empty string, as it does for a file without these tags.
  const std::string text = ProgramOutput({"ffprobe", "-v", "error", "-show_entries",
                                          "format_tags:stream_tags", "-of", "default=nw=1", path})
                               .value_or("unreadable");
  std::string fields;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The equals sign is part of the match, so "TAG:album=" does not also take
    // "TAG:album_artist=". Matching lines keep ffprobe's order, which makes the order part of the
    // caller's comparison.
    for (const char* key : {"title", "artist", "album", "date", "track", "genre", "comment"})
      if (line.starts_with(std::string("TAG:") + key + "=")) fields += line + "\n";
  }
  return fields;
}

// Uses faac's result (AACProfile=6) as the reference: the same FLAC is converted with that profile
// and then with the default one, and the listed tags must be equal. For MP4 two of the values are
// also looked for by text, since two empty lists would be equal too.
TEST_F(ItunesStandInE2e, TagsAreCarriedAsForTheOtherAacEncoders) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  TAVRIX_REQUIRE_TOOL("flac");
  TAVRIX_REQUIRE_TOOL("faad");
  const std::string wav = Noise("Tone.wav");
  const std::string flac = dir_ / "in/Tagged.flac";
  ASSERT_TRUE(ProgramOutput({"ffmpeg",
                             "-v",
                             "error",
                             "-nostdin",
                             "-y",
                             "-i",
                             wav,
                             "-c:a",
                             "flac",
                             "-metadata",
                             "title=Песня",
                             "-metadata",
                             "artist=Исполнитель",
                             "-metadata",
                             "album=Альбом",
                             "-metadata",
                             "date=2001",
                             "-metadata",
                             "track=7",
                             "-metadata",
                             "genre=Rock",
                             "-metadata",
                             "comment=note",
                             flac}));
  for (const char* type : {"Type=0", "Type=1"}) {
    // Character 5 is the digit after "Type=", so '0' selects ".aac" and '1' selects ".mp4". This
    // works for one-digit types only.
    const std::string result = dir_ / (std::string("out/Tagged") + (type[5] == '0' ? ".aac" : ".mp4"));
    ASSERT_EQ(Convert({type, "AACProfile=6"}, {flac}).status, 0);
    const std::string byFaac = TagsOf(result);
    // Both profiles write the same name; the reference has to go so that the second listing comes
    // from the second run.
    std::filesystem::remove(result);
    const CliResult run = Convert({type}, {flac});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(TagsOf(result), byFaac) << type;
    if (type[5] == '1') {
      EXPECT_NE(byFaac.find("Песня"), std::string::npos) << byFaac;
      EXPECT_NE(byFaac.find("Исполнитель"), std::string::npos) << byFaac;
    }
    std::filesystem::remove(result);
  }
}

// ---------------------------------------------------------------------------------------------
// Data safety on this path.

TEST_F(ItunesStandInE2e, AReadOnlyResultIsNotReplaced) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  TAVRIX_REQUIRE_TOOL("faad");
  const std::string source = Noise("Song.wav");
  for (const char* name : {"Song.mp4", "Song.aac"}) {
    WriteFile(dir_ / ("out/" + std::string(name)), "the user's file");
    // The mode protects only the file's contents. The folder stays writable, so a rename over the
    // file would still succeed; the contents are compared below for that reason.
    chmod((dir_ / ("out/" + std::string(name))).c_str(), 0444);
  }
  const CliResult mp4 = Convert({"Type=1"}, {source});
  EXPECT_EQ(mp4.status, 1);
  EXPECT_NE(mp4.out.find("Song.wav [Ошибка копирования]"), std::string::npos) << mp4.out;
  const CliResult aac = Convert({"Type=0"}, {source});
  EXPECT_EQ(aac.status, 1);
  EXPECT_NE(aac.out.find("Song.wav [Ошибка: Файл с таким именем защищён от записи]"), std::string::npos)
      << aac.out;
  EXPECT_EQ(ReadFile(dir_ / "out/Song.mp4"), "the user's file");
  EXPECT_EQ(ReadFile(dir_ / "out/Song.aac"), "the user's file");
  // An exact listing also rules out a result stored under another name and a partial file left
  // behind.
  EXPECT_EQ(ListFolder(dir_ / "out"), (Strings{"Song.aac", "Song.mp4"}));
  EXPECT_TRUE(ListFolder(dir_ / "tmp").empty());
}

TEST_F(ItunesStandInE2e, DeleteSourceGoesOnlyAfterTheResultIsProved) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  TAVRIX_REQUIRE_TOOL("faad");
  for (const char* type : {"Type=0", "Type=1"}) {
    // Made anew in each pass, because the run before has deleted it.
    const std::string source = Noise("Gone.wav");
    const CliResult run = Convert({type}, {source}, {"--delete-source"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_FALSE(Exists(source)) << type;
  }
  EXPECT_EQ(ListFolder(dir_ / "out"), (Strings{"Gone.aac", "Gone.mp4"}));
}

// Both sources would become "a.mp4". The first one named gets the result and the second must fail
// without touching it, which makes the whole run end with status 1 although one conversion
// succeeded.
TEST_F(ItunesStandInE2e, TwoSourcesOfOneNameDoNotShareTheirResult) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  TAVRIX_REQUIRE_TOOL("flac");
  const std::string wav = Noise("a.wav");
  ASSERT_TRUE(ProgramOutput(
      {"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", wav, "-t", "1", "-c:a", "flac", dir_ / "in/a.flac"}));
  const CliResult run = Convert({"Type=1"}, {wav, dir_ / "in/a.flac"});
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("a.wav [Ok]"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("a.flac [Ok]"), std::string::npos) << run.out;
  // The result is the WAV's, whole: two seconds, not the FLAC's one.
  EXPECT_NEAR(ProbeAudio(dir_ / "out/a.mp4")->seconds, kSeconds, kLengthTolerance);
  EXPECT_EQ(ListFolder(dir_ / "out"), Strings{"a.mp4"});
}

// The process whose command line names `needle`; 0 when there is none.
pid_t ProcessNaming(const std::string& needle) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    // Only folders with an all-digit name in /proc are processes. One that ends during the walk
    // leaves its cmdline unreadable or empty and so does not match.
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    // The arguments are separated by NUL bytes, so the needle has to lie within a single argument.
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (line.find(needle) != std::string::npos) return static_cast<pid_t>(std::stol(name));
  }
  return 0;
}

TEST_F(ItunesStandInE2e, ClosingDuringARealConversionEndsFfmpegAndLeavesNoResult) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  // Ten minutes of noise: ffmpeg takes some seconds over it.
  const std::string source = dir_ / "in/Long.wav";
  ASSERT_TRUE(ProgramOutput({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                             "anoisesrc=d=600:c=pink:r=22050,aformat=channel_layouts=mono", "-c:a",
                             "pcm_s16le", source}));
  // Started without waiting, so that the test can signal the program while it is still converting.
  CliProcess cli(dir_ / "work", {"--set", "UseSrcPath=0", "--set", "Path=" + (dir_ / "out") + "/", "--set",
                                 "Type=1", source});
  pid_t encoder = 0;
  // Polls up to 3000 times with 10 ms between, at least 30 seconds in all. The needle has the
  // "file:" prefix and the temporary folder; the program's own command line names only the source
  // and the result folder, so it is not mistaken for the encoder.
  for (int i = 0; i < 3000 && encoder == 0; ++i) {
    encoder = ProcessNaming("file:" + (dir_ / "tmp/tavrix-itunes-"));
    if (encoder == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(encoder, 0) << "ffmpeg never started";
  kill(cli.pid(), SIGTERM);
  const CliResult run = cli.Wait();
  // 143 is 128 + 15, the usual status for an end by SIGTERM.
  EXPECT_EQ(run.status, 143) << run.out << run.err;
  EXPECT_EQ(ProcessNaming("file:" + (dir_ / "tmp/tavrix-itunes-")), 0);
  EXPECT_TRUE(ListFolder(dir_ / "out").empty());
  EXPECT_TRUE(ListFolder(dir_ / "tmp").empty());
}

// ---------------------------------------------------------------------------------------------
// The encoder as a tool of the launcher: the fake tool in ffmpeg's place.

class ItunesStandInFake : public ItunesStandInE2e {
 protected:
  // The folder is made before the guard is set up, and the guard is held by pointer because it can
  // only be built after that. As a member of the derived class it is destroyed before the
  // temporary folder of the base.
  ItunesStandInFake() {
    std::filesystem::create_directories(dir_ / "bin");
    path_ = std::make_unique<PathGuard>(dir_ / "bin");
  }
  std::unique_ptr<PathGuard> path_;
};

TEST_F(ItunesStandInFake, ShutdownEndsTheEncoderAndLeavesNoResult) {
  const std::string source = dir_ / "in/Song.wav";
  WriteFile(source, kShortWav);
  // The fake encoder records its process id and then waits for a file nobody creates, so it is
  // certain to be still running when the signal comes.
  InstallFakeTool(dir_ / "bin", "ffmpeg",
                  "pidfile " + (dir_ / "pid") + "\nwaitfile " + (dir_ / "never") + "\n");
  CliProcess cli(dir_ / "work", {"--set", "UseSrcPath=0", "--set", "Path=" + (dir_ / "out") + "/", "--set",
                                 "Type=1", source});
  // Waiting for the id proves that the encoder has started; a signal sent earlier would test only
  // the shutdown of an idle program.
  const pid_t encoder = WaitForPidFile(dir_ / "pid");
  ASSERT_GT(encoder, 0);
  kill(cli.pid(), SIGTERM);
  const CliResult run = cli.Wait();
  EXPECT_EQ(run.status, 143) << run.out << run.err;
  EXPECT_TRUE(ProcessGone(encoder));
  EXPECT_TRUE(ListFolder(dir_ / "out").empty());
  EXPECT_TRUE(ListFolder(dir_ / "tmp").empty());
  EXPECT_EQ(ReadFile(source), kShortWav);
}

TEST_F(ItunesStandInFake, WithSeveralWorkersOneConversionRunsAtATime) {
  Strings sources;
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
    sources.push_back(dir_ / ("in/" + std::string(name)));
    WriteFile(sources.back(), kShortWav);
  }
  const std::string log = dir_ / "turns";
  // The pause between the two log lines gives the other workers time to start an encoder of their
  // own. An overlap would then show as two "start" lines in a row. The exit code 3 makes the jobs
  // fail, which also shows that a failed conversion passes the turn on.
  InstallFakeTool(dir_ / "bin", "ffmpeg",
                  "append " + log + " start\nsleep 300\nappend " + log + " end\nexit 3\n");
  const CliResult run = Convert({"Type=1"}, sources, {"--jobs", "3"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadFile(log), "start\nend\nstart\nend\nstart\nend\n");
  EXPECT_NE(run.out.find("a.wav [Ошибка: Кодер AAC (ffmpeg) завершился с кодом 3]"), std::string::npos)
      << run.out;
}

TEST_F(ItunesStandInE2e, WithoutFfmpegTheJobNeedsItunesAndThePackageIsNamed) {
  const std::string source = dir_ / "in/Song.wav";
  WriteFile(source, kShortWav);
  std::filesystem::create_directories(dir_ / "bin");
  // The folder is empty, so no ffmpeg can be found. The source is written from kShortWav because
  // Noise needs ffmpeg itself.
  PathGuard path(dir_ / "bin");
  const CliResult run = Convert({"Type=1"}, {source});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Song.wav [Ошибка: Требуется iTunes не младше 6-й версии]"), std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("install the Debian package ffmpeg"), std::string::npos) << run.err;
  // The store must not even be created when the encoder is missing: the job has to fail before it
  // writes any preferences.
  EXPECT_FALSE(Exists(Store()));
  EXPECT_TRUE(ListFolder(dir_ / "out").empty());
}

}  // namespace
}  // namespace tavrix::test
