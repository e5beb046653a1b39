/*
 * Pins down the main window's template, both as raw data and as the live model built from it. The
 * raw rows are compared one by one with a table written out here, which covers kinds, places,
 * captions and creation order. The model tests then look at what arises on building: filled lists,
 * hidden controls, up-down controls tied to their edit boxes and the rectangles that change
 * through this. No settings are loaded, so the lists are seen in their starting state.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <vector>

#include "framework/DialogModel.h"
#include "framework/MainDialogTemplate.h"

namespace tavrix {
namespace {

std::vector<std::string> Items(const DialogModel& model, int id) {
  return model.Get(id).items;
}

TEST(MainDialogTemplate, WindowAndFrame) {
  const DialogTemplate& t = MainDialogTemplate();
  EXPECT_EQ(t.id, 102);
  EXPECT_STREQ(t.caption, "Перетащите каталог или файл в окно");
  EXPECT_STREQ(t.fontName, "MS Sans Serif");
  EXPECT_EQ(t.fontSize, 8);
  EXPECT_EQ(t.rect.width, 231);
  EXPECT_EQ(t.rect.height, 226);
  // Single style bits are tested, so further dialog styles may be set without failing here.
  EXPECT_TRUE(t.styles & kDialogAcceptFiles);
  EXPECT_TRUE(t.styles & kDialogMinimizeBox);
  EXPECT_EQ(t.controls.size(), 23u);
}

TEST(MainDialogTemplate, InitialLists) {
  DialogModel model(MainDialogTemplate());
  // Order counts as much as content, because a selection is a position in the list. Counted from
  // zero, OGG is entry 8, the number the install test passes as Type=8.
  EXPECT_EQ(Items(model, kIdFormatCombo),
            (std::vector<std::string>{"AAC", "MP4", "APE", "FLAC", "MP2", "MP3", "MPC", "OFR", "OGG", "TTA",
                                      "WAV", "WMA", "WV", "OPUS"}));
  EXPECT_EQ(Items(model, kIdModeCombo), (std::vector<std::string>{"VBR", "CBR", "ABR"}));
  EXPECT_EQ(Items(model, kIdChannelsCombo), (std::vector<std::string>{"Auto", "Mono", "Stereo"}));
  EXPECT_EQ(Items(model, kIdPassCombo), (std::vector<std::string>{"1-pass", "2-pass"}));
  EXPECT_EQ(Items(model, kIdPriorityCombo), (std::vector<std::string>{"Низкая", "Средняя", "Высокая"}));
  const auto gain = Items(model, kIdReplayGainCombo);
  // Stops the test on a wrong size, since gain[5] below would read past the end of a shorter list.
  ASSERT_EQ(gain.size(), 6u);
  EXPECT_EQ(gain[0], "Не использовать Replay Gain");
  EXPECT_EQ(gain[2], "Replay Gain Radio [Dither без NS]");
  EXPECT_EQ(gain[5], "Replay Gain Radio (Dither HNS)");
  for (int id : {kIdPrimaryCombo, kIdSecondaryCombo, kIdEncoderCombo, kIdExtraCombo, kIdLogList})
    EXPECT_TRUE(Items(model, id).empty()) << id;
  // Nothing is selected until the settings are loaded.
  EXPECT_EQ(model.GetCurSel(kIdFormatCombo), -1);
}

TEST(MainDialogTemplate, HiddenControlsAndStyles) {
  DialogModel model(MainDialogTemplate());
  std::set<int> hidden;
  for (const Control& c : model.Controls())
    if (!c.visible) hidden.insert(c.id);
  // Equality of the sets catches a control hidden by mistake as well as one that should be hidden
  // and shows.
  EXPECT_EQ(hidden,
            (std::set<int>{kIdPrimaryCombo, kIdValueEdit, kIdValueSpin, kIdSecondaryCombo, kIdExtraCombo}));
  EXPECT_FALSE(model.Get(kIdOutputFolderEdit).readOnly());  // a folder still to be made can be typed
  EXPECT_TRUE(model.Get(kIdGainEdit).readOnly());
  EXPECT_FALSE(model.Get(kIdValueEdit).readOnly());
  // The template names no buddy. With the auto-buddy style an up-down control takes the control
  // created just before it, so moving a row between an edit and its spin would tie the spin to
  // something else.
  EXPECT_EQ(model.GetBuddy(kIdValueSpin), kIdValueEdit);
  EXPECT_EQ(model.GetBuddy(kIdGainSpin), kIdGainEdit);
  EXPECT_EQ(model.Get(kIdBrowseButton).text, "Обзор");
  EXPECT_EQ(model.Get(kIdUseSourceFolderCheck).text, "Выводить в каталог исходника");
  EXPECT_EQ(model.Get(kIdOptionCheck).text, "");
  const Control& log = model.Get(kIdLogList);
  EXPECT_EQ(log.kind, ControlKind::ListBox);
  EXPECT_EQ(log.rect.width, 231);
  EXPECT_EQ(log.rect.height, 86);
}

// Every control of the template in creation order: id, kind, rectangle, caption, hidden flag and
// the styles that change behaviour.
struct ControlRow {
  int id;
  ControlKind kind;
  DialogRect rect;
  const char* text;
  bool hidden;
  unsigned styles;
};

// Together these let the spin pick its edit box, write its position there as a plain number, sit
// inside the box's right end and answer the arrow keys.
constexpr unsigned kSpin =
    kStyleAutoBuddy | kStyleSetBuddyInt | kStyleAlignRight | kStyleArrowKeys | kStyleNoThousands;
constexpr unsigned kLog =
    kStyleNotify | kStyleNoIntegralHeight | kStyleVScroll | kStyleClientEdge | kStyleStaticEdge;

// The order of the rows is the creation order and must match the template's. Some controls share a
// place: 1047 and 1039 both start at 109, 98 and are both hidden, while the hidden list 1044 lies
// over the visible check box 1010 at 3, 167. The height of a drop-down list includes its opened
// part, hence values such as 209.
const ControlRow kRows[] = {
    {1000, ControlKind::ListBox, {0, 0, 231, 86}, "", false, kLog},
    {-1, ControlKind::GroupBox, {0, 88, 231, 125}, "Параметры", false, 0},
    {1003, ControlKind::DropDownList, {3, 98, 34, 209}, "", false, 0},
    {1004, ControlKind::DropDownList, {38, 98, 31, 48}, "", false, 0},
    {1006, ControlKind::DropDownList, {70, 98, 38, 48}, "", false, 0},
    {1047, ControlKind::DropDownList, {109, 98, 66, 209}, "", true, 0},
    {1039, ControlKind::Edit, {109, 98, 66, 13}, "", true, kStyleAutoHScroll},
    {1043, ControlKind::UpDown, {195, 70, 11, 12}, "", true, kSpin},
    {1048, ControlKind::DropDownList, {178, 98, 49, 209}, "", true, 0},
    {1011, ControlKind::Edit, {3, 113, 172, 12}, "", false, kStyleAutoHScroll},
    {1012, ControlKind::Button, {178, 113, 49, 13}, "Обзор", false, 0},
    {1016, ControlKind::CheckBox, {3, 128, 121, 10}, "Выводить в каталог исходника", false, kStyleAutoCheck},
    {1017, ControlKind::CheckBox, {3, 141, 78, 10}, "Удалять исходник", false, kStyleAutoCheck},
    {1034, ControlKind::CheckBox, {3, 154, 48, 10}, "Рекурсия", false, kStyleAutoCheck},
    {1010, ControlKind::CheckBox, {3, 167, 121, 10}, "", false, kStyleAutoCheck},
    {1044, ControlKind::DropDownList, {3, 167, 78, 209}, "", true, 0},
    {1051, ControlKind::DropDownList, {3, 182, 48, 155}, "", false, 0},
    {1050, ControlKind::DropDownList, {52, 182, 105, 155}, "", false, 0},
    {1027, ControlKind::DropDownList, {3, 198, 126, 75}, "", false, 0},
    {1029, ControlKind::Edit, {130, 198, 27, 13}, "", false, kStyleReadOnly},
    {1030, ControlKind::UpDown, {186, 162, 11, 14}, "", false, kSpin},
    {-1, ControlKind::Static, {159, 202, 8, 8}, "db", false, 0},
    {1020, ControlKind::DropDownList, {170, 198, 57, 67}, "", false, 0},
};

TEST(MainDialogTemplate, EveryControlInCreationOrder) {
  const auto controls = MainDialogTemplate().controls;
  // The loop indexes the template by the table's length, so unequal sizes have to end the test
  // here.
  ASSERT_EQ(controls.size(), std::size(kRows));
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const ControlRow& want = kRows[i];
    const ControlTemplate& got = controls[i];
    // The row number is needed beside the id, because two rows have the id -1.
    SCOPED_TRACE(testing::Message() << "row " << i << " id " << want.id);
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.kind, want.kind);
    // As vectors, the four numbers are compared in one step and all printed on a mismatch.
    EXPECT_EQ((std::vector<int>{got.rect.x, got.rect.y, got.rect.width, got.rect.height}),
              (std::vector<int>{want.rect.x, want.rect.y, want.rect.width, want.rect.height}));
    EXPECT_STREQ(got.text, want.text);
    EXPECT_EQ(got.hidden, want.hidden);
    // Asks that the wanted bits are present and allows others; a row with 0 therefore makes no
    // demand on the styles.
    EXPECT_EQ(got.styles & want.styles, want.styles);
  }
}

std::vector<int> RectOf(const DialogModel& model, int id) {
  const DialogRect& r = model.Get(id).rect;
  return {r.x, r.y, r.width, r.height};
}

// Aligned to the right, an up-down control moves into the right end of its buddy, takes its
// height, and the buddy narrows by the up-down's width; the template's own place is not used.
TEST(MainDialogTemplate, SpinsSitAtTheRightEdgeOfTheirBuddies) {
  DialogModel model(MainDialogTemplate());
  // The template gives the edit {109, 98, 66, 13} and the spin a width of 11. The edit shrinks to
  // 66 - 11 = 55, the spin starts at 109 + 55 = 164, and its height becomes 13 instead of its own
  // 12.
  EXPECT_EQ(RectOf(model, kIdValueEdit), (std::vector<int>{109, 98, 55, 13}));
  EXPECT_EQ(RectOf(model, kIdValueSpin), (std::vector<int>{164, 98, 11, 13}));
  // The same sum for the gain box: 27 - 11 = 16, and 130 + 16 = 146 for the spin.
  EXPECT_EQ(RectOf(model, kIdGainEdit), (std::vector<int>{130, 198, 16, 13}));
  EXPECT_EQ(RectOf(model, kIdGainSpin), (std::vector<int>{146, 198, 11, 13}));
}

TEST(MainDialogTemplate, LabelsWithoutIds) {
  // Both labels carry the same id, so they are read from the template rows; a lookup by id could
  // not tell them apart.
  std::vector<std::string> labels;
  for (const ControlTemplate& c : MainDialogTemplate().controls)
    if (c.id == kIdStatic) labels.push_back(c.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"Параметры", "db"}));
}

TEST(MainDialogTemplate, GainSpinWritesTheGainBox) {
  DialogModel model(MainDialogTemplate());
  model.SetRange32(kIdGainSpin, -12, 12);
  model.SetPos(kIdGainSpin, -5);
  EXPECT_EQ(model.GetWindowText(kIdGainEdit), "-5");
  EXPECT_FALSE(model.UserSetText(kIdGainEdit, "3"));  // read-only: only the spin changes it
  // One step up from -5 gives -4, which also shows that the refused "3" did not move the spin's
  // position.
  model.UserSpin(kIdGainSpin, 1);
  EXPECT_EQ(model.GetWindowText(kIdGainEdit), "-4");
}

}  // namespace
}  // namespace tavrix
