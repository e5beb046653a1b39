/*
 * Checks the helpers that link a list's selection to a stored setting, in both directions: stored
 * indexes, codes and texts select an item, and a shown text yields a code or a number. Most tests
 * fill a control of a real dialog model, call one helper, then compare the selection with the
 * value the helper left in the store. What matters throughout is the fallback when the stored
 * value has no matching item, since a helper may then overwrite the store.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/DialogModel.h"
#include "framework/MainDialogTemplate.h"
#include "panel/ChoiceList.h"
#include "panel/LeadingNumber.h"

namespace tavrix {
namespace {

// Five items make 4 the last valid index, the limit the clamping cases aim at.
constexpr const char* kFive[] = {"a", "b", "c", "d", "e"};

// GoogleTest builds a new fixture for each test, so every test starts with the template's own
// lists and selections.
class ChoiceListTest : public ::testing::Test {
 protected:
  // Fills a list and leaves nothing selected. FillChoiceList takes the index by reference and may
  // write to it, hence the local variable; -1 stays -1.
  void Fill(int id, std::vector<const char*> items) {
    int none = -1;
    FillChoiceList(dialog, id, items, none);
  }
  DialogModel dialog{MainDialogTemplate()};
};

TEST_F(ChoiceListTest, FillReplacesTheItemsAndClampsTheSelectionIntoTheStore) {
  struct Case {
    int stored;
    int selected;  // -1: none
    int storedAfter;
  };
  // Only the upper end is clamped: 5 and 99 both become 4, in the list and in the store. Negative
  // values select nothing and stay as they are, even -30.
  const Case cases[] = {{0, 0, 0}, {3, 3, 3}, {4, 4, 4}, {5, 4, 4}, {99, 4, 4}, {-1, -1, -1}, {-30, -1, -30}};
  for (const Case& c : cases) {
    dialog.SetCurSel(kIdModeCombo, 1);  // the template's items and a selection, to be replaced
    // A copy for the helper to write to; the table is constant.
    int selection = c.stored;
    FillChoiceList(dialog, kIdModeCombo, kFive, selection);
    EXPECT_EQ(dialog.Get(kIdModeCombo).items, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(dialog.GetCurSel(kIdModeCombo), c.selected) << c.stored;
    EXPECT_EQ(selection, c.storedAfter) << c.stored;
  }
}

// The codes depend on the text, not the position: "ABR" is first in its list yet gives 2. The
// match is exact, so "vbr" and "CBR " with its trailing space give -1.
TEST_F(ChoiceListTest, ModeAndChannelCodesComeFromTheShownTextWhateverTheList) {
  Fill(kIdModeCombo, {"ABR", "VBR", "vbr", "CBR "});
  Fill(kIdChannelsCombo, {"Stereo", "Auto", "mono", "Mono"});
  const int modes[] = {2, 0, -1, -1};
  const int channels[] = {2, 0, -1, 1};
  for (int i = 0; i < 4; ++i) {
    dialog.SetCurSel(kIdModeCombo, i);
    dialog.SetCurSel(kIdChannelsCombo, i);
    EXPECT_EQ(ReadBitrateMode(dialog), modes[i]) << i;
    EXPECT_EQ(ReadChannelMode(dialog), channels[i]) << i;
  }
  // With nothing selected there is no text to match, and the result is -1 as for an unknown one.
  dialog.SetCurSel(kIdModeCombo, -1);
  dialog.SetCurSel(kIdChannelsCombo, -1);
  EXPECT_EQ(ReadBitrateMode(dialog), -1);
  EXPECT_EQ(ReadChannelMode(dialog), -1);
}

TEST_F(ChoiceListTest, SelectChannelModeFindsThePrefixOrResetsTheCode) {
  struct Case {
    std::vector<const char*> items;
    int code;
    // Decides what happens when no item fits the code: false resets the code to 0, true leaves it.
    // The first item is selected either way.
    bool keep;
    const char* shown;
    int codeAfter;
  };
  const Case cases[] = {
      {{"Mono", "Stereo"}, 2, false, "Stereo", 2},
      {{"Mono", "Stereo"}, 1, false, "Mono", 1},
      {{"Mono", "Stereo"}, 0, false, "Mono", 0},  // no "Auto": reset to 0, first item
      {{"Stereo"}, 1, false, "Stereo", 0},
      {{"Mono"}, 2, true, "Mono", 2},  // kept, as for the speech codec
      {{"Mono", "STEREO (joint)"}, 2, false, "STEREO (joint)", 2},
      {{"Auto", "Mono"}, 7, false, "Auto", 0},
      {{"Auto", "Mono"}, -1, false, "Auto", 0},
  };
  for (const Case& c : cases) {
    Fill(kIdChannelsCombo, c.items);
    // The helper may reset this copy, so the outcome is read from it and not from the case.
    int code = c.code;
    SelectChannelMode(dialog, code, c.keep);
    EXPECT_EQ(dialog.GetWindowText(kIdChannelsCombo), c.shown) << c.code;
    EXPECT_EQ(code, c.codeAfter) << c.code;
  }
}

// The stored text is only replaced when no item begins with it. "q9" selects "Q98" but stays "q9",
// while "128", absent from that list, becomes "Q98".
TEST_F(ChoiceListTest, SelectStoredTextMatchesByPrefixIgnoringCase) {
  struct Case {
    std::vector<const char*> items;
    const char* stored;
    const char* shown;
    const char* storedAfter;
  };
  const Case cases[] = {
      {{"192", "160", "16", "128"}, "16", "160", "16"},  // the first item that begins with it
      {{"192", "160", "128"}, "128", "128", "128"},
      {{"Q98", "Q90"}, "q9", "Q98", "q9"},
      {{"Q98", "Q90"}, "128", "Q98", "Q98"},  // absent: the first item, and its text is stored
      {{"VBR"}, "CBR", "VBR", "VBR"},
      {{"Q100_44_2_24_and_more"}, "x", "Q100_44_2_24_and_more", "Q100_44_2_24_an"},  // 15 characters kept
  };
  for (const Case& c : cases) {
    Fill(kIdPrimaryCombo, c.items);
    std::string store = c.stored;
    SelectStoredText(dialog, kIdPrimaryCombo, store);
    EXPECT_EQ(dialog.GetWindowText(kIdPrimaryCombo), c.shown) << c.stored;
    EXPECT_EQ(store, c.storedAfter) << c.stored;
  }
}

// An empty list has no first item to fall back on, so the stored text must survive and nothing is
// selected.
TEST_F(ChoiceListTest, SelectStoredTextInAnEmptyListKeepsTheStore) {
  Fill(kIdPrimaryCombo, {});
  std::string store = "128";
  SelectStoredText(dialog, kIdPrimaryCombo, store);
  EXPECT_EQ(store, "128");
  EXPECT_EQ(dialog.GetCurSel(kIdPrimaryCombo), -1);
}

// Leading spaces and one sign are accepted, and reading stops at the first character that is no
// digit. "- 5" gives 0 because a space follows the sign. Numbers too large for int stop at its
// limits, a case std::atoi leaves undefined.
TEST(LeadingNumber, ReadsTheNumberAtTheStartLikeAtoi) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"20  (stereo)", 20},
                        {"44100", 44100},
                        {"  -1", -1},
                        {"+12x", 12},
                        {"Auto", 0},
                        {"", 0},
                        {"Q98", 0},
                        {"- 5", 0},
                        {"99999999999", INT_MAX},
                        {"-99999999999", INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace tavrix
