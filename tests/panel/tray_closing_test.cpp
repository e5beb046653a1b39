// How the main window closes: Enter never, Esc and the close box only after a valid exchange,
// the close box restoring the window before anything is saved.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/CDialog.h"
#include "framework/MainDialogTemplate.h"
#include "panel/ClosingRules.h"
#include "panel/TrayIcon.h"

namespace tavrix {
namespace {

using Calls = std::vector<std::string>;

// The main window as far as closing goes: the gain box and the value box with their checks.
class ClosingWindow final : public CDialog {
 public:
  ClosingWindow(MessageBoxPort& messages, RecordingWindowState& state)
      : CDialog(MainDialogTemplate(), messages), state_(state) {
    model().ShowWindow(kIdValueEdit, true);
    model().ShowWindow(kIdValueSpin, true);
    model().SetRange32(kIdValueSpin, 0, 10);
    model().SetRange32(kIdGainSpin, -12, 12);
  }
  void OnClose() { MainWindowOnClose(*this, state_); }
  int gainDb = 0;
  int valueNumber = 5;

 protected:
  void DoDataExchange(DataExchange& dx) override {
    if (dx.saveAndValidate()) state_.calls.push_back("exchange");
    dx.Text(kIdGainEdit, gainDb);
    dx.MinMaxInt(gainDb, -12, 12);
    dx.Text(kIdValueEdit, valueNumber);
    int low = 0;
    int high = 0;
    model().GetRange32(kIdValueSpin, low, high);
    dx.MinMaxInt(valueNumber, low, high);
  }
  void OnOK() override { MainWindowOnOK(*this); }
  void OnCancel() override { MainWindowOnCancel(*this); }

 private:
  RecordingWindowState& state_;
};

class ClosingTest : public ::testing::Test {
 protected:
  void SetUp() override { window.InitDialog(); }
  RecordingMessageBox messages;
  RecordingWindowState state;
  ClosingWindow window{messages, state};
};

TEST_F(ClosingTest, EnterDoesNothing) {
  window.model().UserCommand(kIdOk);
  EXPECT_FALSE(window.Ended());
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_TRUE(state.calls.empty()) << "not even an exchange";
}

TEST_F(ClosingTest, EscWithValidValuesCloses) {
  window.model().UserSetText(kIdValueEdit, "7");
  window.model().UserCommand(kIdCancel);
  EXPECT_TRUE(window.Ended());
  EXPECT_EQ(window.Result(), kIdCancel);
  EXPECT_EQ(window.valueNumber, 7) << "the last exchange holds what is saved";
  EXPECT_TRUE(messages.texts.empty());
}

struct InvalidCase {
  const char* name;
  int control;
  const char* text;
  const char* prompt;
};

const InvalidCase kInvalidCases[] = {
    {"ValueOutOfRange", kIdValueEdit, "11", "Введите целое число от 0 до 10."},
    {"ValueNotANumber", kIdValueEdit, "abc", "Введите целое число."},
    {"GainOutOfRange", kIdGainEdit, "13", "Введите целое число от -12 до 12."},
};

void PrintTo(const InvalidCase& c, std::ostream* os) {
  *os << c.name;
}

class InvalidCloseTest : public ClosingTest, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidCloseTest, EscShowsThePromptAndTheWindowStays) {
  const InvalidCase& c = GetParam();
  window.model().SetWindowText(c.control, c.text);
  window.model().UserCommand(kIdCancel);
  EXPECT_FALSE(window.Ended());
  EXPECT_EQ(messages.texts, (std::vector<std::string>{c.prompt}));
  EXPECT_EQ(window.model().GetFocus(), c.control);

  window.model().SetWindowText(c.control, "3");
  window.model().UserCommand(kIdCancel);
  EXPECT_TRUE(window.Ended());
}

TEST_P(InvalidCloseTest, TheCloseBoxRestoresThenStaysOpen) {
  const InvalidCase& c = GetParam();
  state.minimized = true;
  window.model().SetWindowText(c.control, c.text);
  window.OnClose();
  EXPECT_FALSE(window.Ended());
  EXPECT_EQ(messages.texts.size(), 1u);
  EXPECT_FALSE(state.minimized);
}

INSTANTIATE_TEST_SUITE_P(Values, InvalidCloseTest, ::testing::ValuesIn(kInvalidCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClosingTest, TheCloseBoxRestoresBeforeTheExchangeAndCloses) {
  state.minimized = true;
  state.visible = false;  // minimised into the tray
  window.OnClose();
  EXPECT_EQ(state.calls, (Calls{"Restore", "exchange"}));
  EXPECT_TRUE(window.Ended());
  EXPECT_EQ(window.Result(), kIdCancel);
}

TEST_F(ClosingTest, TheTrayMenusExitTakesTheClosePath) {
  RecordingTrayIcon tray;
  TrayIcon icon(tray);
  ScriptedPopupMenu menus(kIdAppExit);
  // The window hands the chosen command to its command handling; the exit command closes it.
  if (icon.OnTrayMessage(kWmRButtonDown, state, menus) == kIdAppExit) window.OnClose();
  EXPECT_EQ(state.calls, (Calls{"SetForeground", "Restore", "exchange"}));
  EXPECT_TRUE(window.Ended());
}

}  // namespace
}  // namespace tavrix
