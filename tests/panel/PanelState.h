/*
 * Turns the state of a panel window into sets and lists that a table row can be compared with.
 * Visibility and enabling are collected over fixed control lists, so a control shown by mistake
 * fails a test just as a missing one does.
 */
#pragma once
// Reading back what a panel shows, for the table tests.
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ExpectedLists.h"
#include "PanelWindow.h"

namespace tavrix::test {

// The controls whose visibility the panel decides, and those it enables and disables.
inline constexpr int kPanelIds[] = {kIdPrimaryCombo, kIdValueEdit, kIdValueSpin,  kIdSecondaryCombo,
                                    kIdEncoderCombo, kIdPassCombo, kIdExtraCombo, kIdOptionCheck};
// The pass combo is in both lists, because it can be visible and yet disabled.
inline constexpr int kSwitchedIds[] = {kIdModeCombo, kIdChannelsCombo, kIdPassCombo};

inline std::set<int> VisibleOf(const PanelWindow& w) {
  std::set<int> ids;
  for (int id : kPanelIds)
    if (w.Visible(id)) ids.insert(id);
  return ids;
}

inline std::set<int> EnabledOf(const PanelWindow& w) {
  std::set<int> ids;
  for (int id : kSwitchedIds)
    if (w.Enabled(id)) ids.insert(id);
  return ids;
}

struct ListState {
  int id;
  Items items;
  std::string shown;
};

using Tips = std::vector<std::pair<int, std::string>>;

// Compares only the controls named in the row; the others go unchecked. A mismatch does not stop
// the loop, so one run reports each wrong control.
inline void ExpectLists(const PanelWindow& w, const std::vector<ListState>& lists) {
  for (const ListState& list : lists) {
    EXPECT_EQ(w.Items(list.id), list.items) << "control " << list.id;
    EXPECT_EQ(w.Shown(list.id), list.shown) << "control " << list.id;
  }
}

inline void ExpectTips(const PanelWindow& w, const Tips& tips) {
  for (const auto& [id, tip] : tips) EXPECT_EQ(w.Tip(id), tip) << "control " << id;
}

}  // namespace tavrix::test
