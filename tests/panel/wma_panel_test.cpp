#include <gtest/gtest.h>

#include <string>

#include "PanelState.h"

namespace tavrix::test {
namespace {

struct WmaStored {
  int codec;            // WMAPR
  std::string mode;     // WMATP
  int channels;         // WMACH
  std::string rate;     // the rate text of the codec
  std::string bitrate;  // WMABR
};

struct WmaCase {
  const char* name;
  WmaStored stored;
  std::vector<ListState> lists;
  std::set<int> enabled;  // of 1004, 1006, 1051
  bool optionShown;
  const char* tip;  // of 1047
  WmaStored after;
};

void PrintTo(const WmaCase& c, std::ostream* os) {
  *os << c.name;
}

std::string* RateOf(PanelSettings& s, int codec) {
  std::string* texts[] = {&s.WMA8SR, &s.WMASTDSR, &s.WMAPROSR, &s.WMASPSR, &s.WMALSLSR};
  return codec >= 0 && codec < 5 ? texts[codec] : nullptr;
}

void Store(PanelSettings& s, const WmaStored& v) {
  s.WMAPR = v.codec;
  s.WMATP = v.mode;
  s.WMACH = v.channels;
  if (std::string* rate = RateOf(s, v.codec)) *rate = v.rate;
  s.WMABR = v.bitrate;
}

const Items kMonoStereo{"Mono", "Stereo"};
const Items kStereo{"Stereo"};
const Items kWma8Stereo44100{"192", "160", "128", "96", "80", "64", "48", "32"};
const Items kStdStereo44100{"320", "256", "192", "160", "128", "96", "80", "64", "48", "32"};
const Items kFirstQualities2{"Q98", "Q90"};
const Items kFirstQualities3{"Q98", "Q90", "Q75"};

ListState Codec(const char* shown) {
  return {kIdEncoderCombo, kWmaCodecs, shown};
}
ListState Pass(const char* shown) {
  return {kIdPassCombo, kPasses, shown};
}

const std::vector<WmaCase>& WmaCases() {
  static const std::vector<WmaCase> cases = {
      {"Wma8Default",
       {0, "CBR", 2, "44100", "128"},
       {Codec("WMA8"),
        {kIdChannelsCombo, kMonoStereo, "Stereo"},
        {kIdModeCombo, {"CBR"}, "CBR"},
        {kIdSecondaryCombo, kWmaStereoRates, "44100"},
        {kIdPrimaryCombo, kWma8Stereo44100, "128"},
        Pass("1-pass")},
       {kIdChannelsCombo},
       false,
       "Битрейт (Kbps)",
       {0, "CBR", 2, "44100", "128"}},
      {"Wma8AutoShowsMono",
       {0, "CBR", 0, "44100", "128"},
       {{kIdChannelsCombo, kMonoStereo, "Mono"},
        {kIdSecondaryCombo, kWmaMonoRates, "44100"},
        {kIdPrimaryCombo, {"48", "32"}, "48"}},
       {kIdChannelsCombo},
       false,
       "Битрейт (Kbps)",
       {0, "CBR", 0, "44100", "48"}},
      {"Wma8RateNotInTheList",
       {0, "VBR", 2, "96000", "128"},
       {{kIdModeCombo, {"CBR"}, "CBR"},
        {kIdSecondaryCombo, kWmaStereoRates, "48000"},
        {kIdPrimaryCombo, {"192", "160", "128"}, "128"}},
       {kIdChannelsCombo},
       false,
       "Битрейт (Kbps)",
       {0, "CBR", 2, "48000", "128"}},
      {"Wma8Mono8000",
       {0, "CBR", 1, "8000", "128"},
       {{kIdSecondaryCombo, kWmaMonoRates, "8000"}, {kIdPrimaryCombo, {"8", "6", "5"}, "8"}},
       {kIdChannelsCombo},
       false,
       "Битрейт (Kbps)",
       {0, "CBR", 1, "8000", "8"}},
      {"Wma8Stereo8000",
       {0, "CBR", 2, "8000", "12"},
       {{kIdPrimaryCombo, {"12"}, "12"}},
       {kIdChannelsCombo},
       false,
       "Битрейт (Kbps)",
       {0, "CBR", 2, "8000", "12"}},
      {"StdCbrStereo",
       {1, "CBR", 2, "44100", "320"},
       {Codec("WMA9STD"),
        {kIdModeCombo, kModes, "CBR"},
        {kIdChannelsCombo, kMonoStereo, "Stereo"},
        {kIdSecondaryCombo, kWmaStereoRates, "44100"},
        {kIdPrimaryCombo, kStdStereo44100, "320"},
        Pass("2-pass")},
       {kIdModeCombo, kIdChannelsCombo, kIdPassCombo},
       false,
       "Битрейт (Kbps)",
       {1, "CBR", 2, "44100", "320"}},
      {"StdCbrStereo48000",
       {1, "CBR", 2, "48000", "96"},
       {{kIdPrimaryCombo, {"192", "160", "128", "96", "64"}, "96"}},
       {kIdModeCombo, kIdChannelsCombo, kIdPassCombo},
       false,
       "Битрейт (Kbps)",
       {1, "CBR", 2, "48000", "96"}},
      {"StdCbrMono",
       {1, "CBR", 1, "44100", "20"},
       {{kIdSecondaryCombo, kWmaMonoRates, "44100"}, {kIdPrimaryCombo, {"48", "32", "20"}, "20"}},
       {kIdModeCombo, kIdChannelsCombo, kIdPassCombo},
       false,
       "Битрейт (Kbps)",
       {1, "CBR", 1, "44100", "20"}},
      {"StdVbr",
       {1, "VBR", 2, "44100", "128"},
       {{kIdModeCombo, kModes, "VBR"},
        {kIdChannelsCombo, kStereo, "Stereo"},
        {kIdSecondaryCombo, kWmaStandardRates, "44100"},
        {kIdPrimaryCombo, kWmaQualities, "Q98"},
        Pass("1-pass")},
       {kIdModeCombo},
       false,
       "Качество",
       {1, "VBR", 2, "44100", "Q98"}},
      {"StdVbr48000",
       {1, "VBR", 1, "48000", "Q90"},
       {{kIdChannelsCombo, kStereo, "Stereo"}, {kIdPrimaryCombo, kFirstQualities2, "Q90"}},
       {kIdModeCombo},
       false,
       "Качество",
       {1, "VBR", 0, "48000", "Q90"}},  // Mono is not offered: the code is reset
      {"StdVbrRateOutsideTheStandardRates",
       {1, "VBR", 2, "32000", "Q75"},
       {{kIdSecondaryCombo, kWmaStandardRates, "48000"}, {kIdPrimaryCombo, kFirstQualities2, "Q98"}},
       {kIdModeCombo},
       false,
       "Качество",
       {1, "VBR", 2, "48000", "Q98"}},
      {"StdAbr",
       {1, "ABR", 2, "44100", "128"},
       {{kIdModeCombo, kModes, "ABR"},
        {kIdPrimaryCombo, {"192", "160", "128", "96", "64", "48"}, "128"},
        Pass("2-pass")},
       {kIdModeCombo},
       false,
       "Средний битрейт (Kbps)",
       {1, "ABR", 2, "44100", "128"}},
      {"StdAbr48000",
       {1, "ABR", 2, "48000", "160"},
       {{kIdPrimaryCombo, {"192", "128", "96", "64"}, "192"}},
       {kIdModeCombo},
       false,
       "Средний битрейт (Kbps)",
       {1, "ABR", 2, "48000", "192"}},
      {"ProCbr",
       {2, "CBR", 2, "44100", "128"},
       {Codec("WMA9PRO"),
        {kIdModeCombo, kModes, "CBR"},
        {kIdChannelsCombo, kStereo, "Stereo"},
        {kIdSecondaryCombo, kWmaHighRates, "44100"},
        {kIdPrimaryCombo, kWmaProBitrates, "128"},
        Pass("2-pass")},
       {kIdModeCombo, kIdPassCombo},
       false,
       "Битрейт (Kbps)",
       {2, "CBR", 2, "44100", "128"}},
      {"ProVbr44100",
       {2, "VBR", 2, "44100", "Q50"},
       {{kIdPrimaryCombo, kWmaQualities, "Q50"}, Pass("1-pass")},
       {kIdModeCombo},
       false,
       "Качество",
       {2, "VBR", 2, "44100", "Q50"}},
      {"ProVbr88200",
       {2, "VBR", 2, "88200", "Q50"},
       {{kIdSecondaryCombo, kWmaHighRates, "88200"}, {kIdPrimaryCombo, kFirstQualities3, "Q98"}},
       {kIdModeCombo},
       false,
       "Качество",
       {2, "VBR", 2, "88200", "Q98"}},
      {"ProVbr96000",
       {2, "VBR", 2, "96000", "Q75"},
       {{kIdPrimaryCombo, kFirstQualities3, "Q75"}},
       {kIdModeCombo},
       false,
       "Качество",
       {2, "VBR", 2, "96000", "Q75"}},
      {"ProAbr",
       {2, "ABR", 2, "48000", "440"},
       {{kIdPrimaryCombo, kWmaProBitrates, "440"}, Pass("2-pass")},
       {kIdModeCombo},
       false,
       "Средний битрейт (Kbps)",
       {2, "ABR", 2, "48000", "440"}},
      {"ProUnknownModeBecomesVbr",
       {2, "xyz", 2, "44100", "128"},
       {{kIdModeCombo, kModes, "VBR"}, {kIdPrimaryCombo, kWmaQualities, "Q98"}},
       {kIdModeCombo},
       false,
       "Качество",
       {2, "VBR", 2, "44100", "Q98"}},
      {"ProModeMatchedOnlyByPrefixBuildsNoLists",
       {2, "cbr", 2, "44100", "128"},
       {{kIdModeCombo, kModes, "CBR"}, {kIdSecondaryCombo, {}, ""}, {kIdPrimaryCombo, {}, ""}},
       {kIdModeCombo, kIdPassCombo},
       false,
       "",
       {2, "cbr", 2, "44100", "128"}},
      {"SpeechKeepsTheChannelCode",
       {3, "VBR", 2, "22050", "128"},
       {Codec("WMSP9"),
        {kIdChannelsCombo, {"Mono"}, "Mono"},
        {kIdModeCombo, {"CBR"}, "CBR"},
        {kIdSecondaryCombo, kWmaSpeechRates, "22050"},
        {kIdPrimaryCombo, {"20"}, "20"},
        Pass("1-pass")},
       {},
       true,
       "Битрейт (Kbps)",
       {3, "CBR", 2, "22050", "20"}},
      {"Speech16000",
       {3, "CBR", 0, "16000", "12"},
       {{kIdPrimaryCombo, {"16", "12"}, "12"}},
       {},
       true,
       "Битрейт (Kbps)",
       {3, "CBR", 0, "16000", "12"}},
      {"Speech8000",
       {3, "CBR", 1, "8000", "4"},
       {{kIdPrimaryCombo, {"8", "5", "4"}, "4"}},
       {},
       true,
       "Битрейт (Kbps)",
       {3, "CBR", 1, "8000", "4"}},
      {"Speech11025",
       {3, "CBR", 1, "11025", "4"},
       {{kIdPrimaryCombo, {"10"}, "10"}},
       {},
       true,
       "Битрейт (Kbps)",
       {3, "CBR", 1, "11025", "10"}},
      {"Lossless",
       {4, "CBR", 2, "44100", "128"},
       {Codec("WMA9LSL"),
        {kIdChannelsCombo, kStereo, "Stereo"},
        {kIdModeCombo, {"VBR"}, "VBR"},
        {kIdSecondaryCombo, kWmaHighRates, "44100"},
        {kIdPrimaryCombo, {"Q100_44_2_24", "Q100_44_2_16"}, "Q100_44_2_24"},
        Pass("1-pass")},
       {},
       false,
       "Метод сжатия",
       {4, "VBR", 2, "44100", "Q100_44_2_24"}},
      {"Lossless48000",
       {4, "VBR", 2, "48000", "Q100"},
       {{kIdPrimaryCombo, {"Q100_48_2_24"}, "Q100_48_2_24"}},
       {},
       false,
       "Метод сжатия",
       {4, "VBR", 2, "48000", "Q100"}},
      {"Lossless88200",
       {4, "VBR", 2, "88200", "x"},
       {{kIdPrimaryCombo, {"Q100_88_2_24"}, "Q100_88_2_24"}},
       {},
       false,
       "Метод сжатия",
       {4, "VBR", 2, "88200", "Q100_88_2_24"}},
      {"Lossless96000",
       {4, "VBR", 2, "96000", "x"},
       {{kIdPrimaryCombo, {"Q100_96_2_24"}, "Q100_96_2_24"}},
       {},
       false,
       "Метод сжатия",
       {4, "VBR", 2, "96000", "Q100_96_2_24"}},
      {"CodecAboveTheListBecomesTheLast",
       {9, "VBR", 2, "", "128"},
       {Codec("WMA9LSL"), {kIdPrimaryCombo, {"Q100_44_2_24", "Q100_44_2_16"}, "Q100_44_2_24"}},
       {},
       false,
       "Метод сжатия",
       {4, "VBR", 2, "44100", "Q100_44_2_24"}},
  };
  return cases;
}

class WmaPanel : public ::testing::TestWithParam<WmaCase> {};

TEST_P(WmaPanel, ShowsTheListsOfCodecModeChannelsAndRate) {
  const WmaCase& c = GetParam();
  PanelWindow w;
  Store(w.settings, c.stored);
  w.OpenFormat(kFormatWma);
  ExpectLists(w, c.lists);
  std::set<int> enabled;
  for (int id : {kIdModeCombo, kIdChannelsCombo, kIdPassCombo})
    if (w.Enabled(id)) enabled.insert(id);
  EXPECT_EQ(enabled, c.enabled);
  EXPECT_EQ(w.Visible(kIdOptionCheck), c.optionShown);
  EXPECT_EQ(w.Tip(kIdPrimaryCombo), c.tip);
  EXPECT_EQ(w.settings.WMAPR, c.after.codec);
  EXPECT_EQ(w.settings.WMATP, c.after.mode);
  EXPECT_EQ(w.settings.WMACH, c.after.channels);
  EXPECT_EQ(*RateOf(w.settings, c.after.codec), c.after.rate);
  EXPECT_EQ(w.settings.WMABR, c.after.bitrate);
}

INSTANTIATE_TEST_SUITE_P(EveryCodec, WmaPanel, ::testing::ValuesIn(WmaCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WmaPanelEdges, TheSpeechCodecKeepsTheChannelCodeForTheNextCodec) {
  PanelWindow w;
  w.OpenFormat(kFormatWma);
  ASSERT_TRUE(w.Choose(kIdEncoderCombo, "WMSP9"));
  EXPECT_EQ(w.settings.WMAPR, 3);
  EXPECT_EQ(w.Shown(kIdChannelsCombo), "Mono");
  EXPECT_EQ(w.settings.WMACH, 2);
  ASSERT_TRUE(w.Choose(kIdEncoderCombo, "WMA8"));
  EXPECT_EQ(w.Shown(kIdChannelsCombo), "Stereo");
  EXPECT_EQ(w.Items(kIdSecondaryCombo), kWmaStereoRates);
}

TEST(WmaPanelEdges, ChoosingVbrUnderWma9StdTurnsTheBitrateIntoTheFirstQuality) {
  PanelWindow w;
  w.OpenFormat(kFormatWma);
  ASSERT_TRUE(w.Choose(kIdEncoderCombo, "WMA9STD"));
  EXPECT_EQ(w.Shown(kIdPrimaryCombo), "128");
  ASSERT_TRUE(w.Choose(kIdModeCombo, "VBR"));
  EXPECT_EQ(w.settings.WMATP, "VBR");
  EXPECT_EQ(w.Items(kIdPrimaryCombo), kWmaQualities);
  EXPECT_EQ(w.Shown(kIdPrimaryCombo), "Q98");
  EXPECT_EQ(w.settings.WMABR, "Q98");
}

TEST(WmaPanelEdges, TheModeTextIsSharedByAllCodecs) {
  PanelWindow w;
  w.settings.WMAPR = 2;
  w.settings.WMATP = "ABR";
  w.OpenFormat(kFormatWma);
  ASSERT_TRUE(w.Choose(kIdEncoderCombo, "WMA8"));
  EXPECT_EQ(w.settings.WMATP, "CBR");
  ASSERT_TRUE(w.Choose(kIdEncoderCombo, "WMA9LSL"));
  EXPECT_EQ(w.settings.WMATP, "VBR");
  ASSERT_TRUE(w.Choose(kIdEncoderCombo, "WMA9PRO"));
  EXPECT_EQ(w.Shown(kIdModeCombo), "VBR");
  EXPECT_EQ(w.Tip(kIdPrimaryCombo), "Качество");
}

TEST(WmaPanelEdges, Wma9StdWithAnUnknownModeOnlyPositionsTheBitrate) {
  PanelWindow w;
  w.OpenFormat(kFormatWma);  // the WMA8 lists
  w.settings.WMATP = "xyz";
  w.settings.WMABR = "96";
  ASSERT_TRUE(w.Choose(kIdEncoderCombo, "WMA9STD"));
  EXPECT_EQ(w.Items(kIdModeCombo), Items{"CBR"});
  EXPECT_EQ(w.Items(kIdChannelsCombo), kMonoStereo);
  EXPECT_EQ(w.Items(kIdSecondaryCombo), kWmaStereoRates);
  EXPECT_EQ(w.Items(kIdPrimaryCombo), kWma8Stereo44100);
  EXPECT_EQ(w.Shown(kIdPrimaryCombo), "96");
  EXPECT_EQ(w.settings.WMATP, "xyz");
}

TEST(WmaPanelEdges, StoredTextsMatchByPrefixIgnoringCase) {
  PanelWindow w;
  w.settings.WMABR = "16";
  w.settings.WMATP = "cbr";
  w.OpenFormat(kFormatWma);
  EXPECT_EQ(w.Shown(kIdPrimaryCombo), "160");
  EXPECT_EQ(w.settings.WMABR, "16");
  EXPECT_EQ(w.Shown(kIdModeCombo), "CBR");
  EXPECT_EQ(w.settings.WMATP, "cbr");
}

TEST(WmaPanelEdges, ACodecWithoutSelectionOnlyPositionsTheBitrate) {
  PanelWindow w;
  w.settings.WMAPR = -1;
  w.settings.WMABR = "x";
  w.OpenFormat(kFormatWma);
  EXPECT_EQ(w.model().GetCurSel(kIdEncoderCombo), -1);
  EXPECT_EQ(w.settings.WMAPR, -1);
  EXPECT_TRUE(w.Items(kIdPrimaryCombo).empty());
  EXPECT_EQ(w.settings.WMABR, "x");
  EXPECT_EQ(w.Items(kIdModeCombo), kModes);  // the template's list
}

TEST(WmaPanelEdges, TheSpeechOptionBoxShowsWmaofv) {
  for (int value : {0, 1}) {
    PanelWindow w;
    w.settings.WMAPR = 3;
    w.settings.WMAOFV = value;
    w.OpenFormat(kFormatWma);
    EXPECT_TRUE(w.Visible(kIdOptionCheck));
    EXPECT_EQ(w.Shown(kIdOptionCheck), "Голосовая оптимизация");
    EXPECT_EQ(w.model().GetCheck(kIdOptionCheck), value);
  }
}

// The speech codec only checks the box: a check another panel left stays.
TEST(WmaPanelEdges, TheSpeechCodecLeavesACheckedOptionBoxChecked) {
  PanelWindow w;
  w.settings.AACProfile = 6;
  w.settings.TNS = 1;
  w.settings.WMAPR = 3;
  w.OpenFormat(kFormatAac);
  ASSERT_EQ(w.model().GetCheck(kIdOptionCheck), 1);
  ASSERT_TRUE(w.ChooseFormat(kFormatWma));
  EXPECT_TRUE(w.Visible(kIdOptionCheck));
  EXPECT_EQ(w.model().GetCheck(kIdOptionCheck), 1);
  EXPECT_EQ(w.settings.WMAOFV, 0);
}

// Every cell of the constant bitrate table of WMA8 and WMA9STD.
TEST(WmaPanelEdges, ConstantBitratesFollowCodecChannelsAndRate) {
  struct Cell {
    int codec;
    int channels;
    const char* rate;
    Items bitrates;
  };
  const Cell cells[] = {
      {0, 1, "44100", {"48", "32"}},
      {0, 1, "32000", {"20"}},
      {0, 1, "22050", {"20", "16"}},
      {0, 1, "16000", {"16", "12", "10"}},
      {0, 1, "11025", {"10", "8"}},
      {0, 1, "8000", {"8", "6", "5"}},
      {0, 2, "48000", {"192", "160", "128"}},
      {0, 2, "44100", kWma8Stereo44100},
      {0, 2, "32000", {"48", "40", "32"}},
      {0, 2, "22050", {"32", "22", "20"}},
      {0, 2, "16000", {"20", "16"}},
      {0, 2, "8000", {"12"}},
      {1, 1, "44100", {"48", "32", "20"}},
      {1, 1, "32000", {"20"}},
      {1, 1, "22050", {"20", "16"}},
      {1, 1, "16000", {"16", "12", "10"}},
      {1, 1, "11025", {"10", "8"}},
      {1, 1, "8000", {"8", "6", "5"}},
      {1, 2, "48000", {"192", "160", "128", "96", "64"}},
      {1, 2, "44100", kStdStereo44100},
      {1, 2, "32000", {"48", "40", "32"}},
      {1, 2, "22050", {"32", "22", "20"}},
      {1, 2, "16000", {"20", "16"}},
      {1, 2, "8000", {"12"}},
  };
  for (const Cell& c : cells) {
    PanelWindow w;
    Store(w.settings, {c.codec, "CBR", c.channels, c.rate, "128"});
    w.OpenFormat(kFormatWma);
    EXPECT_EQ(w.Shown(kIdSecondaryCombo), c.rate) << c.codec << " " << c.channels << " " << c.rate;
    EXPECT_EQ(w.Items(kIdPrimaryCombo), c.bitrates) << c.codec << " " << c.channels << " " << c.rate;
  }
}

}  // namespace
}  // namespace tavrix::test
