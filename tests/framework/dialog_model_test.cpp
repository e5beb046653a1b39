/*
 * Pins down how DialogModel behaves under two kinds of calls: those made by code, such as
 * SetCurSel, and those standing for the user, such as UserSelect. Tests build the model from
 * kTestDialog, act on it, and read back state, return values or the lists gathered by
 * NotificationLog and ChangeLog. The tables cover notifications, string search and spin positions,
 * with a fresh model per row; single tests cover matters such as text limits, capacity, tooltips
 * and unknown ids. A log has to be attached before the action, since it records what arrives from
 * then on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "TestDialog.h"
#include "framework/DialogModel.h"

namespace tavrix::test {
namespace {

using Entry = NotificationLog::Entry;

// `expected` is the whole sequence, so an empty list means that the action stays silent. A focus
// of 0 in an entry means that no control has it.
struct NotificationCase {
  const char* name;
  std::function<void(DialogModel&)> action;
  std::vector<Entry> expected;
};
std::ostream& operator<<(std::ostream& os, const NotificationCase& c) {
  return os << c.name;
}

// What code and the user do, and which notifications reach the window logic.
const NotificationCase kNotificationCases[] = {
    {"code selection", [](DialogModel& m) { m.SetCurSel(kCombo, 2); }, {}},
    {"code check", [](DialogModel& m) { m.SetCheck(kCheck, 1); }, {}},
    {"code list fill", [](DialogModel& m) { m.ResetContent(kCombo), m.AddString(kCombo, "x"); }, {}},
    {"code focus", [](DialogModel& m) { m.SetFocus(kEdit), m.SetFocus(kOtherEdit); }, {}},
    {"code edit text", [](DialogModel& m) { m.SetWindowText(kEdit, "5"); }, {{kEdit, kEnChange, 0}}},
    {"same edit text again",
     [](DialogModel& m) { m.SetWindowText(kEdit, ""), m.SetWindowText(kEdit, ""); },
     {{kEdit, kEnChange, 0}, {kEdit, kEnChange, 0}}},
    {"code button caption", [](DialogModel& m) { m.SetWindowText(kCheck, "TNS"); }, {}},
    {"spin position writes the buddy",
     [](DialogModel& m) { m.SetRange32(kSpin, 0, 9), m.SetPos(kSpin, 3); },
     {{kEdit, kEnChange, 0}}},
    {"user selection", [](DialogModel& m) { m.UserSelect(kCombo, 1); }, {{kCombo, kCbnSelChange, 0}}},
    {"user list box line",
     [](DialogModel& m) { m.AddString(kList, "a"), m.UserSelect(kList, 0); },
     {{kList, kLbnSelChange, 0}}},
    {"user click", [](DialogModel& m) { m.UserClick(kButton); }, {{kButton, kBnClicked, 0}}},
    {"user typing", [](DialogModel& m) { m.UserSetText(kEdit, "12"); }, {{kEdit, kEnChange, 0}}},
    {"typing into a read-only edit", [](DialogModel& m) { m.UserSetText(kReadOnlyEdit, "1"); }, {}},
    {"hidden list", [](DialogModel& m) { m.ShowWindow(kCombo, false), m.UserSelect(kCombo, 1); }, {}},
    {"disabled list", [](DialogModel& m) { m.EnableWindow(kCombo, false), m.UserSelect(kCombo, 1); }, {}},
    {"missing item", [](DialogModel& m) { m.UserSelect(kCombo, 3); }, {}},
    // The edit losing the focus reports it after the focus has moved on.
    {"focus leaves an edit",
     [](DialogModel& m) { m.SetFocus(kEdit), m.UserSetFocus(kCombo); },
     {{kEdit, kEnKillFocus, kCombo}}},
    {"focus moves between edits",
     [](DialogModel& m) { m.SetFocus(kEdit), m.UserSetFocus(kOtherEdit); },
     {{kEdit, kEnKillFocus, kOtherEdit}, {kOtherEdit, kEnSetFocus, kOtherEdit}}},
    {"user spin",
     [](DialogModel& m) { m.SetRange32(kSpin, 0, 9), m.UserSpin(kSpin, 2); },
     {{kEdit, kEnChange, 0}}},
    {"Esc", [](DialogModel& m) { m.UserCommand(kIdCancel); }, {{kIdCancel, kBnClicked, 0}}},
};

class NotificationRules : public testing::TestWithParam<NotificationCase> {};

TEST_P(NotificationRules, OnlyUserChangesAndEditTextsNotify) {
  DialogModel model(kTestDialog);
  NotificationLog log(model);
  // Silent steps can prepare an action: SetFocus by code adds no entry, so the focus rows hold
  // just what UserSetFocus causes. Setting an edit to the same text twice gives two entries, as
  // the model does not drop equal texts.
  GetParam().action(model);
  EXPECT_EQ(log.entries, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotificationRules, testing::ValuesIn(kNotificationCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Blanks are not the only characters to replace, as "read-only" shows.
                           // The cast matters because isalnum is undefined for a negative char
                           // other than EOF.
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(DialogModel, UserChangesAreVisibleToTheHandler) {
  DialogModel model(kTestDialog);
  // Starts at -2 because -1 already means no selection, so a handler that did not run can be told
  // from one that saw nothing selected.
  int seenSel = -2;
  int seenCheck = -1;
  std::string seenText;
  // The handler reads the model back while the notification is being delivered, so the checks
  // below fail if the model notifies before it stores the change.
  model.SetCommandHandler([&](int id, int) {
    if (id == kCombo) seenSel = model.GetCurSel(kCombo);
    if (id == kCheck) seenCheck = model.GetCheck(kCheck);
    if (id == kEdit) seenText = model.GetWindowText(kEdit);
  });
  model.UserSelect(kCombo, 2);
  model.UserClick(kCheck);
  model.LimitText(kEdit, 3);
  model.UserSetText(kEdit, "12345");
  EXPECT_EQ(seenSel, 2);
  EXPECT_EQ(seenCheck, 1);
  EXPECT_EQ(seenText, "123");  // typing stops at the limit
  // The check box has kStyleAutoCheck, so a second click takes it from 1 back to 0.
  model.UserClick(kCheck);
  EXPECT_EQ(seenCheck, 0);
}

TEST(DialogModel, TextLimitCountsCharactersNotBytes) {
  DialogModel model(kTestDialog);
  model.LimitText(kEdit, 2);
  // Three characters in five bytes: the limit of 2 keeps the two Cyrillic letters, which take four
  // bytes, and drops the x.
  model.UserSetText(kEdit, "дБx");
  EXPECT_EQ(model.GetWindowText(kEdit), "дБ");
  model.SetWindowText(kEdit, "12345");  // code is not limited
  EXPECT_EQ(model.GetWindowText(kEdit), "12345");
}

struct FindCase {
  std::vector<std::string> items;
  // -1 starts the search at the first item; otherwise it starts at the item after this one and
  // comes round to the beginning.
  int startAfter;
  const char* text;
  int prefixMatch;
  int exactMatch;
};
std::ostream& operator<<(std::ostream& os, const FindCase& c) {
  return os << '"' << c.text << '"';
}

const FindCase kFindCases[] = {
    {{"Q98", "160", "16"}, -1, "16", 1, 2},  // a stored "16" may select "160"
    {{"Auto", "Mono", "Stereo"}, -1, "stereo", 2, 2},
    {{"Auto", "Mono", "Stereo"}, -1, "MO", 1, kCbErr},
    {{"Низкая", "Средняя"}, -1, "средн", 1, kCbErr},  // Cyrillic case folds too
    {{"CBR", "VBR", "CBR"}, 0, "cbr", 2, 2},          // search starts after the given item
    {{"CBR", "VBR"}, 1, "CBR", 0, 0},                 // and wraps round
    {{"a", "b"}, -1, "", 0, kCbErr},                  // the empty prefix matches the first
    {{"a", "b"}, -1, "c", kCbErr, kCbErr},
    {{}, -1, "a", kCbErr, kCbErr},
};

class FindString : public testing::TestWithParam<FindCase> {};

TEST_P(FindString, FindsByPrefixIgnoringCase) {
  const FindCase& c = GetParam();
  DialogModel model(kTestDialog);
  // The template has already filled the list with three items; without the reset the expected
  // indexes would be off by 3.
  model.ResetContent(kCombo);
  for (const auto& item : c.items) model.AddString(kCombo, item);
  EXPECT_EQ(model.FindString(kCombo, c.startAfter, c.text), c.prefixMatch);
  EXPECT_EQ(model.FindStringExact(kCombo, c.startAfter, c.text), c.exactMatch);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindString, testing::ValuesIn(kFindCases));

TEST(DialogModel, DropDownListShowsItsSelectedItem) {
  DialogModel model(kTestDialog);
  EXPECT_EQ(model.GetWindowText(kCombo), "");
  EXPECT_EQ(model.SetCurSel(kCombo, 1), 1);
  EXPECT_EQ(model.GetWindowText(kCombo), "Mono");
  // An index past the end clears the selection.
  EXPECT_EQ(model.SetCurSel(kCombo, 5), kCbErr);
  EXPECT_EQ(model.GetCurSel(kCombo), -1);
  EXPECT_EQ(model.GetWindowText(kCombo), "");
  // An item is selected again so that the reset has a selection to clear.
  model.SetCurSel(kCombo, 0);
  model.ResetContent(kCombo);
  EXPECT_EQ(model.GetCurSel(kCombo), -1);
  EXPECT_EQ(model.GetCount(kCombo), 0);
}

TEST(DialogModel, FullListRefusesNewItems) {
  DialogModel model(kTestDialog);
  model.SetCapacity(kList, 2);
  EXPECT_EQ(model.AddString(kList, "a"), 0);
  EXPECT_EQ(model.AddString(kList, "b"), 1);
  EXPECT_EQ(model.AddString(kList, "c"), kLbErrSpace);
  EXPECT_EQ(model.GetCount(kList), 2);
  // The refused line left the count at 2; emptying the list makes room, and indexes start at 0
  // again.
  model.ResetContent(kList);
  EXPECT_EQ(model.AddString(kList, "c"), 0);
}

TEST(DialogModel, DefaultListCapacityIsLarge) {
  DialogModel model(kTestDialog);
  // AddString returns the index of the new line, so it has to equal the loop counter. ASSERT ends
  // the test at the first refusal instead of reporting thousands.
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(model.AddString(kList, "line"), i);
}

struct SpinCase {
  int low, high, setPos;
  const char* shown;
};
std::ostream& operator<<(std::ostream& os, const SpinCase& c) {
  return os << c.low << ".." << c.high << " pos " << c.setPos;
}

// The cut to 16 bits comes before the clamping: 70000 - 65536 = 4464 lies within 0 to 10000 and
// stays, but becomes 71 in the range 12 to 71. Clamping first would give 10000 in the former case.
const SpinCase kSpinCases[] = {
    {10, 500, 100, "100"},     {10, 500, 1000, "500"},  // kept inside the range
    {10, 500, 3, "10"},        {-12, 12, -5, "-5"},
    {12, 71, 70000, "71"},                          // the position travels in 16 bits: 70000 becomes 4464
    {0, 10000, 70000, "4464"}, {100, 0, 50, "50"},  // a range set backwards
};

class SpinPosition : public testing::TestWithParam<SpinCase> {};

TEST_P(SpinPosition, PositionIsClampedAndWrittenIntoTheBuddy) {
  const SpinCase& c = GetParam();
  DialogModel model(kTestDialog);
  model.SetRange32(kSpin, c.low, c.high);
  model.SetPos(kSpin, c.setPos);
  EXPECT_EQ(model.GetWindowText(kEdit), c.shown);
  EXPECT_EQ(model.GetPos(kSpin), std::stoi(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinPosition, testing::ValuesIn(kSpinCases));

TEST(DialogModel, SpinArrowsStopAtTheEnds) {
  DialogModel model(kTestDialog);
  model.SetRange32(kSpin, -12, 12);
  model.SetPos(kSpin, 11);
  // 11 + 5 = 16 is clamped to 12, and then 12 - 30 = -18 to -12.
  model.UserSpin(kSpin, 5);
  EXPECT_EQ(model.GetWindowText(kEdit), "12");
  model.UserSpin(kSpin, -30);
  EXPECT_EQ(model.GetWindowText(kEdit), "-12");
  // The arrows start from what the buddy shows.
  model.SetWindowText(kEdit, "3");
  // Counting from the earlier position -12 would give -11; 4 shows that the start comes from the
  // text of the edit.
  model.UserSpin(kSpin, 1);
  EXPECT_EQ(model.GetWindowText(kEdit), "4");
}

TEST(DialogModel, SpinRangeReadsBackAsSet) {
  DialogModel model(kTestDialog);
  int low = 0, high = 0;
  model.GetRange32(kSpin, low, high);
  EXPECT_EQ(low, 100);  // the system's default range runs from 100 down to 0
  EXPECT_EQ(high, 0);
  model.SetRange32(kSpin, 12, 465);
  model.GetRange32(kSpin, low, high);
  EXPECT_EQ(low, 12);
  EXPECT_EQ(high, 465);
}

TEST(DialogModel, ToolTipsTextsOnlyForRegisteredControls) {
  DialogModel model(kTestDialog);
  model.CreateToolTip();
  // Registers the control with an empty text. kEdit is not registered, so its UpdateTipText below
  // has no effect.
  model.AddTool(kCombo, "");
  model.UpdateTipText(kCombo, "Профиль");
  model.UpdateTipText(kEdit, "Качество");
  EXPECT_EQ(model.Get(kCombo).toolText, "Профиль");
  EXPECT_FALSE(model.Get(kEdit).hasTool);
  EXPECT_EQ(model.Get(kEdit).toolText, "");
  model.ActivateToolTip(false);
  EXPECT_FALSE(model.ToolTipActive());
}

TEST(DialogModel, ObserverHearsEveryChange) {
  DialogModel model(kTestDialog);
  ChangeLog log;
  model.AddObserver(&log);
  model.AddString(kList, "a.flac");
  model.ShowWindow(kCombo, false);
  model.ShowWindow(kCombo, false);  // no change, nothing to redraw
  model.SetCaption("a.flac");
  model.UserClick(kCheck);
  // The model was given a plain pointer to the log, and the log is destroyed before the model, so
  // it is taken out first. The EnableWindow that follows shows that a removed observer hears
  // nothing more.
  model.RemoveObserver(&log);
  model.EnableWindow(kEdit, false);
  // The added line carries its own index 0, the other changes -1; the caption belongs to no
  // control and comes with id 0. The second hiding of kCombo adds no entry.
  const std::vector<ChangeLog::Entry> expected = {{kList, DialogChange::Items, 0},
                                                  {kCombo, DialogChange::Visible, -1},
                                                  {0, DialogChange::Caption, -1},
                                                  {kCheck, DialogChange::Check, -1}};
  EXPECT_EQ(log.changes, expected);
  EXPECT_EQ(model.Caption(), "a.flac");
}

TEST(DialogModel, UnknownIdsAreHarmless) {
  DialogModel model(kTestDialog);
  EXPECT_FALSE(model.HasControl(4711));
  EXPECT_EQ(model.AddString(4711, "x"), kCbErr);
  EXPECT_EQ(model.GetCurSel(4711), kCbErr);
  EXPECT_EQ(model.GetWindowText(4711), "");
  EXPECT_FALSE(model.UserClick(4711));
  model.SetFocus(4711);
  EXPECT_EQ(model.GetFocus(), 0);
  // Labels with id -1 are kept for the view but cannot be addressed.
  EXPECT_FALSE(model.HasControl(kIdStatic));
  // The label is found by its position, which relies on it being last in kTestControls.
  EXPECT_EQ(model.Controls().back().text, "db");
}

}  // namespace
}  // namespace tavrix::test
