/*
 * Drives the MP3, MP2, Opus and lossless panels through a PanelWindow and reads the result back
 * from its controls and settings. Settings that a test prepares are written before the format is
 * opened or chosen, because building the panel reads them and may write a corrected index back.
 * One table-driven test covers restoring and clamping for many settings; the others follow mode
 * changes, choices that must survive a change of format, and the mode and channel codes read from
 * the finished panel.
 */
#include <gtest/gtest.h>

#include <string>

#include "ExpectedLists.h"
#include "PanelWindow.h"

namespace tavrix::test {
namespace {

using S = PanelSettings;

// A remembered index restored into its list: clamped to the last item, and the clamped value
// written back; a negative one leaves the list without a selection.
struct Remembered {
  // Also the first part of the test's name. Several rows share one, so the row index is appended
  // to it.
  const char* name;
  int format;
  // A pointer to member, so that one test body can write and read whichever setting the row is
  // about.
  int S::*setting;
  int stored;
  int control;
  const char* shown;  // "" for no selection
  int storedAfter;
};

// GoogleTest finds this by argument-dependent lookup and prints, for instance, MP3_VBR=20 for a
// failing row, where it would otherwise dump the bytes of the struct.
void PrintTo(const Remembered& c, std::ostream* os) {
  *os << c.name << "=" << c.stored;
}

class RememberedIndex : public ::testing::TestWithParam<Remembered> {};

TEST_P(RememberedIndex, IsRestoredAndClamped) {
  const Remembered& c = GetParam();
  PanelWindow w;
  // Has to precede OpenFormat, which restores the selection from the setting.
  w.settings.*c.setting = c.stored;
  w.OpenFormat(c.format);
  EXPECT_EQ(w.Shown(c.control), c.shown);
  // An index inside the list must stay as it was; one past the end must have been replaced in the
  // settings too, not only on screen.
  EXPECT_EQ(w.settings.*c.setting, c.storedAfter);
}

// Worked example: the MP3 qualities end at index 9, whose text is "0", so a stored 20 shows "0"
// and becomes 9, while 6 shows "3" and stays. The MP2 mode list has a single item, so 1 becomes 0.
// In the TLPSY row "-1" is the text of item 0, not a missing selection; only the MPC row with a
// stored -1 expects none. Names must be unique within the suite, hence the index: MP3_VBR_0,
// MP3_VBR_1.
INSTANTIATE_TEST_SUITE_P(
    LossyAndLossless, RememberedIndex,
    ::testing::Values(Remembered{"MP3_VBR", kFormatMp3, &S::MP3_VBR, 6, kIdPrimaryCombo, "3", 6},
                      Remembered{"MP3_VBR", kFormatMp3, &S::MP3_VBR, 20, kIdPrimaryCombo, "0", 9},
                      Remembered{"LameQ", kFormatMp3, &S::LameQ, 12, kIdSecondaryCombo, "9", 9},
                      Remembered{"MP3CH", kFormatMp3, &S::MP3CH, 1, kIdChannelsCombo, "Mono", 1},
                      Remembered{"MP3CH", kFormatMp3, &S::MP3CH, 2, kIdChannelsCombo, "Mono", 1},
                      Remembered{"MP3TP2", kFormatMp3, &S::MP3TP2, 5, kIdModeCombo, "ABR", 2},
                      Remembered{"MP2TP2", kFormatMp2, &S::MP2TP2, 1, kIdModeCombo, "CBR", 0},
                      Remembered{"TLCBR", kFormatMp2, &S::TLCBR, 40, kIdPrimaryCombo, "384", 13},
                      Remembered{"TLPSY", kFormatMp2, &S::TLPSY, 0, kIdSecondaryCombo, "-1", 0},
                      Remembered{"MP2CH", kFormatMp2, &S::MP2CH, 2, kIdChannelsCombo, "Mono", 1},
                      Remembered{"OGG", kFormatOgg, &S::OGG, 13, kIdPrimaryCombo, "500 (240 mono)", 12},
                      Remembered{"MPC", kFormatMpc, &S::MPC, 11, kIdPrimaryCombo, "10.00", 10},
                      Remembered{"MPC", kFormatMpc, &S::MPC, -1, kIdPrimaryCombo, "", -1},
                      Remembered{"MPCSV", kFormatMpc, &S::MPCSV, 5, kIdSecondaryCombo, "SV8", 1},
                      Remembered{"APE", kFormatApe, &S::APE, 9, kIdPrimaryCombo, "insane", 4},
                      Remembered{"FLAC", kFormatFlac, &S::FLAC, 12, kIdPrimaryCombo, "8", 8},
                      Remembered{"WV", kFormatWv, &S::WV, 3, kIdPrimaryCombo, "very high", 2},
                      Remembered{"OFR", kFormatOfr, &S::OFR, 8, kIdPrimaryCombo, "bestnew", 7},
                      Remembered{"OFRSEEK", kFormatOfr, &S::OFRSEEK, 4, kIdSecondaryCombo, "min", 3},
                      Remembered{"OPUS", kFormatOpus, &S::OPUS, 8, kIdPrimaryCombo, "128", 8},
                      Remembered{"OPUS", kFormatOpus, &S::OPUS, 40, kIdPrimaryCombo, "510", 13},
                      Remembered{"OPUSTP", kFormatOpus, &S::OPUSTP, 7, kIdModeCombo, "ABR", 2},
                      Remembered{"OPUSCH", kFormatOpus, &S::OPUSCH, 2, kIdChannelsCombo, "Stereo", 2}),
    [](const auto& info) { return std::string(info.param.name) + "_" + std::to_string(info.index); });

TEST(Mp3Panel, CbrAndAbrShareOneRememberedBitrate) {
  PanelWindow w;
  w.OpenFormat(kFormatMp3);
  ASSERT_TRUE(w.Choose(kIdModeCombo, "CBR"));
  EXPECT_EQ(w.settings.MP3TP2, 1);
  EXPECT_EQ(w.Items(kIdPrimaryCombo), kMp3Cbr);
  EXPECT_EQ(w.Shown(kIdPrimaryCombo), "192");
  EXPECT_EQ(w.Tip(kIdPrimaryCombo), "Битрейт (Kbps)");
  // Refills the primary list and changes its tooltip, but restores the selection from the same
  // setting as CBR, so 192 stays selected.
  ASSERT_TRUE(w.Choose(kIdModeCombo, "ABR"));
  EXPECT_EQ(w.Items(kIdPrimaryCombo), kMp3Abr);
  EXPECT_EQ(w.Shown(kIdPrimaryCombo), "192");
  EXPECT_EQ(w.Tip(kIdPrimaryCombo), "Средний битрейт (Kbps)");
  // VBR keeps its quality in a setting of its own, which the two bitrate modes have not touched.
  ASSERT_TRUE(w.Choose(kIdModeCombo, "VBR"));
  EXPECT_EQ(w.Items(kIdPrimaryCombo), kMp3Qualities);
  EXPECT_EQ(w.Shown(kIdPrimaryCombo), "3");
  EXPECT_EQ(w.Tip(kIdPrimaryCombo), "Качество");
}

TEST(Mp3Panel, TheLastBitrateIs320ForCbrAnd310ForAbr) {
  PanelWindow w;
  // Index 17 exists in both lists but names a different rate in each. It is the position that is
  // remembered, so the mode change turns 320 into 310 without clamping or rewriting the setting.
  w.settings.MP3_CBR = 17;
  w.settings.MP3TP2 = 1;
  w.OpenFormat(kFormatMp3);
  EXPECT_EQ(w.Shown(kIdPrimaryCombo), "320");
  ASSERT_TRUE(w.Choose(kIdModeCombo, "ABR"));
  EXPECT_EQ(w.Shown(kIdPrimaryCombo), "310");
  EXPECT_EQ(w.settings.MP3_CBR, 17);
}

TEST(Mp3Panel, ATypeWithoutSelectionLeavesThePrimaryListAlone) {
  PanelWindow w;
  // Starting from Ogg gives the primary list and its tooltip known contents that the MP3 panel
  // would normally replace.
  w.OpenFormat(kFormatOgg);
  // With -1 the mode combo has no selection, and the primary list is filled according to the mode.
  // No mode means no refill, so the Ogg list and tooltip stay.
  w.settings.MP3TP2 = -1;
  ASSERT_TRUE(w.ChooseFormat(kFormatMp3));
  EXPECT_EQ(w.Shown(kIdModeCombo), "");
  EXPECT_EQ(w.Items(kIdPrimaryCombo), kOggQualities);
  EXPECT_EQ(w.Tip(kIdPrimaryCombo), "Средний битрейт (Kbps)");
}

TEST(Mp2Panel, TheTypeIsAlwaysADisabledCbr) {
  PanelWindow w;
  w.settings.MP2TP2 = 2;
  w.OpenFormat(kFormatMp2);
  EXPECT_EQ(w.Items(kIdModeCombo), Items{"CBR"});
  EXPECT_EQ(w.Shown(kIdModeCombo), "CBR");
  EXPECT_FALSE(w.Enabled(kIdModeCombo));
  EXPECT_EQ(w.settings.MP2TP2, 0);
  // The mode is still read from the control although it is disabled, so the one-item list has to
  // be filled and selected.
  EXPECT_EQ(ReadBitrateMode(w.model()), kModeCbr);
}

// Opus: its bit rates from 6 to 510 kbit/s (128 by default), the three modes and channel choices,
// each choice stored in its own setting without a rebuild.
TEST(OpusPanel, ShowsItsListsAndStoresEveryChoice) {
  PanelWindow w;
  w.OpenFormat(kFormatOpus);
  EXPECT_EQ(w.Items(kIdPrimaryCombo), (Items{"6", "16", "32", "48", "64", "80", "96", "112", "128", "160",
                                             "192", "256", "320", "510"}));
  EXPECT_EQ(w.Shown(kIdPrimaryCombo), "128");
  EXPECT_EQ(w.Tip(kIdPrimaryCombo), "Битрейт (Kbps)");
  EXPECT_EQ(w.Items(kIdModeCombo), (Items{"VBR", "CBR", "ABR"}));
  EXPECT_EQ(w.Items(kIdChannelsCombo), (Items{"Auto", "Mono", "Stereo"}));
  EXPECT_TRUE(w.Enabled(kIdModeCombo));
  EXPECT_TRUE(w.Enabled(kIdChannelsCombo));
  // Controls that Opus has no use for must be hidden. The pass combo is only disabled, which is
  // why it is checked separately below.
  for (int id :
       {kIdSecondaryCombo, kIdEncoderCombo, kIdValueEdit, kIdValueSpin, kIdExtraCombo, kIdOptionCheck})
    EXPECT_FALSE(w.Visible(id)) << id;
  EXPECT_FALSE(w.Enabled(kIdPassCombo));

  ASSERT_TRUE(w.Choose(kIdPrimaryCombo, "64"));
  ASSERT_TRUE(w.Choose(kIdModeCombo, "CBR"));
  ASSERT_TRUE(w.Choose(kIdChannelsCombo, "Mono"));
  // Settings hold list positions: "64" is the fifth rate, so 4 is stored, and "CBR" is the second
  // mode, so 1.
  EXPECT_EQ(w.settings.OPUS, 4);
  EXPECT_EQ(w.settings.OPUSTP, 1);
  EXPECT_EQ(w.settings.OPUSCH, kChannelsMono);
  EXPECT_EQ(ReadBitrateMode(w.model()), kModeCbr);
  EXPECT_EQ(ReadChannelMode(w.model()), kChannelsMono);
  // Another format and back: every choice is remembered.
  ASSERT_TRUE(w.ChooseFormat(kFormatMp3));
  ASSERT_TRUE(w.ChooseFormat(kFormatOpus));
  EXPECT_EQ(w.Shown(kIdPrimaryCombo), "64");
  EXPECT_EQ(w.Shown(kIdModeCombo), "CBR");
  EXPECT_EQ(w.Shown(kIdChannelsCombo), "Mono");
}

// The jobs of these formats always carry defined mode and channel codes.
TEST(FixedPanels, CarryTheirModeAndChannelCodes) {
  struct Case {
    int format;
    int mode;
    int channels;
  };
  const Case cases[] = {{kFormatApe, kModeVbr, kChannelsAuto}, {kFormatFlac, kModeVbr, kChannelsAuto},
                        {kFormatWv, kModeVbr, kChannelsAuto},  {kFormatOfr, kModeVbr, kChannelsAuto},
                        {kFormatTta, kModeVbr, kChannelsAuto}, {kFormatWav, kModeCbr, kChannelsAuto},
                        {kFormatOgg, kModeVbr, kChannelsAuto}, {kFormatMpc, kModeVbr, kChannelsStereo}};
  // A new window for each format, so that no code can be left over from the panel before. WAV is
  // the only row with CBR, and MPC the only one with fixed stereo.
  for (const Case& c : cases) {
    PanelWindow w;
    w.OpenFormat(c.format);
    EXPECT_EQ(ReadBitrateMode(w.model()), c.mode) << c.format;
    EXPECT_EQ(ReadChannelMode(w.model()), c.channels) << c.format;
  }
}

}  // namespace
}  // namespace tavrix::test
