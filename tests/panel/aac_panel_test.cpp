/*
 * Checks what the option panel shows for the AAC encoders in AAC and MP4 output. Builder
 * functions, one per encoder family, produce table rows with the expected controls, lists, tips
 * and ranges; a parameterized test puts each row's encoder, type and channels into the settings,
 * opens the window on the row's format and compares. The edge tests then cover stored numbers
 * outside the lists, switching between families and refused input. Settings have to be in place
 * before the window opens, because opening builds the panel from them.
 */
#include <gtest/gtest.h>

#include <string>

#include "PanelState.h"

namespace tavrix::test {
namespace {

// Expected text, spin range and typing limit of the value box. The limit is the digit count of the
// upper bound: 500 gives 3 and 1000 gives 4.
struct ValueBox {
  const char* text;
  int low;
  int high;
  int limit;
};

// One expected panel. The sets are compared whole, while lists and tips are checked only for the
// controls they name.
struct AacCase {
  const char* name;
  int format;
  int encoder;   // AACProfile
  int type;      // MP4TP2
  int channels;  // MP4CH
  std::set<int> visible;
  std::set<int> enabled;
  std::vector<ListState> lists;
  ValueBox value;  // text nullptr: the box is not looked at
  Tips tips;
  const char* optionCaption;  // nullptr: not looked at
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const AacCase& c, std::ostream* os) {
  *os << c.name;
}

const Items kAuto{"Auto"};
// Index 1 is CBR and index 2 is ABR, unlike faac, where index 1 is ABR.
const Items kNeroTypes{"VBR", "CBR", "ABR"};

constexpr int kFaacVisible[] = {kIdValueEdit,    kIdValueSpin, kIdSecondaryCombo,
                                kIdEncoderCombo, kIdPassCombo, kIdOptionCheck};

// A faac row in VBR, type index 0. The pass combo is visible but left out of the enabled set, and
// the channel list holds nothing but Auto. The empty tip for the primary combo checks that the
// hidden bitrate list has no leftover text.
AacCase Faac(const char* name, int format, int encoder, const char* shownEncoder) {
  return {name,
          format,
          encoder,
          0,
          0,
          {std::begin(kFaacVisible), std::end(kFaacVisible)},
          {kIdModeCombo},
          {{kIdEncoderCombo, kAacEncoders, shownEncoder},
           {kIdModeCombo, kFaacTypes, "VBR"},
           {kIdChannelsCombo, kAuto, "Auto"},
           {kIdSecondaryCombo, kFaacFilters, "Auto"},
           {kIdPassCombo, kPasses, "1-pass"}},
          {"100", 10, 500, 3},
          {{kIdEncoderCombo, "Профиль"},
           {kIdSecondaryCombo, "Частотный фильтр (Hz)"},
           {kIdValueEdit, "Качество [10..500]"},
           {kIdPrimaryCombo, ""}},
          "TNS"};
}

// A Nero row in VBR. NeroBitrate changes entries of its lists by position, so the mode has to stay
// at index 1 and the pass at index 3.
AacCase Nero(const char* name, int encoder, const char* shownEncoder) {
  return {name,
          kFormatAac,
          encoder,
          0,
          0,
          {kIdValueEdit, kIdValueSpin, kIdEncoderCombo, kIdPassCombo},
          {kIdModeCombo},
          {{kIdEncoderCombo, kAacEncoders, shownEncoder},
           {kIdModeCombo, kNeroTypes, "VBR"},
           {kIdChannelsCombo, kAuto, "Auto"},
           {kIdPassCombo, kPasses, "1-pass"}},
          {"500", 10, 1000, 4},
          {{kIdValueEdit, "Качество"}},
          nullptr};
}

// Starts from the VBR row and replaces what a bitrate mode changes: the type, the value box with
// its tip, the mode text and the pass.
AacCase NeroBitrate(const char* name, int encoder, int type, ValueBox box, const char* tip,
                    const char* pass) {
  // Encoder numbers start at 6, so 10 is index 4, "NeroAACEnc [Auto]", and 13 is index 7,
  // "NeroAACEnc [HEv2]".
  AacCase c = Nero(name, encoder, kAacEncoders[encoder - 6].c_str());
  c.type = type;
  c.value = box;
  c.tips = {{kIdValueEdit, tip}};
  c.lists[1].shown = type == 1 ? "CBR" : "ABR";
  c.lists[3].shown = pass;
  // Only ABR opens the choice of passes; with CBR the combo stays visible but disabled.
  if (type == 2) c.enabled.insert(kIdPassCombo);
  return c;
}

// A Winamp row. The enabled set is empty: the mode list has CBR as its single entry, the channel
// list has Auto, and the pass does not apply.
AacCase Winamp(const char* name, int format, int encoder, ValueBox box) {
  AacCase c{name,
            format,
            encoder,
            0,
            0,
            {kIdValueEdit, kIdValueSpin, kIdEncoderCombo, kIdPassCombo, kIdExtraCombo},
            {},
            {{kIdEncoderCombo, kAacEncoders, kAacEncoders[encoder - 6]},
             {kIdModeCombo, {"CBR"}, "CBR"},
             {kIdChannelsCombo, kAuto, "Auto"},
             {kIdExtraCombo, kWinampOptions, "Normal"},
             {kIdPassCombo, kPasses, "1-pass"}},
            box,
            {{kIdValueEdit, "Качество"}, {kIdSecondaryCombo, ""}, {kIdEncoderCombo, "Профиль"}},
            nullptr};
  // The choice between MPEG-2 and MPEG-4 exists only for AAC output. Its tip is expected to stay
  // empty even then.
  if (format == kFormatAac) {
    c.visible.insert(kIdSecondaryCombo);
    c.lists.push_back({kIdSecondaryCombo, kWinampMpeg, "MPEG-4"});
  }
  return c;
}

constexpr int kItunesVisible[] = {kIdPrimaryCombo, kIdSecondaryCombo, kIdEncoderCombo, kIdPassCombo,
                                  kIdOptionCheck};

// An iTunes row, with encoder 9 and MP4 output. The channels number picks the shown text, so 1 is
// Mono, and the caller passes the bitrate list that goes with it. The value box is hidden for this
// family, hence the null text.
AacCase Itunes(const char* name, int type, int channels, const Items& channelItems, const Items& bitrates,
               const char* bitrate, const char* tip) {
  return {name,
          kFormatMp4,
          9,
          type,
          channels,
          {std::begin(kItunesVisible), std::end(kItunesVisible)},
          {kIdModeCombo, kIdChannelsCombo},
          {{kIdEncoderCombo, kAacEncoders, "iTunes [LC]"},
           {kIdModeCombo, kItunesTypes, type == 0 ? "VBR" : "CBR"},
           {kIdChannelsCombo, channelItems, kAutoMonoStereo[channels]},
           {kIdSecondaryCombo, kItunesSampleRates, "Auto"},
           {kIdPrimaryCombo, bitrates, bitrate},
           {kIdPassCombo, kPasses, "1-pass"}},
          {nullptr, 0, 0, 0},
          {{kIdPrimaryCombo, tip}, {kIdSecondaryCombo, "Частота дискретизации"}},
          "Голосовая оптимизация"};
}

// Covers each encoder number from 6 to 16 at least once. Values such as "128" come from the
// default settings, since a row sets only encoder, type and channels. The upper bound of the Nero
// bitrate depends on the profile: 465 for Auto and LC, 191 for HE and 71 for HEv2.
std::vector<AacCase> AacCases() {
  std::vector<AacCase> cases = {
      Faac("FaacLcAac", kFormatAac, 6, "faac [LC]"),
      Faac("FaacMainMp4", kFormatMp4, 7, "faac [Main]"),
      Faac("FaacLtpAac", kFormatAac, 8, "faac [LTP]"),
      Itunes("ItunesVbrAuto", 0, 0, kAutoMonoStereo, kItunesAuto, "20  (stereo)", "Средний битрейт (Kbps)"),
      Itunes("ItunesVbrMono", 0, 1, kAutoMonoStereo, kItunesMono, "16", "Средний битрейт (Kbps)"),
      Itunes("ItunesCbrStereo", 1, 2, kAutoMonoStereo, kItunesStereo, "128", "Битрейт (Kbps)"),
      Itunes("ItunesCbrMono", 1, 1, kAutoMonoStereo, kItunesMono, "64", "Битрейт (Kbps)"),
      Itunes("ItunesCbrAuto", 1, 0, kAutoMonoStereo, kItunesAuto, "128 (64 mono)", "Битрейт (Kbps)"),
      Nero("NeroAutoVbr", 10, "NeroAACEnc [Auto]"),
      Nero("NeroHev2Vbr", 13, "NeroAACEnc [HEv2]"),
      NeroBitrate("NeroAutoCbr", 10, 1, {"128", 12, 465, 3}, "Битрейт (Kbps)", "1-pass"),
      NeroBitrate("NeroLcAbr", 11, 2, {"128", 12, 465, 3}, "Средний битрейт (Kbps)", "1-pass"),
      NeroBitrate("NeroHeCbr", 12, 1, {"64", 12, 191, 3}, "Битрейт (Kbps)", "1-pass"),
      NeroBitrate("NeroHev2Abr", 13, 2, {"32", 12, 71, 3}, "Средний битрейт (Kbps)", "1-pass"),
      Winamp("WinampLcAac", kFormatAac, 14, {"128", 16, 320, 3}),
      Winamp("WinampHeAac", kFormatAac, 15, {"64", 16, 128, 3}),
      Winamp("WinampHighAac", kFormatAac, 16, {"128", 96, 256, 3}),
      Winamp("WinampLcMp4", kFormatMp4, 14, {"128", 16, 320, 3}),
      Winamp("WinampHighMp4", kFormatMp4, 16, {"128", 96, 256, 3}),
  };
  // faac in ABR: the bitrate list replaces the value box.
  AacCase abr = Faac("FaacLcAbr", kFormatAac, 6, "faac [LC]");
  abr.type = 1;
  abr.visible = {kIdPrimaryCombo, kIdSecondaryCombo, kIdEncoderCombo, kIdPassCombo, kIdOptionCheck};
  // Index 1 is the mode entry in the list that Faac builds.
  abr.lists[1].shown = "ABR";
  abr.lists.push_back({kIdPrimaryCombo, kFaacBitrates, "192"});
  abr.value = {nullptr, 0, 0, 0};
  // Replaces the tips from Faac instead of adding to them, because the value box must now have
  // lost its quality tip.
  abr.tips = {{kIdPrimaryCombo, "Средний битрейт (Kbps)"}, {kIdValueEdit, ""}};
  cases.push_back(abr);
  return cases;
}

class AacPanel : public ::testing::TestWithParam<AacCase> {};

TEST_P(AacPanel, ShowsTheControlsOfItsEncoderFamily) {
  const AacCase& c = GetParam();
  PanelWindow w;
  w.settings.AACProfile = c.encoder;
  w.settings.MP4TP2 = c.type;
  w.settings.MP4CH = c.channels;
  // Builds the panel from the settings above; set later, they would not be in what it shows.
  w.OpenFormat(c.format);
  EXPECT_EQ(VisibleOf(w), c.visible);
  EXPECT_EQ(EnabledOf(w), c.enabled);
  ExpectLists(w, c.lists);
  ExpectTips(w, c.tips);
  if (c.value.text) {
    EXPECT_EQ(w.Shown(kIdValueEdit), c.value.text);
    EXPECT_EQ(w.model().Get(kIdValueSpin).rangeLow, c.value.low);
    EXPECT_EQ(w.model().Get(kIdValueSpin).rangeHigh, c.value.high);
    EXPECT_EQ(w.model().Get(kIdValueEdit).textLimit, c.value.limit);
  }
  if (c.optionCaption) {
    EXPECT_EQ(w.Shown(kIdOptionCheck), c.optionCaption);
    EXPECT_EQ(w.model().GetCheck(kIdOptionCheck), 0);
  }
  // Building the panel must not change an encoder number that is in the list.
  EXPECT_EQ(w.settings.AACProfile, c.encoder);
}

INSTANTIATE_TEST_SUITE_P(EveryEncoder, AacPanel, ::testing::ValuesIn(AacCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AacPanelEdges, AnEncoderNumberAboveTheListBecomesTheLastEntry) {
  PanelWindow w;
  // 20 - 6 is index 14, past the last index 10. The panel selects that last entry and stores 10 +
  // 6 = 16.
  w.settings.AACProfile = 20;
  w.OpenFormat(kFormatAac);
  EXPECT_EQ(w.Shown(kIdEncoderCombo), "Winamp AAC+High [HE]");
  EXPECT_EQ(w.settings.AACProfile, 16);
  EXPECT_EQ(w.Shown(kIdValueEdit), "128");
}

TEST(AacPanelEdges, AnOlderEncoderNumberLeavesTheListUnselectedAndThePanelAsSwitched) {
  PanelWindow w;
  // 3 - 6 is negative, so nothing is selected. Unlike a number that is too high, this one is kept
  // as stored.
  w.settings.AACProfile = 3;
  w.OpenFormat(kFormatAac);
  EXPECT_EQ(w.Items(kIdEncoderCombo), kAacEncoders);
  EXPECT_EQ(w.model().GetCurSel(kIdEncoderCombo), -1);
  EXPECT_EQ(w.settings.AACProfile, 3);
  // The job's encoder number is the index + 6.
  EXPECT_EQ(w.model().GetCurSel(kIdEncoderCombo) + 6, 5);
  EXPECT_EQ(w.Items(kIdModeCombo), kModes);  // the template's lists are untouched
  EXPECT_EQ(w.Tip(kIdEncoderCombo), "Профиль");
}

// The type is stored as an index shared by the families, not as a mode. Choosing ABR in faac
// stores 1, and both iTunes and Nero then read 1 as CBR.
TEST(AacPanelEdges, TheSharedTypeIndexMeansCbrForItunesAndNeroAfterFaacAbr) {
  PanelWindow w;
  w.settings.AACProfile = 6;
  w.OpenFormat(kFormatAac);
  // An assertion that stops the test, because the steps after it depend on this choice having been
  // made.
  ASSERT_TRUE(w.Choose(kIdModeCombo, "ABR"));
  EXPECT_EQ(w.settings.MP4TP2, 1);
  ASSERT_TRUE(w.Choose(kIdEncoderCombo, "iTunes [LC]"));
  EXPECT_EQ(w.Shown(kIdModeCombo), "CBR");
  ASSERT_TRUE(w.Choose(kIdEncoderCombo, "NeroAACEnc [LC]"));
  EXPECT_EQ(w.Shown(kIdModeCombo), "CBR");
  EXPECT_EQ(w.Tip(kIdValueEdit), "Битрейт (Kbps)");
}

TEST(AacPanelEdges, NeroAbrSelectsTheStoredPassAsItIs) {
  for (int pass : {0, 1, 5}) {
    PanelWindow w;
    w.settings.AACProfile = 10;
    w.settings.MP4TP2 = 2;
    w.settings.ND2P = pass;
    w.OpenFormat(kFormatAac);
    EXPECT_TRUE(w.Enabled(kIdPassCombo));
    // The list has two entries, so 5 leaves it without a selection; the stored 5 is still not
    // corrected.
    EXPECT_EQ(w.model().GetCurSel(kIdPassCombo), pass < 2 ? pass : -1) << pass;
    EXPECT_EQ(w.settings.ND2P, pass);
  }
}

TEST(AacPanelEdges, ValueBoxPositionsTakeTheLow16BitsAndTheRangeAndAreStoredBack) {
  struct Case {
    int stored;
    const char* shown;
    int storedAfter;
  };
  // 65536 + 200 keeps its low 16 bits, 200. 5 is raised to the lower bound 10, and 900 is cut to
  // the upper bound 500.
  const Case cases[] = {{100, "100", 100}, {65536 + 200, "200", 200}, {5, "10", 10}, {900, "500", 500}};
  for (const Case& c : cases) {
    PanelWindow w;
    w.settings.AACProfile = 6;
    w.settings.FAACCBR = c.stored;
    w.OpenFormat(kFormatAac);
    EXPECT_EQ(w.Shown(kIdValueEdit), c.shown) << c.stored;
    EXPECT_EQ(w.settings.FAACCBR, c.storedAfter) << c.stored;
  }
}

TEST(AacPanelEdges, TheOptionBoxShowsTheFamilysSetting) {
  using S = PanelSettings;
  struct Case {
    int encoder;
    int S::*setting;
    const char* caption;
  };
  const Case cases[] = {{6, &S::TNS, "TNS"}, {9, &S::iTunesOFV, "Голосовая оптимизация"}};
  for (const Case& c : cases) {
    // 2 stands for a value that is neither 0 nor 1; the box counts anything but 0 as checked.
    for (int value : {0, 1, 2}) {
      // A new window for each value, because iTunes would leave a check from the previous round in
      // place.
      PanelWindow w;
      w.settings.AACProfile = c.encoder;
      w.settings.*c.setting = value;
      w.OpenFormat(kFormatMp4);
      EXPECT_TRUE(w.Visible(kIdOptionCheck));
      EXPECT_EQ(w.Shown(kIdOptionCheck), c.caption);
      EXPECT_EQ(w.model().GetCheck(kIdOptionCheck), value != 0 ? 1 : 0) << c.encoder << " " << value;
    }
  }
}

// Only faac clears the box when its setting is clear; iTunes only checks it, so a check left by
// faac stays.
TEST(AacPanelEdges, OnlyFaacClearsTheOptionBox) {
  PanelWindow w;
  w.settings.AACProfile = 6;
  w.settings.TNS = 1;
  w.OpenFormat(kFormatAac);
  ASSERT_EQ(w.model().GetCheck(kIdOptionCheck), 1);
  ASSERT_TRUE(w.Choose(kIdEncoderCombo, "iTunes [LC]"));
  EXPECT_EQ(w.Shown(kIdOptionCheck), "Голосовая оптимизация");
  EXPECT_EQ(w.model().GetCheck(kIdOptionCheck), 1);
  // The leftover check is only on screen; the iTunes setting is still clear.
  EXPECT_EQ(w.settings.iTunesOFV, 0);

  // Changed in the settings and not by a click, so the box follows only when the next choice of a
  // faac encoder rebuilds it.
  w.settings.TNS = 0;
  ASSERT_TRUE(w.Choose(kIdEncoderCombo, "faac [Main]"));
  EXPECT_EQ(w.model().GetCheck(kIdOptionCheck), 0);
}

TEST(AacPanelEdges, NeroHev2BitrateOutsideItsRangeIsRefusedAtFocusLoss) {
  PanelWindow w;
  w.settings.AACProfile = 13;
  w.settings.MP4TP2 = 1;
  w.OpenFormat(kFormatAac);
  ASSERT_TRUE(w.model().UserSetFocus(kIdValueEdit));
  // 100 fits the three-digit limit but lies above 71, so typing lets it through and only the range
  // check can refuse it.
  ASSERT_TRUE(w.model().UserSetText(kIdValueEdit, "100"));
  EXPECT_EQ(w.settings.NDB4, 100);  // stored as typed
  // The move itself succeeds, but losing the focus validates the box, which prompts and takes the
  // focus back.
  ASSERT_TRUE(w.model().UserSetFocus(kIdPriorityCombo));
  ASSERT_EQ(w.Prompts().size(), 1u);
  EXPECT_EQ(w.Prompts()[0], "Введите целое число от 12 до 71.");
  EXPECT_EQ(w.model().GetFocus(), kIdValueEdit);

  ASSERT_TRUE(w.model().UserSetText(kIdValueEdit, "71"));
  ASSERT_TRUE(w.model().UserSetFocus(kIdPriorityCombo));
  // Still the one prompt from before: 71, the upper bound itself, is accepted.
  EXPECT_EQ(w.Prompts().size(), 1u);
  EXPECT_EQ(w.model().GetFocus(), kIdPriorityCombo);
  // The number reaches the exchanged member as well as the setting.
  EXPECT_EQ(w.members.valueNumber, 71);
  EXPECT_EQ(w.settings.NDB4, 71);
}

}  // namespace
}  // namespace tavrix::test
