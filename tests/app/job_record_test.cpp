// The job record each output format gets from the window's panel and settings at the drop.
#include <gtest/gtest.h>

#include <functional>

#include "tests/app/MainWindowFixture.h"

namespace tavrix {
namespace {

// Turns rows of settings text into dropped jobs and checks the record each row yields. For each
// row the test starts a new window with the row's lines plus the general ones, ticks the delete
// box, drops song.wav and passes the one posted record to the row's check. The loop then checks
// the fields every job carries whatever its format. All rows share one fixture, so the posted list
// and the window are cleared in each round.
struct FormatCase {
  const char* name;
  const char* options;  // settings file lines
  std::function<void(const JobRecord&)> check;
};

// Every case also carries the general options of the window.
const char* const kGeneral = "Norm=2\nGain=-3\nMP4DEC=1\nLameQ=7\n";

// Some record fields serve several formats. secondaryNumber is 7 for MP3, -1 for MP2 and 14000 for
// faac, and passIndex is set for Nero as well as WMA, so such a value can be read only together
// with the format and encoder.
const FormatCase kCases[] = {
    {"MP3 VBR", "Type=5\nMP3TP2=0\nMP3_VBR=6\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.formatId, kFormatMp3);
       EXPECT_EQ(j.bitrateMode, kModeVbr);
       EXPECT_EQ(j.channelMode, kChannelsAuto);
       EXPECT_EQ(j.mp3VbrIndex, 6);  // quality "3"
       // In VBR this field holds the number shown by the selected entry, 3, while the index 6 is
       // kept beside it.
       EXPECT_EQ(j.mp3Bitrate, 3);
       EXPECT_EQ(j.lameQuality, 7);
       EXPECT_EQ(j.secondaryNumber, 7);
     }},
    {"MP3 CBR mono", "Type=5\nMP3TP2=1\nMP3_CBR=17\nMP3CH=1\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.bitrateMode, kModeCbr);
       EXPECT_EQ(j.channelMode, kChannelsMono);
       // The rate is the entry's number and not its index. Entry 17 is 320 in CBR, while the same
       // index gives 310 in the ABR row below.
       EXPECT_EQ(j.mp3Bitrate, 320);
       // The index goes into this field in CBR too, despite its name.
       EXPECT_EQ(j.mp3VbrIndex, 17);
     }},
    {"MP3 ABR", "Type=5\nMP3TP2=2\nMP3_CBR=17\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.bitrateMode, kModeAbr);
       EXPECT_EQ(j.mp3Bitrate, 310);
     }},
    {"MP2", "Type=4\nTLCBR=10\nTLPSY=0\nMP2CH=1\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.formatId, kFormatMp2);
       EXPECT_EQ(j.bitrateMode, kModeCbr);
       EXPECT_EQ(j.channelMode, kChannelsMono);
       EXPECT_EQ(j.mp2Bitrate, 224);
       // MP2 gets -1 here, although the general LameQ of 7 still reaches lameQuality.
       EXPECT_EQ(j.secondaryNumber, -1);
     }},
    {"OGG", "Type=8\nOGG=4\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.formatId, kFormatOgg);
       EXPECT_EQ(j.oggQualityIndex, 4);
       EXPECT_EQ(j.bitrateMode, kModeVbr);
       EXPECT_EQ(j.channelMode, kChannelsAuto);
     }},
    {"MPC", "Type=6\nMPC=11\nMPCSV=1\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.formatId, kFormatMpc);
       EXPECT_EQ(j.mpcQuality, 10);  // clamped
       EXPECT_EQ(j.mpcEncoder, 1);
       EXPECT_EQ(j.bitrateMode, kModeVbr);
       EXPECT_EQ(j.channelMode, kChannelsStereo);
     }},
    {"APE", "Type=2\nAPE=4\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.formatId, kFormatApe);
       EXPECT_EQ(j.apeLevel, 4);
       EXPECT_EQ(j.bitrateMode, kModeVbr);
       EXPECT_EQ(j.channelMode, kChannelsAuto);
     }},
    {"FLAC", "Type=3\nFLAC=12\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.formatId, kFormatFlac);
       // A level of 12 is above the highest one, so 8 is used.
       EXPECT_EQ(j.flacLevel, 8);
     }},
    {"WV", "Type=12\nWV=2\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.formatId, kFormatWv);
       EXPECT_EQ(j.wavpackMode, 2);
     }},
    {"OFR", "Type=7\nOFR=3\nOFRSEEK=2\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.formatId, kFormatOfr);
       EXPECT_EQ(j.ofrModeIndex, 3);
       EXPECT_EQ(j.ofrSeekIndex, 2);
     }},
    {"TTA", "Type=9\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.formatId, kFormatTta);
       EXPECT_EQ(j.bitrateMode, kModeVbr);
       EXPECT_EQ(j.channelMode, kChannelsAuto);
     }},
    {"WAV", "Type=10\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.formatId, kFormatWav);
       EXPECT_EQ(j.bitrateMode, kModeCbr);
       EXPECT_EQ(j.channelMode, kChannelsAuto);
     }},
    {"AAC iTunes defaults", "Type=0\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.formatId, kFormatAac);
       // The row names no encoder, so 9 is the default.
       EXPECT_EQ(j.aacEncoderId, 9);
       EXPECT_EQ(j.bitrateMode, kModeVbr);
       EXPECT_EQ(j.channelMode, kChannelsAuto);
       // The number in front of the entry's text is taken and the rest ignored. "Auto" has no
       // number and gives 0.
       EXPECT_EQ(j.itunesVbrBitrate, 20);  // "20  (stereo)"
       EXPECT_EQ(j.itunesSampleRate, 0);   // "Auto"
       EXPECT_EQ(j.optionChecked, 0);
     }},
    {"AAC iTunes CBR mono", "Type=0\nMP4TP2=1\nMP4CH=1\niTunesMono=9\niTunesSR=2\niTunesOFV=1\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.bitrateMode, kModeCbr);
       EXPECT_EQ(j.channelMode, kChannelsMono);
       // In mono the chosen rate of 64 is put into both the mono field and the general iTunes
       // rate.
       EXPECT_EQ(j.itunesMonoBitrate, 64);
       EXPECT_EQ(j.itunesBitrate, 64);
       // The setting is a list index, and the job gets the rate itself: 2 becomes 48000.
       EXPECT_EQ(j.itunesSampleRate, 48000);
       EXPECT_EQ(j.optionChecked, 1);
     }},
    {"MP4 faac VBR", "Type=1\nAACProfile=6\nMP4TP2=0\nFAACCBR=150\nFAACSR=3\nTNS=1\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.formatId, kFormatMp4);
       EXPECT_EQ(j.aacEncoderId, 6);
       EXPECT_EQ(j.bitrateMode, kModeVbr);
       EXPECT_EQ(j.valueNumber, 150);
       // FAACSR=3 reaches the job twice, as the number of its entry, 14000, and as the plain index
       // 3 below.
       EXPECT_EQ(j.secondaryNumber, 14000);
       EXPECT_EQ(j.aacSpeedIndex, 3);
       EXPECT_EQ(j.optionChecked, 1);
     }},
    {"AAC faac ABR", "Type=0\nAACProfile=7\nMP4TP2=1\nAAC_CBR=14\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.aacEncoderId, 7);
       // The meaning of MP4TP2=1 depends on the encoder: ABR for faac, but CBR for iTunes and
       // Nero.
       EXPECT_EQ(j.bitrateMode, kModeAbr);
       EXPECT_EQ(j.aacBitrate, 192);
       EXPECT_EQ(j.aacPresetIndex, 14);
     }},
    {"AAC Nero CBR", "Type=0\nAACProfile=12\nMP4TP2=1\nNDB3=64\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.aacEncoderId, 12);
       EXPECT_EQ(j.bitrateMode, kModeCbr);
       // Encoder 12 takes its number from NDB3, while the encoder 10 row uses NDB1. The one value
       // fills three fields: 64 as value and quality, and 64 * 1000 = 64000 as bitrate.
       EXPECT_EQ(j.valueNumber, 64);
       EXPECT_EQ(j.neroQuality, 64);
       EXPECT_EQ(j.neroBitrate, 64000);
       EXPECT_EQ(j.neroTwoPass, 0);
     }},
    {"AAC Nero ABR two passes", "Type=0\nAACProfile=10\nMP4TP2=2\nND2P=1\nNDB1=200\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.bitrateMode, kModeAbr);
       EXPECT_EQ(j.neroBitrate, 200000);
       // ND2P=1 is stored both as the Nero flag and in the pass field shared with WMA.
       EXPECT_EQ(j.neroTwoPass, 1);
       EXPECT_EQ(j.passIndex, 1);
     }},
    {"AAC Nero VBR", "Type=0\nAACProfile=11\nMP4TP2=0\nNDQ=350\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.bitrateMode, kModeVbr);
       // The quality is the plain value. The common checks below hold in VBR too, so neroBitrate
       // is 350000 here although the mode is not a bitrate mode.
       EXPECT_EQ(j.neroQuality, 350);
     }},
    {"AAC Winamp", "Type=0\nAACProfile=15\nWAHE=64\nWAOPT=3\nWAMPG=0\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.aacEncoderId, 15);
       EXPECT_EQ(j.bitrateMode, kModeCbr);
       EXPECT_EQ(j.channelMode, kChannelsAuto);
       EXPECT_EQ(j.valueNumber, 64);
       EXPECT_EQ(j.extraIndex, 3);
       EXPECT_EQ(j.ofrSeekIndex, 0);
     }},
    {"AAC unlisted encoder", "Type=0\nAACProfile=3\n",
     [](const JobRecord& j) { EXPECT_EQ(j.aacEncoderId, 5); }},
    {"WMA8", "Type=11\nWMAPR=0\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.formatId, kFormatWma);
       EXPECT_EQ(j.wmaCodec, 0);
       // With no rate set in the row the defaults are used. Both WMA values stay text, since a
       // rate can also be a name such as Q100_44_2_16.
       EXPECT_EQ(j.wmaRateText, "128");
       EXPECT_EQ(j.wmaSampleRateText, "44100");
       EXPECT_EQ(j.bitrateMode, kModeCbr);
       EXPECT_EQ(j.channelMode, kChannelsStereo);
       EXPECT_EQ(j.passIndex, 0);
     }},
    {"WMA9PRO CBR", "Type=11\nWMAPR=2\nWMATP=CBR\nWMAPROSR=96000\nWMABR=256\nWMA2P=1\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.wmaCodec, 2);
       EXPECT_EQ(j.wmaRateText, "256");
       // The sample rate comes from a key of the codec's own: WMAPROSR for codec 2 and WMALSLSR
       // for codec 4.
       EXPECT_EQ(j.wmaSampleRateText, "96000");
       EXPECT_EQ(j.passIndex, 1);
     }},
    {"WMA9LSL", "Type=11\nWMAPR=4\nWMALSLSR=44100\nWMABR=Q100_44_2_16\n",
     [](const JobRecord& j) {
       EXPECT_EQ(j.wmaCodec, 4);
       EXPECT_EQ(j.wmaRateText, "Q100_44_2_16");  // within its 16 bytes
     }},
};

class JobRecordTest : public test::MainWindowFixture {};

TEST_F(JobRecordTest, EachFormatCarriesItsPanelAndSettingsIntoTheJob) {
  for (const FormatCase& c : kCases) {
    SCOPED_TRACE(c.name);
    posted.clear();
    Start(std::string(c.options) + kGeneral);
    // The box is ticked on the control and not through the settings, so the 1 checked below shows
    // that the drop reads the controls.
    dialog().SetCheck(kIdDeleteSourceCheck, 1);
    const std::string source = File("song.wav");
    ASSERT_TRUE(window->OnDropFiles({source}));
    // The next line takes posted[0], so an empty list must end the test here.
    ASSERT_EQ(posted.size(), 1u);
    const JobRecord& job = *posted[0];
    c.check(job);
    // What every job carries.
    EXPECT_EQ(job.sourcePath, source);
    EXPECT_EQ(job.sourceExt, "wav");
    EXPECT_EQ(job.targetBase, dir / "song");
    // At the drop the target base is set, without an extension, and the full output path is still
    // empty.
    EXPECT_TRUE(job.outputPath.empty());
    EXPECT_EQ(job.deleteSource, 1);
    EXPECT_EQ(job.gainDb, -3);
    EXPECT_EQ(job.replayGainMode, 2);
    EXPECT_EQ(job.mp4Decoder, 1);
    EXPECT_EQ(job.lameQuality, 7);
    // These two hold for every format, not just Nero, because both fields are filled from the
    // value number.
    EXPECT_EQ(job.neroBitrate, job.valueNumber * 1000);
    EXPECT_EQ(job.neroQuality, job.valueNumber);
    // A rate text left in another format's job would mean that the WMA settings had leaked into
    // it.
    if (job.formatId != kFormatWma) {
      EXPECT_TRUE(job.wmaRateText.empty());
      EXPECT_TRUE(job.wmaSampleRateText.empty());
    }
    // The old window goes before the next Start builds one over the same fixture members.
    window.reset();
  }
}

}  // namespace
}  // namespace tavrix
