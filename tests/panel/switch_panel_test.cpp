/*
 * Compares the output panel with a table of what each listed format should show under default
 * settings: visible and enabled controls, list contents, selections and tooltips. The table serves
 * two tests, one opening each format in a new window and one switching between all pairs of its
 * formats. The remaining tests cover what a switch does not settle: tooltips that a format leaves
 * alone, the step from list position to format, and a stored type that matches no list entry,
 * where no panel is built. A change to a panel's defaults therefore has to be made in the table as
 * well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PanelState.h"

namespace tavrix::test {
namespace {

// The expected panel of one format. The two sets are compared as a whole, so a control that is
// visible or enabled without being listed fails as well. Lists and tips are checked only for the
// controls they name.
struct FormatCase {
  const char* name;
  int format;
  std::set<int> visible;  // of kPanelIds
  std::set<int> enabled;  // of kSwitchedIds
  std::vector<ListState> lists;
  // An empty text expects that the control has no tooltip, which holds only in a new window, since
  // a switch can leave an older text in place.
  Tips tips;
  const char* optionCaption;  // nullptr: not looked at
};

// Makes GoogleTest print the format's name for a failing case and not the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

// Highest rate first, so the WMA row's default of 128 is the third item.
const Items kWma8Stereo44100{"192", "160", "128", "96", "80", "64", "48", "32"};

// Built on the first call and returned by reference, so both tests that use it read the same
// table.
const std::vector<FormatCase>& DefaultPanels() {
  // A row may state less than the panel shows: MP4 leaves out the pass list and most tooltips that
  // the AAC row has. A mode or channel list with a single item goes with a disabled control. MP2,
  // for example, offers only "CBR" and so enables just the channels, while MPC has one item in
  // each and enables neither.
  static const std::vector<FormatCase> cases = {
      {"AAC",
       kFormatAac,
       {kIdPrimaryCombo, kIdSecondaryCombo, kIdEncoderCombo, kIdPassCombo, kIdOptionCheck},
       {kIdModeCombo, kIdChannelsCombo},
       {{kIdEncoderCombo, kAacEncoders, "iTunes [LC]"},
        {kIdModeCombo, kItunesTypes, "VBR"},
        {kIdChannelsCombo, kAutoMonoStereo, "Auto"},
        {kIdSecondaryCombo, kItunesSampleRates, "Auto"},
        {kIdPrimaryCombo, kItunesAuto, "20  (stereo)"},
        {kIdPassCombo, kPasses, "1-pass"}},
       {{kIdEncoderCombo, "Профиль"},
        {kIdSecondaryCombo, "Частота дискретизации"},
        {kIdPrimaryCombo, "Средний битрейт (Kbps)"},
        {kIdValueEdit, ""}},
       "Голосовая оптимизация"},
      {"MP4",
       kFormatMp4,
       {kIdPrimaryCombo, kIdSecondaryCombo, kIdEncoderCombo, kIdPassCombo, kIdOptionCheck},
       {kIdModeCombo, kIdChannelsCombo},
       {{kIdEncoderCombo, kAacEncoders, "iTunes [LC]"},
        {kIdModeCombo, kItunesTypes, "VBR"},
        {kIdChannelsCombo, kAutoMonoStereo, "Auto"},
        {kIdSecondaryCombo, kItunesSampleRates, "Auto"},
        {kIdPrimaryCombo, kItunesAuto, "20  (stereo)"}},
       {{kIdEncoderCombo, "Профиль"}},
       "Голосовая оптимизация"},
      {"MP3",
       kFormatMp3,
       {kIdPrimaryCombo, kIdSecondaryCombo, kIdPassCombo},
       {kIdModeCombo, kIdChannelsCombo},
       {{kIdChannelsCombo, kAutoMono, "Auto"},
        {kIdModeCombo, kModes, "VBR"},
        {kIdSecondaryCombo, kMp3Algorithms, "0"},
        {kIdPrimaryCombo, kMp3Qualities, "3"},
        {kIdPassCombo, kPasses, "1-pass"}},
       {{kIdSecondaryCombo, "Алгоритм (качество)"}, {kIdPrimaryCombo, "Качество"}, {kIdEncoderCombo, ""}},
       nullptr},
      {"MPC",
       kFormatMpc,
       {kIdPrimaryCombo, kIdSecondaryCombo, kIdPassCombo},
       {},
       {{kIdChannelsCombo, {"Stereo"}, "Stereo"},
        {kIdModeCombo, {"VBR"}, "VBR"},
        {kIdPrimaryCombo, kMpcQualities, "standard"},
        {kIdSecondaryCombo, kMpcVersions, "SV7"}},
       {{kIdPrimaryCombo, "Качество"}, {kIdSecondaryCombo, ""}},
       nullptr},
      {"WAV",
       kFormatWav,
       {kIdPassCombo},
       {},
       {{kIdChannelsCombo, {"Auto"}, "Auto"},
        {kIdModeCombo, {"CBR"}, "CBR"},
        {kIdPassCombo, kPasses, "1-pass"}},
       {{kIdPrimaryCombo, ""}, {kIdSecondaryCombo, ""}},
       nullptr},
      {"OGG",
       kFormatOgg,
       {kIdPrimaryCombo, kIdPassCombo},
       {},
       {{kIdChannelsCombo, {"Auto"}, "Auto"},
        {kIdModeCombo, {"VBR"}, "VBR"},
        {kIdPrimaryCombo, kOggQualities, "128 (86 mono)"}},
       {{kIdPrimaryCombo, "Средний битрейт (Kbps)"}},
       nullptr},
      {"APE",
       kFormatApe,
       {kIdPrimaryCombo, kIdPassCombo},
       {},
       {{kIdChannelsCombo, {"Auto"}, "Auto"},
        {kIdModeCombo, {"VBR"}, "VBR"},
        {kIdPrimaryCombo, kApeLevels, "high"}},
       {{kIdPrimaryCombo, "Метод сжатия"}},
       nullptr},
      {"WV",
       kFormatWv,
       {kIdPrimaryCombo, kIdPassCombo},
       {},
       {{kIdChannelsCombo, {"Auto"}, "Auto"},
        {kIdModeCombo, {"VBR"}, "VBR"},
        {kIdPrimaryCombo, kWavPackModes, "high"}},
       {{kIdPrimaryCombo, "Метод сжатия"}},
       nullptr},
      {"FLAC",
       kFormatFlac,
       {kIdPrimaryCombo, kIdPassCombo},
       {},
       {{kIdChannelsCombo, {"Auto"}, "Auto"},
        {kIdModeCombo, {"VBR"}, "VBR"},
        {kIdPrimaryCombo, kFlacLevels, "5"}},
       {{kIdPrimaryCombo, "Метод сжатия"}},
       nullptr},
      {"MP2",
       kFormatMp2,
       {kIdPrimaryCombo, kIdSecondaryCombo, kIdPassCombo},
       {kIdChannelsCombo},
       {{kIdModeCombo, {"CBR"}, "CBR"},
        {kIdChannelsCombo, kAutoMono, "Auto"},
        {kIdSecondaryCombo, kMp2Models, "3"},
        {kIdPrimaryCombo, kMp2Bitrates, "224"}},
       {{kIdSecondaryCombo, "Психоакустическая модель"}, {kIdPrimaryCombo, "Битрейт (Kbps)"}},
       nullptr},
      {"OFR",
       kFormatOfr,
       {kIdPrimaryCombo, kIdSecondaryCombo, kIdPassCombo},
       {},
       {{kIdChannelsCombo, {"Auto"}, "Auto"},
        {kIdModeCombo, {"VBR"}, "VBR"},
        {kIdPrimaryCombo, kOfrModes, "normal"},
        {kIdSecondaryCombo, kOfrSeeks, "normal"}},
       {{kIdPrimaryCombo, "Метод сжатия"},
        {kIdSecondaryCombo, "Кол-во информации для поиска в сжатом файле"}},
       nullptr},
      {"TTA",
       kFormatTta,
       {kIdPassCombo},
       {},
       {{kIdChannelsCombo, {"Auto"}, "Auto"}, {kIdModeCombo, {"VBR"}, "VBR"}},
       {{kIdPrimaryCombo, ""}},
       nullptr},
      {"WMA",
       kFormatWma,
       {kIdPrimaryCombo, kIdSecondaryCombo, kIdEncoderCombo, kIdPassCombo},
       {kIdChannelsCombo},
       {{kIdEncoderCombo, kWmaCodecs, "WMA8"},
        {kIdChannelsCombo, {"Mono", "Stereo"}, "Stereo"},
        {kIdModeCombo, {"CBR"}, "CBR"},
        {kIdSecondaryCombo, kWmaStereoRates, "44100"},
        {kIdPrimaryCombo, kWma8Stereo44100, "128"},
        {kIdPassCombo, kPasses, "1-pass"}},
       {{kIdEncoderCombo, "Кодек"},
        {kIdSecondaryCombo, "Частота дискретизации"},
        {kIdPrimaryCombo, "Битрейт (Kbps)"}},
       "Голосовая оптимизация"},
  };
  return cases;
}

class DefaultPanel : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DefaultPanel, ShowsItsControlsListsSelectionsAndTooltips) {
  const FormatCase& c = GetParam();
  PanelWindow w;
  w.OpenFormat(c.format);
  // Stops here when another panel was built, since each comparison below would then fail for the
  // same reason.
  ASSERT_EQ(w.panel.CurrentFormat(), c.format);
  EXPECT_EQ(VisibleOf(w), c.visible);
  EXPECT_EQ(EnabledOf(w), c.enabled);
  ExpectLists(w, c.lists);
  ExpectTips(w, c.tips);
  // The WMA row gives a caption although the check box is not among its visible controls, so the
  // text and the cleared state are also checked on a hidden box.
  if (c.optionCaption) {
    EXPECT_EQ(w.Shown(kIdOptionCheck), c.optionCaption);
    EXPECT_EQ(w.model().GetCheck(kIdOptionCheck), 0);
  }
}

// The generated name becomes part of the test name, so the names in the table must be unique and
// made of letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(EveryFormat, DefaultPanel, ::testing::ValuesIn(DefaultPanels()),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever the panel before, a format settles every control it uses the same way.
TEST(SwitchOutputPanel, TheResultDoesNotDependOnThePreviousFormat) {
  for (const FormatCase& from : DefaultPanels()) {
    // One window serves all targets of a starting format, so it also carries whatever the earlier
    // switches have left behind.
    PanelWindow w;
    w.OpenFormat(from.format);
    for (const FormatCase& to : DefaultPanels()) {
      // Goes back to the starting format before each target, so that every pair is tested as a
      // direct switch.
      ASSERT_TRUE(w.ChooseFormat(from.format));
      ASSERT_TRUE(w.ChooseFormat(to.format) || from.format == to.format);
      EXPECT_EQ(VisibleOf(w), to.visible) << from.name << " -> " << to.name;
      EXPECT_EQ(EnabledOf(w), to.enabled) << from.name << " -> " << to.name;
      // Only the selected text is compared here, not the items. Tooltips are left out on purpose:
      // they can depend on the format before, as the next test shows.
      for (const ListState& list : to.lists)
        EXPECT_EQ(w.Shown(list.id), list.shown) << from.name << " -> " << to.name << ", control " << list.id;
    }
  }
}

TEST(SwitchOutputPanel, FormatsThatLeaveATooltipKeepThePreviousText) {
  PanelWindow w;
  w.OpenFormat(kFormatMp3);
  ASSERT_TRUE(w.ChooseFormat(kFormatMpc));
  // MPC sets a tooltip on the primary list but none on the secondary one, so the MP3 text stays
  // there. In a new window the same panel has an empty one, as its row in the table says.
  EXPECT_EQ(w.Tip(kIdSecondaryCombo), "Алгоритм (качество)");
  EXPECT_EQ(w.Tip(kIdPrimaryCombo), "Качество");
  ASSERT_TRUE(w.ChooseFormat(kFormatWav));
  // WAV sets neither tooltip, so the text from the panel before remains on the primary list, which
  // WAV hides.
  EXPECT_EQ(w.Tip(kIdPrimaryCombo), "Качество");
}

TEST(SwitchOutputPanel, ListsThatChooseAFormatShowTheirListEntry) {
  // "MP3" is entry 5 and builds the MP3 panel; "WV" is entry 12 and builds the WavPack panel.
  PanelWindow w;
  // Open takes a position in the format list, while OpenFormat takes a format id. The two differ:
  // position 5 stands for id 2 and position 12 for id 7.
  w.Open(5);
  EXPECT_EQ(w.panel.CurrentFormat(), kFormatMp3);
  EXPECT_EQ(w.Items(kIdPrimaryCombo), kMp3Qualities);
  ASSERT_TRUE(w.model().UserSelect(kIdFormatCombo, 12));
  EXPECT_EQ(w.panel.CurrentFormat(), kFormatWv);
  EXPECT_EQ(w.Items(kIdPrimaryCombo), kWavPackModes);
}

TEST(SwitchOutputPanel, AStoredTypeOutsideTheListSelectsNothingAndBuildsNoPanel) {
  // The list ends at position 13, so 14 is the first value past it; 20 lies further out and -1 is
  // below it.
  for (int type : {14, 20, -1}) {
    PanelWindow w;
    w.Open(type);
    EXPECT_EQ(w.model().GetCurSel(kIdFormatCombo), -1) << type;
    for (int id : {kIdPrimaryCombo, kIdValueEdit, kIdValueSpin, kIdSecondaryCombo, kIdExtraCombo})
      EXPECT_FALSE(w.Visible(id)) << type << ", control " << id;
    // The encoder list is visible but empty, because showing, hiding and filling it is left to the
    // panel that was never built.
    EXPECT_TRUE(w.Visible(kIdEncoderCombo));
    EXPECT_TRUE(w.Items(kIdEncoderCombo).empty());
    EXPECT_EQ(w.Items(kIdModeCombo), kModes);  // the template's list
    EXPECT_EQ(w.Items(kIdChannelsCombo), kAutoMonoStereo);
    EXPECT_TRUE(w.Enabled(kIdPassCombo));
    EXPECT_EQ(w.Tip(kIdPrimaryCombo), "");
    // Building the MP2 panel would have clamped this 1 to 0, so the unchanged value shows that no
    // panel touched the settings.
    EXPECT_EQ(w.settings.MP2TP2, 1);
    EXPECT_EQ(w.settings.AACProfile, 9);
  }
}

}  // namespace
}  // namespace tavrix::test
