/*
 * Supplies a fixed dialog and two recorders that turn the behaviour of a DialogModel into lists a
 * test can compare. A test builds the model from kTestDialog, attaches NotificationLog for the
 * notifications meant for the window logic or ChangeLog for the changes told to observers, and
 * then acts on the controls. Entries are appended in order of arrival, so an expected list checks
 * order and number as well as content.
 */
#pragma once
// A small dialog template for the framework tests, and a recorder of notifications and changes.
#include <string>
#include <utility>
#include <vector>

#include "framework/DialogModel.h"

namespace tavrix::test {

inline constexpr int kList = 10;
inline constexpr int kCombo = 11;
inline constexpr int kEdit = 12;
inline constexpr int kSpin = 13;
inline constexpr int kCheck = 14;
inline constexpr int kButton = 15;
inline constexpr int kReadOnlyEdit = 16;
inline constexpr int kOtherEdit = 17;

inline constexpr const char* kComboItems[] = {"Auto", "Mono", "Stereo"};

// The order matters: the spin control follows kEdit because auto-buddying picks the control before
// it, and a test expects the label "db" at the end of the list.
inline constexpr ControlTemplate kTestControls[] = {
    {kList, ControlKind::ListBox, {0, 0, 100, 50}, "", {}, false, kStyleNotify},
    {kCombo, ControlKind::DropDownList, {0, 60, 50, 80}, "", kComboItems, false, kStyleNone},
    {kEdit, ControlKind::Edit, {0, 80, 40, 12}, "", {}, false, kStyleNone},
    {kSpin, ControlKind::UpDown, {40, 80, 10, 12}, "", {}, false, kStyleAutoBuddy | kStyleSetBuddyInt},
    {kCheck, ControlKind::CheckBox, {0, 100, 50, 10}, "Рекурсия", {}, false, kStyleAutoCheck},
    {kButton, ControlKind::Button, {60, 100, 40, 12}, "Обзор", {}, false, kStyleNone},
    {kReadOnlyEdit, ControlKind::Edit, {0, 120, 40, 12}, "", {}, false, kStyleReadOnly},
    {kOtherEdit, ControlKind::Edit, {50, 120, 40, 12}, "", {}, false, kStyleNone},
    {kIdStatic, ControlKind::Static, {0, 140, 20, 8}, "db", {}, false, kStyleNone},
};

inline constexpr DialogTemplate kTestDialog{900, "Test",       "MS Sans Serif", 8, {0, 0, 120, 160},
                                            0,   kTestControls};

// Records every notification the model sends, with the focus at that moment.
struct NotificationLog {
  struct Entry {
    int id;
    int code;
    int focus;
    bool operator==(const Entry&) const = default;
  };
  // The handler refers to this log and to the model, so the log has to stay alive at the same
  // address while the model can still send notifications; a copy would not receive them.
  explicit NotificationLog(DialogModel& model) {
    model.SetCommandHandler([this, &model](int id, int code) {
      entries.push_back({id, code, model.GetFocus()});
    });
  }
  std::vector<Entry> entries;
};

struct ChangeLog final : DialogObserver {
  void DialogChanged(int id, DialogChange change, int index) override {
    changes.push_back({id, change, index});
  }
  struct Entry {
    int id;
    DialogChange change;
    int index;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> changes;
};

}  // namespace tavrix::test
