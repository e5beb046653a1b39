// The result log's context menu: "Очистить" empties the log, nothing else removes a line.
#include <gtest/gtest.h>

#include "framework/DialogModel.h"
#include "framework/MainDialogTemplate.h"
#include "panel/CLogListBox.h"

namespace tavrix {
namespace {

class LogMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* line : {"a.wav", "a.wav [Ok]", "b.wav"}) dialog.AddString(kIdLogList, line);
    dialog.SetCurSel(kIdLogList, 1);
  }
  DialogModel dialog{MainDialogTemplate()};
  CLogListBox log{dialog};
};

TEST_F(LogMenuTest, RightClickShowsMenu149OwnedByTheList) {
  ScriptedPopupMenu menus;
  log.OnRButtonDown(menus);
  EXPECT_EQ(menus.shown, (std::vector<ScriptedPopupMenu::Shown>{{149, kIdLogList}}));
  ASSERT_EQ(LogContextMenu().items.size(), 1u);
  EXPECT_EQ(LogContextMenu().items[0].command, 32772);
  EXPECT_STREQ(LogContextMenu().items[0].text, "Очистить");
}

TEST_F(LogMenuTest, ClearEmptiesTheLog) {
  ScriptedPopupMenu menus(kLogClearCommand);
  log.OnRButtonDown(menus);
  EXPECT_EQ(dialog.GetCount(kIdLogList), 0);
  EXPECT_EQ(dialog.GetCurSel(kIdLogList), -1);
  dialog.AddString(kIdLogList, "c.wav");
  EXPECT_EQ(dialog.GetCount(kIdLogList), 1) << "the log goes on afterwards";
}

TEST_F(LogMenuTest, ClosingTheMenuKeepsEveryLineAndTheSelection) {
  ScriptedPopupMenu menus(0);
  log.OnRButtonDown(menus);
  EXPECT_EQ(dialog.GetCount(kIdLogList), 3);
  EXPECT_EQ(dialog.GetCurSel(kIdLogList), 1);
}

TEST_F(LogMenuTest, OtherCommandsRemoveNothingAndAllGoOnToTheDefault) {
  EXPECT_FALSE(log.OnCommand(kLogClearCommand + 1));
  EXPECT_EQ(dialog.GetCount(kIdLogList), 3);
  EXPECT_FALSE(log.OnCommand(kLogClearCommand));
  EXPECT_EQ(dialog.GetCount(kIdLogList), 0);
}

}  // namespace
}  // namespace tavrix
