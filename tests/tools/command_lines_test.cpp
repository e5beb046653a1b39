// The exact command line of every encoder, decoder and level step for every mode, and the
// argument list the started tool receives from it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "aac/ExtractAdts.h"
#include "engine/OutputFormat.h"
#include "platform/Paths.h"
#include "tests/tools/DecoderStep.h"
#include "tests/tools/ToolStepFixture.h"
#include "tools/EncodeJob.h"
#include "tools/ReplayGain.h"

namespace tavrix {
namespace {

using Step = int (*)(JobRecord& job, StepContext& ctx);
using Setup = void (*)(JobRecord& job, ToolSettings& settings, WorkerState& state);

struct CommandCase {
  const char* name;
  Step step;
  const char* source;  // below the test folder; the row's file is created there
  Setup setup;
  const char* tool;         // the fake tool is installed under this name
  const char* commandLine;  // "<D>" stands for the test folder
  std::vector<std::string> args;
  const char* workingFolder = "<D>";
  void (*verify)(const JobRecord& job) = nullptr;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.name;
}

void NoSetup(JobRecord&, ToolSettings&, WorkerState&) {}

void SetWaveFormat(WorkerState& state, int channels, int samplesPerSecond, int bitsPerSample) {
  auto put = [&state](std::size_t at, int size, int value) {
    for (int i = 0; i < size; ++i)
      state.WmaSourceFormat[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put(0, 2, 1);
  put(2, 2, channels);
  put(4, 4, samplesPerSecond);
  put(14, 2, bitsPerSample);
}

#define WAV "<D>/in dir/Song 1.wav"
// Every file a step writes has a private name: "<P>" stands for its stem.
#define BASE "<D>/out dir/<P>"
#define TMP BASE ".wav"
#define GAINED "<D>/out dir/Song 1.tmp.wav"

const CommandCase kCommandCases[] = {
    // lame
    {"Mp3VbrFirstIndexIsV9",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatMp3, j.lameQuality = 2, j.bitrateMode = kModeVbr, j.mp3VbrIndex = 0;
       j.channelMode = kChannelsStereo;
     },
     "lame.exe",
     "lame.exe -q 2 -m s --vbr-new -V 9 \"" WAV "\" \"" BASE ".mp3\"",
     {"-q", "2", "-m", "s", "--vbr-new", "-V", "9", WAV, BASE ".mp3"}},
    {"Mp3VbrLastIndexIsV0",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatMp3, j.lameQuality = 0, j.bitrateMode = kModeVbr, j.mp3VbrIndex = 9;
       j.channelMode = kChannelsAuto;
     },
     "lame.exe",
     "lame.exe -q 0 -m s --vbr-new -V 0 \"" WAV "\" \"" BASE ".mp3\"",
     {"-q", "0", "-m", "s", "--vbr-new", "-V", "0", WAV, BASE ".mp3"}},
    {"Mp3Cbr320StaysAt320",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatMp3, j.lameQuality = 5, j.bitrateMode = kModeCbr, j.mp3Bitrate = 320;
     },
     "lame.exe",
     "lame.exe -q 5 -m s --cbr -b 320 \"" WAV "\" \"" BASE ".mp3\"",
     {"-q", "5", "-m", "s", "--cbr", "-b", "320", WAV, BASE ".mp3"},
     "<D>",
     [](const JobRecord& j) { EXPECT_EQ(j.mp3Bitrate, 320); }},
    {"Mp3Abr320IsSentAs310AndRewritten",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatMp3, j.lameQuality = 5, j.bitrateMode = kModeAbr, j.mp3Bitrate = 320;
     },
     "lame.exe",
     "lame.exe -q 5 -m s --abr 310 \"" WAV "\" \"" BASE ".mp3\"",
     {"-q", "5", "-m", "s", "--abr", "310", WAV, BASE ".mp3"},
     "<D>",
     [](const JobRecord& j) { EXPECT_EQ(j.mp3Bitrate, 310); }},
    {"Mp3AbrBelow320Unchanged",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatMp3, j.lameQuality = 3, j.bitrateMode = kModeAbr, j.mp3Bitrate = 192;
     },
     "lame.exe",
     "lame.exe -q 3 -m s --abr 192 \"" WAV "\" \"" BASE ".mp3\"",
     {"-q", "3", "-m", "s", "--abr", "192", WAV, BASE ".mp3"},
     "<D>",
     [](const JobRecord& j) { EXPECT_EQ(j.mp3Bitrate, 192); }},
    {"Mp3MonoKeepsStereoOptionAndAddsMono",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatMp3, j.lameQuality = 2, j.bitrateMode = kModeCbr, j.mp3Bitrate = 128;
       j.channelMode = kChannelsMono;
     },
     "lame.exe",
     "lame.exe -q 2 -m s --cbr -b 128 -m m \"" WAV "\" \"" BASE ".mp3\"",
     {"-q", "2", "-m", "s", "--cbr", "-b", "128", "-m", "m", WAV, BASE ".mp3"}},
    {"Mp3WithoutRateModeHasTwoBlanks",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatMp3, j.lameQuality = 7, j.bitrateMode = kModeNone, j.mp3Bitrate = 128;
     },
     "lame.exe",
     "lame.exe -q 7 -m s  \"" WAV "\" \"" BASE ".mp3\"",
     {"-q", "7", "-m", "s", WAV, BASE ".mp3"}},
    {"QuoteInPathReachesToolWhole",
     EncodeJob,
     "in dir/Say \"Hi\".wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatMp3, j.lameQuality = 2, j.bitrateMode = kModeCbr, j.mp3Bitrate = 64;
     },
     "lame.exe",
     R"(lame.exe -q 2 -m s --cbr -b 64 "<D>/in dir/Say \"Hi\".wav" ")" BASE ".mp3\"",
     {"-q", "2", "-m", "s", "--cbr", "-b", "64", "<D>/in dir/Say \"Hi\".wav", BASE ".mp3"}},
    // mppenc, mpcenc
    {"MpcSv7UsesMppenc",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatMpc, j.mpcEncoder = 0, j.mpcQuality = 5;
     },
     "mppenc.exe",
     "mppenc.exe --overwrite --quality 5.00 \"" WAV "\" \"" BASE ".mpc\"",
     {"--overwrite", "--quality", "5.00", WAV, BASE ".mpc"}},
    {"MpcSv8UsesMpcenc",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatMpc, j.mpcEncoder = 1, j.mpcQuality = 10;
     },
     "mpcenc.exe",
     "mpcenc.exe --overwrite --quality 10.00 \"" WAV "\" \"" BASE ".mpc\"",
     {"--overwrite", "--quality", "10.00", WAV, BASE ".mpc"}},
    // venc
    {"OggFirstIndexIsQMinus2",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.formatId = kFormatOgg, j.oggQualityIndex = 0; },
     "venc.exe",
     "venc.exe -q-2 \"" WAV "\" \"" BASE ".ogg\"",
     {"-q-2", WAV, BASE ".ogg"}},
    {"OggSecondIndexIsQMinus1",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.formatId = kFormatOgg, j.oggQualityIndex = 1; },
     "venc.exe",
     "venc.exe -q-1 \"" WAV "\" \"" BASE ".ogg\"",
     {"-q-1", WAV, BASE ".ogg"}},
    {"OggLastIndexIsQ10",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.formatId = kFormatOgg, j.oggQualityIndex = 12; },
     "venc.exe",
     "venc.exe -q10 \"" WAV "\" \"" BASE ".ogg\"",
     {"-q10", WAV, BASE ".ogg"}},
    // mac
    {"ApeFirstLevelIsC1000",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.formatId = kFormatApe, j.apeLevel = 0; },
     "mac.exe",
     "mac.exe \"" WAV "\" \"" BASE ".ape\" -c1000",
     {WAV, BASE ".ape", "-c1000"}},
    {"ApeLastLevelIsC5000",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.formatId = kFormatApe, j.apeLevel = 4; },
     "mac.exe",
     "mac.exe \"" WAV "\" \"" BASE ".ape\" -c5000",
     {WAV, BASE ".ape", "-c5000"}},
    // wavpack
    {"WavPackFast",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.formatId = kFormatWv, j.wavpackMode = 0; },
     "wavpack.exe",
     "wavpack.exe -y -m -f \"" WAV "\" \"" BASE ".wv\"",
     {"-y", "-m", "-f", WAV, BASE ".wv"}},
    {"WavPackHigh",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.formatId = kFormatWv, j.wavpackMode = 1; },
     "wavpack.exe",
     "wavpack.exe -y -m -h \"" WAV "\" \"" BASE ".wv\"",
     {"-y", "-m", "-h", WAV, BASE ".wv"}},
    {"WavPackThirdModeIsVeryHigh",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.formatId = kFormatWv, j.wavpackMode = 2; },
     "wavpack.exe",
     "wavpack.exe -y -m -hh \"" WAV "\" \"" BASE ".wv\"",
     {"-y", "-m", "-hh", WAV, BASE ".wv"}},
    {"WavPackAnyOtherModeIsVeryHigh",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.formatId = kFormatWv, j.wavpackMode = -1; },
     "wavpack.exe",
     "wavpack.exe -y -m -hh \"" WAV "\" \"" BASE ".wv\"",
     {"-y", "-m", "-hh", WAV, BASE ".wv"}},
    // flac
    {"FlacHasTwoBlanksBeforeLevel",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.formatId = kFormatFlac, j.flacLevel = 8; },
     "flac.exe",
     "flac.exe -f  -8 \"" WAV "\" -o \"" BASE ".flac\"",
     {"-f", "-8", WAV, "-o", BASE ".flac"}},
    // twolame
    {"Mp2MonoOptionsInProgramPart",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatMp2, j.channelMode = kChannelsMono, j.mp2Bitrate = 192, j.secondaryNumber = -1;
     },
     "twolame.exe",
     "twolame.exe -a -b 192 -P -1 \"" WAV "\" \"" BASE ".mp2\"",
     {"-a", "-b", "192", "-P", "-1", WAV, BASE ".mp2"}},
    {"Mp2StereoHasNoDownmix",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatMp2, j.channelMode = kChannelsStereo, j.mp2Bitrate = 384, j.secondaryNumber = 3;
     },
     "twolame.exe",
     "twolame.exe -b 384 -P 3 \"" WAV "\" \"" BASE ".mp2\"",
     {"-b", "384", "-P", "3", WAV, BASE ".mp2"}},
    // ofr
    {"OfrFirstModeAndSeek",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatOfr, j.ofrModeIndex = 0, j.ofrSeekIndex = 0;
     },
     "ofr.exe",
     "ofr.exe --md5 --overwrite --mode fast --seek fast \"" WAV "\" --output \"" BASE ".ofr\"",
     {"--md5", "--overwrite", "--mode", "fast", "--seek", "fast", WAV, "--output", BASE ".ofr"}},
    {"OfrMiddleModeAndSeek",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatOfr, j.ofrModeIndex = 5, j.ofrSeekIndex = 2;
     },
     "ofr.exe",
     "ofr.exe --md5 --overwrite --mode highnew --seek slow \"" WAV "\" --output \"" BASE ".ofr\"",
     {"--md5", "--overwrite", "--mode", "highnew", "--seek", "slow", WAV, "--output", BASE ".ofr"}},
    {"OfrLastModeAndSeek",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatOfr, j.ofrModeIndex = 7, j.ofrSeekIndex = 3;
     },
     "ofr.exe",
     "ofr.exe --md5 --overwrite --mode bestnew --seek min \"" WAV "\" --output \"" BASE ".ofr\"",
     {"--md5", "--overwrite", "--mode", "bestnew", "--seek", "min", WAV, "--output", BASE ".ofr"}},
    // ttaenc
    {"Tta",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.formatId = kFormatTta; },
     "ttaenc.exe",
     "ttaenc.exe -e \"" WAV "\" -o \"" BASE ".tta\"",
     {"-e", WAV, "-o", BASE ".tta"}},
    // opusenc: the bit rate shown, the rate mode and the downmix of the channel choice.
    {"OpusVbrAuto",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatOpus, j.opusBitrate = 128, j.bitrateMode = kModeVbr, j.channelMode = kChannelsAuto;
     },
     "opusenc",
     "opusenc --bitrate 128 --vbr \"" WAV "\" \"" BASE ".opus\"",
     {"--bitrate", "128", "--vbr", WAV, BASE ".opus"}},
    {"OpusCbrMono",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatOpus, j.opusBitrate = 6, j.bitrateMode = kModeCbr, j.channelMode = kChannelsMono;
     },
     "opusenc",
     "opusenc --bitrate 6 --hard-cbr --downmix-mono \"" WAV "\" \"" BASE ".opus\"",
     {"--bitrate", "6", "--hard-cbr", "--downmix-mono", WAV, BASE ".opus"}},
    {"OpusAbrStereo",
     EncodeJob,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) {
       j.formatId = kFormatOpus, j.opusBitrate = 510, j.bitrateMode = kModeAbr,
       j.channelMode = kChannelsStereo;
     },
     "opusenc",
     "opusenc --bitrate 510 --cvbr --downmix-stereo \"" WAV "\" \"" BASE ".opus\"",
     {"--bitrate", "510", "--cvbr", "--downmix-stereo", WAV, BASE ".opus"}},

    // Decoders: the source below "in dir", the temporary WAV beside the results.
    {"DecodeMp3",
     test::DecoderStep<Decoder::Mp3>,
     "in dir/Song 1.mp3",
     NoSetup,
     "lame.exe",
     "lame.exe --decode -q 0 \"<D>/in dir/Song 1.mp3\" \"" TMP "\"",
     {"--decode", "-q", "0", "<D>/in dir/Song 1.mp3", TMP},
     "<D>",
     [](const JobRecord& j) { EXPECT_EQ(test::MaskPrivateNames(FileNamePart(j.sourcePath)), "<P>.wav"); }},
    {"DecodeAacFaad",
     test::DecoderStep<Decoder::AacFaad>,
     "in dir/Song 1.m4a",
     NoSetup,
     "faad.exe",
     "faad.exe -d \"<D>/in dir/Song 1.m4a\" -o \"" TMP "\"",
     {"-d", "<D>/in dir/Song 1.m4a", "-o", TMP}},
    {"DecodeAacNeroHasTwoBlanks",
     test::DecoderStep<Decoder::AacNero>,
     "in dir/Song 1.mp4",
     NoSetup,
     "neroaacdec.exe",
     "neroaacdec.exe  -if \"<D>/in dir/Song 1.mp4\" -of \"" TMP "\"",
     {"-if", "<D>/in dir/Song 1.mp4", "-of", TMP}},
    {"DecodeOggNamesOnlyTheCopy",
     test::DecoderStep<Decoder::Ogg>,
     "in dir/Song 1.ogg",
     NoSetup,
     "oggdec.exe",
     "oggdec.exe -m \"" BASE ".ogg\"",
     {"-m", BASE ".ogg"}},
    {"DecodeMpc",
     test::DecoderStep<Decoder::Mpc>,
     "in dir/Song 1.mpc",
     NoSetup,
     "mpcdec.exe",
     "mpcdec.exe \"<D>/in dir/Song 1.mpc\" \"" TMP "\"",
     {"<D>/in dir/Song 1.mpc", TMP}},
    {"DecodeBeSweetWithoutAzidGain",
     test::DecoderStep<Decoder::BeSweet>,
     "in dir/Song 1.ac3",
     [](JobRecord&, ToolSettings& s, WorkerState&) { s.SetAzidGain(""); },
     "besweet.exe",
     "besweet.exe -core( -2ch -input \"<D>/in dir/Song 1.ac3\" -output \"" TMP "\" )",
     {"-core(", "-2ch", "-input", "<D>/in dir/Song 1.ac3", "-output", TMP, ")"}},
    {"DecodeBeSweetWithAzidGain",
     test::DecoderStep<Decoder::BeSweet>,
     "in dir/Song 1.vob",
     [](JobRecord&, ToolSettings& s, WorkerState&) { s.SetAzidGain("3"); },
     "besweet.exe",
     "besweet.exe -core( -2ch -input \"<D>/in dir/Song 1.vob\" -output \"" TMP "\" ) -azid( -g 3 )",
     {"-core(", "-2ch", "-input", "<D>/in dir/Song 1.vob", "-output", TMP, ")", "-azid(", "-g", "3", ")"}},
    {"DecodeDtsNamesOnlyTheSource",
     test::DecoderStep<Decoder::Dts>,
     "in dir/Song 1.dts",
     NoSetup,
     "dtsdec.exe",
     "dtsdec.exe -o wav \"<D>/in dir/Song 1.dts\"",
     {"-o", "wav", "<D>/in dir/Song 1.dts"}},
    {"DecodeWmaUnknownFormatNamesOnlyTheSource",
     test::DecoderStep<Decoder::Wma>,
     "in dir/Song 1.wma",
     NoSetup,
     "wmadec.exe",
     "wmadec.exe \"<D>/in dir/Song 1.wma\"",
     {"<D>/in dir/Song 1.wma"}},
    {"DecodeWmaClampsTheSourceFormat",
     test::DecoderStep<Decoder::Wma>,
     "in dir/Song 1.wma",
     [](JobRecord&, ToolSettings&, WorkerState& st) { SetWaveFormat(st, 6, 96000, 24); },
     "wmadec.exe",
     "wmadec.exe -b 16 -r 48000 -n 2 \"<D>/in dir/Song 1.wma\"",
     {"-b", "16", "-r", "48000", "-n", "2", "<D>/in dir/Song 1.wma"}},
    {"DecodeApe",
     test::DecoderStep<Decoder::Ape>,
     "in dir/Song 1.ape",
     NoSetup,
     "mac.exe",
     "mac.exe \"<D>/in dir/Song 1.ape\" \"" TMP "\" -d",
     {"<D>/in dir/Song 1.ape", TMP, "-d"}},
    {"DecodeWavPack",
     test::DecoderStep<Decoder::WavPack>,
     "in dir/Song 1.wv",
     NoSetup,
     "wvunpack.exe",
     "wvunpack.exe -y \"<D>/in dir/Song 1.wv\" \"" TMP "\"",
     {"-y", "<D>/in dir/Song 1.wv", TMP}},
    {"DecodeFlac",
     test::DecoderStep<Decoder::Flac>,
     "in dir/Song 1.flac",
     NoSetup,
     "flac.exe",
     "flac.exe -d -f \"<D>/in dir/Song 1.flac\" -o \"" TMP "\"",
     {"-d", "-f", "<D>/in dir/Song 1.flac", "-o", TMP}},
    {"DecodeOfr",
     test::DecoderStep<Decoder::Ofr>,
     "in dir/Song 1.ofr",
     NoSetup,
     "ofr.exe",
     "ofr.exe --overwrite --decode \"<D>/in dir/Song 1.ofr\" --output \"" TMP "\"",
     {"--overwrite", "--decode", "<D>/in dir/Song 1.ofr", "--output", TMP}},
    {"DecodeTta",
     test::DecoderStep<Decoder::Tta>,
     "in dir/Song 1.tta",
     NoSetup,
     "ttaenc.exe",
     "ttaenc.exe -d \"<D>/in dir/Song 1.tta\" -o \"" TMP "\"",
     {"-d", "<D>/in dir/Song 1.tta", "-o", TMP}},
    {"DecodeOpus",
     test::DecoderStep<Decoder::Opus>,
     "in dir/Song 1.opus",
     NoSetup,
     "opusdec",
     "opusdec --force-wav \"<D>/in dir/Song 1.opus\" \"" TMP "\"",
     {"--force-wav", "<D>/in dir/Song 1.opus", TMP}},
    {"ExtractAdtsWritesFirstReadsSecond",
     ExtractAdts,
     "in dir/Song 1.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.outputPath = j.targetBase + ".tmp.mp4"; },
     "faad.exe",
     "faad.exe -a \"<D>/out dir/Song 1.aac\" \"<D>/out dir/Song 1.tmp.mp4\"",
     {"-a", "<D>/out dir/Song 1.aac", "<D>/out dir/Song 1.tmp.mp4"},
     "<D>",
     [](const JobRecord& j) {
       EXPECT_EQ(FileNamePart(j.outputPath), "Song 1.aac");
       EXPECT_EQ(FileNamePart(j.sourcePath), "Song 1.wav");
     }},

    // wavegain, in a private folder inside the WAV's own folder
    {"ReplayGainRadioNoExtraGain",
     ApplyReplayGain,
     "out dir/Song 1.tmp.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.replayGainMode = 1, j.gainDb = 0; },
     "wavegain.exe",
     "wavegain.exe -t -r -g 0 -y -d 0 \"" GAINED "\"",
     {"-t", "-r", "-g", "0", "-y", "-d", "0", GAINED},
     "<D>/out dir/<P>"},
    {"ReplayGainHighNoiseShapingWithCut",
     ApplyReplayGain,
     "out dir/Song 1.tmp.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.replayGainMode = 5, j.gainDb = -3; },
     "wavegain.exe",
     "wavegain.exe -t -r -g -3 -y -d 4 \"" GAINED "\"",
     {"-t", "-r", "-g", "-3", "-y", "-d", "4", GAINED},
     "<D>/out dir/<P>"},
    {"ReplayGainPlainDitherWithBoost",
     ApplyReplayGain,
     "out dir/Song 1.tmp.wav",
     [](JobRecord& j, ToolSettings&, WorkerState&) { j.replayGainMode = 2, j.gainDb = 12; },
     "wavegain.exe",
     "wavegain.exe -t -r -g 12 -y -d 1 \"" GAINED "\"",
     {"-t", "-r", "-g", "12", "-y", "-d", "1", GAINED},
     "<D>/out dir/<P>"},
};

#undef WAV
#undef BASE
#undef TMP
#undef GAINED

class CommandLineTest : public test::ToolStepTest, public ::testing::WithParamInterface<CommandCase> {
 protected:
  std::string Sub(std::string text) const {
    for (std::size_t at; (at = text.find("<D>")) != std::string::npos;) text.replace(at, 3, dir_.path());
    return text;
  }
};

TEST_P(CommandLineTest, StartsExactlyThisLineAndTheToolGetsTheseArguments) {
  const CommandCase& c = GetParam();
  Folder("in dir");
  Folder("out dir");
  const std::string source = dir_ / c.source;
  test::WriteFileOfSize(source, 16);
  JobRecord job;
  job.sourcePath = source;
  job.sourceExt = ExtensionOf(FileNamePart(source));
  job.targetBase = dir_ / "out dir/Song 1";
  job.outputPath = job.targetBase;
  c.setup(job, settings_, state_);
  Install(c.tool);

  c.step(job, ctx_);

  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(test::MaskPrivateNames(started_[0].commandLine), Sub(c.commandLine));
  const auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, c.tool);
  std::vector<std::string> expectedArgs;
  for (const std::string& arg : c.args) expectedArgs.push_back(Sub(arg));
  std::vector<std::string> args;
  for (const std::string& arg : runs[0].args) args.push_back(test::MaskPrivateNames(arg));
  EXPECT_EQ(args, expectedArgs);
  EXPECT_EQ(test::MaskPrivateNames(runs[0].workingFolder), Sub(c.workingFolder));
  if (c.verify) c.verify(job);
}

INSTANTIATE_TEST_SUITE_P(Steps, CommandLineTest, ::testing::ValuesIn(kCommandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavrix
