/*
 * Runs the panel's change handlers through a simulated dialog and checks which stored setting a
 * user's action alters. A table of rows drives one parameterized test: each row prepares the
 * settings, opens a format, reaches a control if the panel hides it, performs one action, and
 * states the settings and the list refills that must result. The expected settings are a copy
 * taken just before the action, so the order of those steps matters. Three further tests cover the
 * state with no format open, the filtering of notifications, and a chain of choices in one window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PanelState.h"
#include "SettingsDiff.h"

namespace tavrix::test {
namespace {

using S = PanelSettings;

// Selects the user action the test simulates: Select picks a list item by its text, Click toggles
// a button, Type replaces the text of an edit box.
enum class Act { Select, Click, Type };

// One row of the table. The members are used in this order: before, format, setup, a copy of the
// settings, changes applied to that copy, then act on control with text. A row that expects no
// store uses kNothing for changes.
struct ChangeCase {
  const char* name;
  int format;
  // Runs on a new window's settings before the format is opened, so the panel is built from these
  // values.
  std::function<void(S&)> before;           // the stored settings the window opens with
  std::function<void(PanelWindow&)> setup;  // after opening: reach a control the panel hides
  // The control must be shown and enabled by the time setup returns, because the test asserts that
  // the action on it succeeds.
  int control;
  Act act;
  std::string text;                 // the item chosen or the text typed
  // Applied to the copy, never to the window's own settings. It has to name each field that the
  // action alters, including those a rebuild writes: choosing "Mono" for WMA sets WMACH to 1 and
  // also moves WMABR to "48".
  std::function<void(S&)> changes;  // what the handler (and a rebuild) change
  // True when the action must refill at least one list, false when it must refill none.
  bool rebuilds;
};

// GoogleTest finds this overload through the namespace of ChangeCase and prints the row's name in
// failures; without it the row would appear as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

// Counts the list refills that a panel builder makes.
struct RefillCounter final : DialogObserver {
  // Index -1 marks a change to a list as a whole. Item changes that carry another index are not
  // counted, nor are changes of other kinds, such as a new selection.
  void DialogChanged(int, DialogChange change, int index) override {
    if (change == DialogChange::Items && index == -1) ++refills;
  }
  // Compared only with zero, so a panel may refill any number of lists in one rebuild.
  int refills = 0;
};

// Shows and enables a control with these items, as a panel of another encoder would.
std::function<void(PanelWindow&)> Reach(int id, std::vector<const char*> items = {}) {
  // Captures id and items by value because the returned function runs long after Reach has ended.
  // The vector holds bare pointers, so the texts must outlive the table; string literals do.
  return [id, items](PanelWindow& w) {
    DialogModel& m = w.model();
    m.ShowWindow(id, true);
    m.EnableWindow(id, true);
    // With no items given the control keeps the list it has. That is how the Ogg row can choose
    // "VBR" in a mode list it did not fill.
    if (items.empty()) return;
    // Emptying the list first makes an item's index equal its place in items: with "a", "b", "c",
    // "d" the choice "d" is index 3, the value PrimaryFaacVbr expects in AAC_VBR.
    m.ResetContent(id);
    for (const char* item : items) m.AddString(id, item);
  };
}

// Builds a function that assigns one integer field, named by a member pointer, so a row can give
// its start values and its expected change in the same notation.
auto Set(int S::*member, int value) {
  return [member, value](S& s) { s.*member = value; };
}
// The same for text fields. The lambda owns its copy of value, so the temporary string made from a
// literal may go away.
auto SetText(std::string S::*member, std::string value) {
  return [member, value](S& s) { s.*member = value; };
}
// Joins several setters into one. The fold over the comma operator runs them left to right, so if
// two wrote the same field the last would win.
template <class... F>
auto All(F... f) {
  return [=](S& s) { (f(s), ...); };
}
// As before it keeps the default settings; as changes it states that the action must store
// nothing.
const auto kNothing = [](S&) {};
// For rows whose control is already usable once the format is open.
const auto kNoSetup = [](PanelWindow&) {};

// Built once, on the first call. Each name becomes part of a test name, so it must be unique and
// consist of letters, digits or underscores. Choices are given by text, while most expected values
// are list positions or codes: "384" for MP2 is stored as 13, whereas WMA keeps the text "96"
// itself.
const std::vector<ChangeCase>& ChangeCases() {
  static const std::vector<ChangeCase> cases = {
      // 1004: the type
      {"TypeAacItunes", kFormatAac, kNothing, kNoSetup, kIdModeCombo, Act::Select, "CBR", Set(&S::MP4TP2, 1),
       true},
      {"TypeMp4Nero", kFormatMp4, Set(&S::AACProfile, 10), kNoSetup, kIdModeCombo, Act::Select, "ABR",
       Set(&S::MP4TP2, 2), true},
      {"TypeMp3", kFormatMp3, kNothing, kNoSetup, kIdModeCombo, Act::Select, "ABR", Set(&S::MP3TP2, 2), true},
      {"TypeMp2", kFormatMp2, kNothing,
       [](PanelWindow& w) {
         // Set after opening, so building the panel cannot replace it, and different from the
         // expected 0, so the store shows up as a change. The expected copy is taken later and
         // therefore starts from 7 as well.
         w.settings.MP2TP2 = 7;
         Reach(kIdModeCombo)(w);
       },
       kIdModeCombo, Act::Select, "CBR", Set(&S::MP2TP2, 0), true},
      {"TypeWma", kFormatWma, Set(&S::WMAPR, 1), kNoSetup, kIdModeCombo, Act::Select, "ABR",
       All(SetText(&S::WMATP, "ABR"), SetText(&S::WMABR, "128")), true},
      {"TypeOtherFormatOnlyRebuilds", kFormatOgg, kNothing, Reach(kIdModeCombo), kIdModeCombo, Act::Select,
       "VBR", kNothing, true},
      // 1006: the channels
      {"ChannelsAacItunes", kFormatAac, kNothing, kNoSetup, kIdChannelsCombo, Act::Select, "Mono",
       Set(&S::MP4CH, 1), true},
      {"ChannelsMp3", kFormatMp3, kNothing, kNoSetup, kIdChannelsCombo, Act::Select, "Mono",
       Set(&S::MP3CH, 1), true},
      {"ChannelsMp2DoesNotRebuild", kFormatMp2, kNothing, kNoSetup, kIdChannelsCombo, Act::Select, "Mono",
       Set(&S::MP2CH, 1), false},
      {"ChannelsWma8", kFormatWma, kNothing, kNoSetup, kIdChannelsCombo, Act::Select, "Mono",
       All(Set(&S::WMACH, 1), SetText(&S::WMABR, "48")), true},
      {"ChannelsWmsp9StoresNothing", kFormatWma, Set(&S::WMAPR, 3),
       Reach(kIdChannelsCombo, {"Mono", "Stereo"}), kIdChannelsCombo, Act::Select, "Mono", kNothing, false},
      // 1047: the primary list
      {"PrimaryFaacAbr", kFormatAac, All(Set(&S::AACProfile, 6), Set(&S::MP4TP2, 1)), kNoSetup,
       kIdPrimaryCombo, Act::Select, "256", Set(&S::AAC_CBR, 16), false},
      {"PrimaryFaacVbr", kFormatAac, Set(&S::AACProfile, 7), Reach(kIdPrimaryCombo, {"a", "b", "c", "d"}),
       kIdPrimaryCombo, Act::Select, "d", Set(&S::AAC_VBR, 3), false},
      {"PrimaryOlderEncoderVbr", kFormatAac, Set(&S::AACProfile, 2),
       [](PanelWindow& w) {
         // Gives the primary list two known items, so "b" is index 1.
         Reach(kIdPrimaryCombo, {"a", "b"})(w);
         // The mode decides where that index goes: with "VBR" selected it lands in AAC_VBR. The
         // next row leaves this selection out and expects the same index in AAC_CBR.
         w.model().SetCurSel(kIdModeCombo, 0);  // "VBR" of the template's list
       },
       kIdPrimaryCombo, Act::Select, "b", Set(&S::AAC_VBR, 1), false},
      {"PrimaryOlderEncoderWithoutType", kFormatAac, Set(&S::AACProfile, 2),
       Reach(kIdPrimaryCombo, {"a", "b"}), kIdPrimaryCombo, Act::Select, "b", Set(&S::AAC_CBR, 1), false},
      {"PrimaryItunesVbr", kFormatAac, kNothing, kNoSetup, kIdPrimaryCombo, Act::Select, "96  (48 mono)",
       Set(&S::iTunesVBR, 10), false},
      {"PrimaryItunesCbrMono", kFormatMp4, All(Set(&S::MP4TP2, 1), Set(&S::MP4CH, 1)), kNoSetup,
       kIdPrimaryCombo, Act::Select, "160", Set(&S::iTunesMono, 14), false},
      {"PrimaryItunesCbrStereo", kFormatMp4, All(Set(&S::MP4TP2, 1), Set(&S::MP4CH, 2)), kNoSetup,
       kIdPrimaryCombo, Act::Select, "320", Set(&S::iTunesCBR, 17), false},
      {"PrimaryNeroStoresNothing", kFormatAac, Set(&S::AACProfile, 11), Reach(kIdPrimaryCombo, {"a", "b"}),
       kIdPrimaryCombo, Act::Select, "b", kNothing, false},
      {"PrimaryMp3Vbr", kFormatMp3, kNothing, kNoSetup, kIdPrimaryCombo, Act::Select, "5",
       Set(&S::MP3_VBR, 4), false},
      {"PrimaryMp3Cbr", kFormatMp3, Set(&S::MP3TP2, 1), kNoSetup, kIdPrimaryCombo, Act::Select, "320",
       Set(&S::MP3_CBR, 17), false},
      {"PrimaryMp3Abr", kFormatMp3, Set(&S::MP3TP2, 2), kNoSetup, kIdPrimaryCombo, Act::Select, "310",
       Set(&S::MP3_CBR, 17), false},
      {"PrimaryMpc", kFormatMpc, kNothing, kNoSetup, kIdPrimaryCombo, Act::Select, "insane", Set(&S::MPC, 7),
       false},
      {"PrimaryOgg", kFormatOgg, kNothing, kNoSetup, kIdPrimaryCombo, Act::Select, "48   (32 mono)",
       Set(&S::OGG, 1), false},
      {"PrimaryApe", kFormatApe, kNothing, kNoSetup, kIdPrimaryCombo, Act::Select, "fast", Set(&S::APE, 0),
       false},
      {"PrimaryWv", kFormatWv, kNothing, kNoSetup, kIdPrimaryCombo, Act::Select, "very high", Set(&S::WV, 2),
       false},
      {"PrimaryFlac", kFormatFlac, kNothing, kNoSetup, kIdPrimaryCombo, Act::Select, "8", Set(&S::FLAC, 8),
       false},
      {"PrimaryOfr", kFormatOfr, kNothing, kNoSetup, kIdPrimaryCombo, Act::Select, "bestnew", Set(&S::OFR, 7),
       false},
      {"PrimaryMp2", kFormatMp2, kNothing, kNoSetup, kIdPrimaryCombo, Act::Select, "384", Set(&S::TLCBR, 13),
       false},
      {"PrimaryWma", kFormatWma, kNothing, kNoSetup, kIdPrimaryCombo, Act::Select, "96",
       SetText(&S::WMABR, "96"), false},
      {"PrimaryTtaStoresNothing", kFormatTta, kNothing, Reach(kIdPrimaryCombo, {"a", "b"}), kIdPrimaryCombo,
       Act::Select, "b", kNothing, false},
      // 1048: the secondary list
      {"SecondaryOlderEncoder", kFormatAac, Set(&S::AACProfile, 0), Reach(kIdSecondaryCombo, {"a", "b", "c"}),
       kIdSecondaryCombo, Act::Select, "c", Set(&S::nqAAC, 2), false},
      {"SecondaryFaac", kFormatAac, Set(&S::AACProfile, 8), kNoSetup, kIdSecondaryCombo, Act::Select, "16000",
       Set(&S::FAACSR, 4), false},
      {"SecondaryItunes", kFormatMp4, kNothing, kNoSetup, kIdSecondaryCombo, Act::Select, "48000",
       Set(&S::iTunesSR, 2), false},
      {"SecondaryWinamp", kFormatAac, Set(&S::AACProfile, 15), kNoSetup, kIdSecondaryCombo, Act::Select,
       "MPEG-2", Set(&S::WAMPG, 0), false},
      {"SecondaryNeroStoresNothing", kFormatAac, Set(&S::AACProfile, 13),
       Reach(kIdSecondaryCombo, {"a", "b"}), kIdSecondaryCombo, Act::Select, "b", kNothing, false},
      {"SecondaryMp3", kFormatMp3, kNothing, kNoSetup, kIdSecondaryCombo, Act::Select, "7", Set(&S::LameQ, 7),
       false},
      {"SecondaryMpc", kFormatMpc, kNothing, kNoSetup, kIdSecondaryCombo, Act::Select, "SV8",
       Set(&S::MPCSV, 1), false},
      {"SecondaryMp2", kFormatMp2, kNothing, kNoSetup, kIdSecondaryCombo, Act::Select, "-1",
       Set(&S::TLPSY, 0), false},
      {"SecondaryOfr", kFormatOfr, kNothing, kNoSetup, kIdSecondaryCombo, Act::Select, "min",
       Set(&S::OFRSEEK, 3), false},
      {"SecondaryWma8", kFormatWma, kNothing, kNoSetup, kIdSecondaryCombo, Act::Select, "48000",
       SetText(&S::WMA8SR, "48000"), true},
      {"SecondaryWma9Pro", kFormatWma, All(Set(&S::WMAPR, 2), SetText(&S::WMABR, "Q75")), kNoSetup,
       kIdSecondaryCombo, Act::Select, "96000", SetText(&S::WMAPROSR, "96000"), true},
      // 1050: the encoder or codec
      {"EncoderAac", kFormatAac, kNothing, kNoSetup, kIdEncoderCombo, Act::Select, "NeroAACEnc [HE]",
       Set(&S::AACProfile, 12), true},
      {"CodecWma", kFormatWma, kNothing, kNoSetup, kIdEncoderCombo, Act::Select, "WMA9PRO", Set(&S::WMAPR, 2),
       true},
      // 1051: the passes
      {"PassNero", kFormatMp4, All(Set(&S::AACProfile, 10), Set(&S::MP4TP2, 2)), kNoSetup, kIdPassCombo,
       Act::Select, "2-pass", Set(&S::ND2P, 1), false},
      {"PassWma", kFormatWma, Set(&S::WMAPR, 1), kNoSetup, kIdPassCombo, Act::Select, "1-pass",
       Set(&S::WMA2P, 0), false},
      {"PassMp3StoresNothing", kFormatMp3, kNothing, Reach(kIdPassCombo), kIdPassCombo, Act::Select, "2-pass",
       kNothing, false},
      // 1044: the Winamp options
      {"ExtraWinamp", kFormatMp4, Set(&S::AACProfile, 14), kNoSetup, kIdExtraCombo, Act::Select, "Speech",
       Set(&S::WAOPT, 2), false},
      // 1010: the option box
      {"OptionOlderEncoder", kFormatAac, Set(&S::AACProfile, 5), kNoSetup, kIdOptionCheck, Act::Click, "",
       Set(&S::PNS, 1), false},
      {"OptionFaac", kFormatAac, Set(&S::AACProfile, 6), kNoSetup, kIdOptionCheck, Act::Click, "",
       Set(&S::TNS, 1), false},
      {"OptionItunes", kFormatMp4, kNothing, kNoSetup, kIdOptionCheck, Act::Click, "", Set(&S::iTunesOFV, 1),
       false},
      {"OptionNeroStoresNothing", kFormatAac, Set(&S::AACProfile, 10), Reach(kIdOptionCheck), kIdOptionCheck,
       Act::Click, "", kNothing, false},
      {"OptionWmsp9", kFormatWma, Set(&S::WMAPR, 3), kNoSetup, kIdOptionCheck, Act::Click, "",
       Set(&S::WMAOFV, 1), false},
      {"OptionMp3StoresNothing", kFormatMp3, kNothing, Reach(kIdOptionCheck), kIdOptionCheck, Act::Click, "",
       kNothing, false},
      // 1039: the value box
      {"ValueFaac", kFormatAac, Set(&S::AACProfile, 6), kNoSetup, kIdValueEdit, Act::Type, "250",
       Set(&S::FAACCBR, 250), false},
      {"ValueNeroVbr", kFormatAac, Set(&S::AACProfile, 12), kNoSetup, kIdValueEdit, Act::Type, "800",
       Set(&S::NDQ, 800), false},
      {"ValueNeroAuto", kFormatAac, All(Set(&S::AACProfile, 10), Set(&S::MP4TP2, 1)), kNoSetup, kIdValueEdit,
       Act::Type, "300", Set(&S::NDB1, 300), false},
      {"ValueNeroLc", kFormatAac, All(Set(&S::AACProfile, 11), Set(&S::MP4TP2, 2)), kNoSetup, kIdValueEdit,
       Act::Type, "301", Set(&S::NDB2, 301), false},
      {"ValueNeroHe", kFormatMp4, All(Set(&S::AACProfile, 12), Set(&S::MP4TP2, 1)), kNoSetup, kIdValueEdit,
       Act::Type, "150", Set(&S::NDB3, 150), false},
      {"ValueNeroHev2", kFormatMp4, All(Set(&S::AACProfile, 13), Set(&S::MP4TP2, 2)), kNoSetup, kIdValueEdit,
       Act::Type, "48", Set(&S::NDB4, 48), false},
      {"ValueWinampLc", kFormatAac, Set(&S::AACProfile, 14), kNoSetup, kIdValueEdit, Act::Type, "256",
       Set(&S::WALC, 256), false},
      {"ValueWinampHe", kFormatAac, Set(&S::AACProfile, 15), kNoSetup, kIdValueEdit, Act::Type, "48",
       Set(&S::WAHE, 48), false},
      {"ValueWinampHigh", kFormatMp4, Set(&S::AACProfile, 16), kNoSetup, kIdValueEdit, Act::Type, "160",
       Set(&S::WAHEH, 160), false},
      {"ValueLeadingNumber", kFormatAac, Set(&S::AACProfile, 6), kNoSetup, kIdValueEdit, Act::Type, " 77x",
       Set(&S::FAACCBR, 77), false},
      {"ValueNotANumber", kFormatAac, Set(&S::AACProfile, 6), kNoSetup, kIdValueEdit, Act::Type, "abc",
       Set(&S::FAACCBR, 0), false},
      {"ValueItunesStoresNothing", kFormatAac, kNothing, Reach(kIdValueEdit), kIdValueEdit, Act::Type, "99",
       kNothing, false},
      {"ValueMp3StoresNothing", kFormatMp3, kNothing, Reach(kIdValueEdit), kIdValueEdit, Act::Type, "99",
       kNothing, false},
  };
  return cases;
}

// Holds no state of its own; each row builds a new window, so no row can affect another.
class ChangeHandler : public ::testing::TestWithParam<ChangeCase> {};

// Performs the row's one action and compares the outcome with a prediction made beforehand, both
// for the settings and for the refills.
TEST_P(ChangeHandler, StoresTheChoiceInItsSetting) {
  const ChangeCase& c = GetParam();
  PanelWindow w;
  c.before(w.settings);
  w.OpenFormat(c.format);
  c.setup(w);
  // Copied only now because opening a format or running setup may itself write settings, as
  // TypeMp2 does. A copy taken earlier would blame the handler for those writes.
  PanelSettings expected = w.settings;
  c.changes(expected);

  RefillCounter refills;
  // Attached after opening and setup, whose own list refills would otherwise be counted as a
  // rebuild.
  w.model().AddObserver(&refills);
  switch (c.act) {
    case Act::Select:
      // An assertion that ends the test: if the item could not be chosen, the rows that expect no
      // store would pass without having tried anything.
      ASSERT_TRUE(w.Choose(c.control, c.text)) << c.text;
      break;
    case Act::Click:
      ASSERT_TRUE(w.model().UserClick(c.control));
      break;
    case Act::Type:
      // The rows pass text as typed: " 77x" must store 77 and "abc" must store 0.
      ASSERT_TRUE(w.model().UserSetText(c.control, c.text));
      break;
  }
  // The model was given a pointer to a local object that is destroyed before the window, so the
  // observer is taken off first.
  w.model().RemoveObserver(&refills);
  // Compares the two settings objects, not just the field the row names, so a store into a
  // neighbouring field fails too. The difference text becomes the failure message.
  EXPECT_EQ(SettingsDiff(w.settings, expected), "");
  // Checks both directions: a missing rebuild fails, and so does a needless one, as for
  // ChannelsMp2DoesNotRebuild.
  EXPECT_EQ(refills.refills > 0, c.rebuilds);
}

// The row's name completes the test name, for example
// EveryRow/ChangeHandler.StoresTheChoiceInItsSetting/ValueFaac, which can be given to a test
// filter.
INSTANTIATE_TEST_SUITE_P(EveryRow, ChangeHandler, ::testing::ValuesIn(ChangeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// No format is opened here. Encoder 6 is the one for which ValueFaac stores typed text in FAACCBR,
// so the missing format is what has to prevent the store.
TEST(ChangeHandlers, TheValueBoxIgnoresTextChangesWhileNoFormatIsSelected) {
  PanelWindow w;
  w.settings.AACProfile = 6;
  // Shown by hand because no panel has been built to do it.
  w.model().ShowWindow(kIdValueEdit, true);
  const PanelSettings before = w.settings;
  ASSERT_TRUE(w.model().UserSetText(kIdValueEdit, "123"));
  EXPECT_EQ(SettingsDiff(w.settings, before), "");
}

// OnCommand returns whether it took the notification. A command is accepted only for a fitting
// pair of control and code.
TEST(ChangeHandlers, ReachTheWindowOnlyForTheirNotifications) {
  PanelWindow w;
  w.OpenFormat(kFormatMp3);
  EXPECT_TRUE(w.panel.OnCommand(kIdPrimaryCombo, kCbnSelChange));
  EXPECT_TRUE(w.panel.OnCommand(kIdValueEdit, kEnChange));
  // The same list was accepted above with its own code, so here the code alone causes the refusal.
  EXPECT_FALSE(w.panel.OnCommand(kIdPrimaryCombo, kEnChange));
  // These three are refused because of the control: a list box and two buttons, each sent a code
  // that fits its kind.
  EXPECT_FALSE(w.panel.OnCommand(kIdLogList, kLbnSelChange));
  EXPECT_FALSE(w.panel.OnCommand(kIdOk, kBnClicked));
  EXPECT_FALSE(w.panel.OnCommand(kIdRecurseCheck, kBnClicked));
}

// Keeps one window through several rebuilds, which the single-action rows cannot do, and checks
// that each mode's choice survives the others.
TEST(ChangeHandlers, ASequenceOfChoicesRebuildsTheMp3PanelEachTime) {
  PanelWindow w;
  w.OpenFormat(kFormatMp3);
  ASSERT_TRUE(w.Choose(kIdModeCombo, "CBR"));
  ASSERT_TRUE(w.Choose(kIdPrimaryCombo, "64"));
  // "64" is item 7 of the CBR list.
  EXPECT_EQ(w.settings.MP3_CBR, 7);
  ASSERT_TRUE(w.Choose(kIdModeCombo, "VBR"));
  ASSERT_TRUE(w.Choose(kIdPrimaryCombo, "0"));
  // The VBR list runs downwards: "5" is stored as 4 in PrimaryMp3Vbr and "0" as 9 here. It has its
  // own field, so MP3_CBR still holds 7.
  EXPECT_EQ(w.settings.MP3_VBR, 9);
  ASSERT_TRUE(w.Choose(kIdModeCombo, "ABR"));
  // ABR shares MP3_CBR with CBR, so the stored 7 selects "64" again without a new choice.
  EXPECT_EQ(w.Shown(kIdPrimaryCombo), "64");
  // Going to another format and back rebuilds the MP3 panel from the settings, which must bring
  // back both the mode and the bitrate.
  ASSERT_TRUE(w.ChooseFormat(kFormatOgg));
  ASSERT_TRUE(w.ChooseFormat(kFormatMp3));
  EXPECT_EQ(w.Shown(kIdModeCombo), "ABR");
  EXPECT_EQ(w.Shown(kIdPrimaryCombo), "64");
}

}  // namespace
}  // namespace tavrix::test
