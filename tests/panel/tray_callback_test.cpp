// The mouse on the tray icon, and minimising to the tray.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TraySent.h"
#include "panel/TrayIcon.h"
#include "panel/TrayMinimize.h"

namespace tavrix {
namespace {

using Calls = std::vector<std::string>;

struct MouseCase {
  const char* name;
  int message;
  Calls windowCalls;  // on a window that is not in front
  bool menu;          // menu 141 shown
  bool endsBlink;
};

const MouseCase kMouseCases[] = {
    {"LeftDown", kWmLButtonDown, {"ShowNormal", "SetForeground"}, false, true},
    {"LeftDoubleClick", kWmLButtonDblClk, {"ShowNormal", "SetForeground"}, false, true},
    {"RightDoubleClick", kWmRButtonDblClk, {"ShowNormal", "SetForeground"}, false, true},
    {"RightDown", kWmRButtonDown, {"SetForeground"}, true, true},
    {"Move", kWmMouseMove, {}, false, false},
    {"LeftUp", kWmLButtonUp, {}, false, false},
    {"RightUp", kWmRButtonUp, {}, false, false},
    {"MiddleDown", kWmMButtonDown, {}, false, false},
};

void PrintTo(const MouseCase& c, std::ostream* os) {
  *os << c.name;
}

class TrayMouseTest : public ::testing::TestWithParam<MouseCase> {};

TEST_P(TrayMouseTest, DuringTheBlink) {
  const MouseCase& c = GetParam();
  RecordingTrayIcon tray;
  TrayIcon icon(tray);
  icon.SetTrayIcon(kTrayIdle);
  icon.ShowJobCount(0);
  for (int i = 0; i < 3; ++i) icon.OnTimer(kTrayTimerId, 0);  // finished, idle, finished shown

  RecordingWindowState window;
  window.visible = false;
  window.minimized = true;
  ScriptedPopupMenu menus;
  EXPECT_EQ(icon.OnTrayMessage(c.message, window, menus), 0);
  EXPECT_EQ(window.calls, c.windowCalls);
  if (c.menu)
    EXPECT_EQ(menus.shown, (std::vector<ScriptedPopupMenu::Shown>{{kTrayMenuId, kMenuOwnerWindow}}));
  else
    EXPECT_TRUE(menus.shown.empty());

  const std::size_t before = tray.sent.size();
  for (int i = 0; i < 10; ++i) icon.OnTimer(kTrayTimerId, 0);
  const std::vector<std::string> names = test::SentNames(tray);
  const std::vector<std::string> after(names.begin() + static_cast<long>(before), names.end());
  if (c.endsBlink)
    EXPECT_EQ(after, (std::vector<std::string>{"modify idle"}));
  else
    EXPECT_EQ(after.size(), 7u) << "the blink runs on";
}

INSTANTIATE_TEST_SUITE_P(Messages, TrayMouseTest, ::testing::ValuesIn(kMouseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrayMouse, AClickOnAWindowInFrontOnlyShowsIt) {
  RecordingTrayIcon tray;
  TrayIcon icon(tray);
  RecordingWindowState window;
  window.foreground = true;
  ScriptedPopupMenu menus;
  icon.OnTrayMessage(kWmLButtonDown, window, menus);
  EXPECT_EQ(window.calls, (Calls{"ShowNormal"}));
}

TEST(TrayMouse, TheMenuOffersExitAndHandsBackTheChoice) {
  ASSERT_EQ(TrayMenu().items.size(), 1u);
  EXPECT_EQ(TrayMenu().items[0].command, 57665);
  EXPECT_STREQ(TrayMenu().items[0].text, "Выход");

  RecordingTrayIcon tray;
  TrayIcon icon(tray);
  RecordingWindowState window;
  ScriptedPopupMenu menus(kIdAppExit);
  EXPECT_EQ(icon.OnTrayMessage(kWmRButtonDown, window, menus), kIdAppExit);
}

struct MinimizeCase {
  const char* name;
  unsigned command;
  int MINTRAY;
  bool handled;
  Calls calls;
};

const MinimizeCase kMinimizeCases[] = {
    {"KeepsTheTaskBarButton", kScMinimize, 0, true, {"Minimize"}},
    {"HidesInTheTray", kScMinimize, 1, true, {"Minimize", "Hide"}},
    {"AnyNonzeroHides", kScMinimize, -1, true, {"Minimize", "Hide"}},
    {"OnlyTheExactCommand", kScMinimize | 2, 1, false, {}},
    {"RestoreIsNotMinimize", kScRestore, 1, false, {}},
};

void PrintTo(const MinimizeCase& c, std::ostream* os) {
  *os << c.name;
}

class MinimizeTest : public ::testing::TestWithParam<MinimizeCase> {};

TEST_P(MinimizeTest, Command) {
  const MinimizeCase& c = GetParam();
  RecordingWindowState window;
  EXPECT_EQ(OnMinimizeCommand(c.command, window, c.MINTRAY), c.handled);
  EXPECT_EQ(window.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(Minimize, MinimizeTest, ::testing::ValuesIn(kMinimizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Minimize, ATrayClickBringsAHiddenWindowBack) {
  RecordingWindowState window;
  OnMinimizeCommand(kScMinimize, window, 1);
  ASSERT_FALSE(window.visible);
  RecordingTrayIcon tray;
  TrayIcon icon(tray);
  ScriptedPopupMenu menus;
  icon.OnTrayMessage(kWmLButtonDown, window, menus);
  EXPECT_TRUE(window.visible);
  EXPECT_FALSE(window.minimized);
  EXPECT_TRUE(window.foreground);
}

}  // namespace
}  // namespace tavrix
