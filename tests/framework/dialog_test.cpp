/*
 * Plays a user against a small dialog whose one number must lie from 10 to 500. The tests type,
 * press buttons and move the focus through the dialog's model, and DoDataExchange carries the
 * number between the member and the edit box. A message box that records its texts stands behind
 * the dialog, so each refusal can be counted. Modal cases run a script inside DoModal; the others
 * call InitDialog first and act on the model directly.
 */
#include <gtest/gtest.h>

#include "TestDialog.h"
#include "framework/CDialog.h"

namespace tavrix::test {
namespace {

// A dialog with one validated number, as the window logic writes them.
class NumberDialog : public CDialog {
 public:
  explicit NumberDialog(MessageBoxPort& messages) : CDialog(kTestDialog, messages) {}
  int number = 20;
  int lastCommand = 0;

 protected:
  void DoDataExchange(DataExchange& dx) override {
    dx.Text(kEdit, number);
    // The check is given the member, so it comes after Text, which on saving has just filled it
    // from the box.
    dx.MinMaxInt(number, 10, 500);
  }
  void OnCommand(int id, int code) override {
    lastCommand = id;
    CDialog::OnCommand(id, code);
  }
};

TEST(CDialog, InitLoadsTheMembersAndFocusesTheFirstControl) {
  RecordingMessageBox messages;
  NumberDialog dialog(messages);
  dialog.InitDialog();
  EXPECT_EQ(dialog.model().GetWindowText(kEdit), "20");
  EXPECT_EQ(dialog.model().GetFocus(), kList);
}

TEST(CDialog, OkWithAnInvalidValueKeepsTheDialogOpen) {
  RecordingMessageBox messages;
  NumberDialog dialog(messages);
  ScriptedModalRunner runner([](CDialog& d) {
    d.model().UserSetText(kEdit, "600");
    d.model().UserCommand(kIdOk);
    // 600 is above 500, so this first OK must leave the loop running for the correction to 300.
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.model().GetFocus(), kEdit);
    d.model().UserSetText(kEdit, "300");
    d.model().UserCommand(kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(runner), kIdOk);
  EXPECT_EQ(dialog.number, 300);
  // Comparing the whole list also shows that the second OK, with 300, raised no message.
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Введите целое число от 10 до 500."});
}

TEST(CDialog, ClosingWithoutOkCancelsAndKeepsTheMembers) {
  RecordingMessageBox messages;
  NumberDialog dialog(messages);
  // The script ends without a command; 300 stays in the box and never reaches the member.
  ScriptedModalRunner runner([](CDialog& d) { d.model().UserSetText(kEdit, "300"); });
  EXPECT_EQ(dialog.DoModal(runner), kIdCancel);
  EXPECT_EQ(dialog.number, 20);
  EXPECT_EQ(runner.runs, 1);
  EXPECT_EQ(dialog.lastCommand, kIdCancel);  // the close came in as Cancel
}

// Validation when the value box loses the focus, as the main window does it.
class FocusCheckDialog : public NumberDialog {
 public:
  using NumberDialog::NumberDialog;
  int setFocusSeen = 0;

 protected:
  void OnCommand(int id, int code) override {
    // UpdateData runs just for the edit's own loss of focus, and taking the focus back happens
    // before the base class sees the notification.
    if (id == kEdit && code == kEnKillFocus && !UpdateData(true)) model().SetFocus(kEdit);
    if (code == kEnSetFocus) ++setFocusSeen;
    NumberDialog::OnCommand(id, code);
  }
};

TEST(CDialog, FailedCheckAtFocusLossTakesTheFocusBack) {
  RecordingMessageBox messages;
  FocusCheckDialog dialog(messages);
  dialog.InitDialog();
  DialogModel& m = dialog.model();
  m.UserSetFocus(kEdit);
  m.UserSetText(kEdit, "9");
  m.UserSetFocus(kOtherEdit);
  EXPECT_EQ(m.GetFocus(), kEdit);
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Введите целое число от 10 до 500."});
  EXPECT_EQ(dialog.setFocusSeen, 1);  // only the edit's own; the other edit never got the focus
  m.UserSetText(kEdit, "50");
  m.UserSetFocus(kOtherEdit);
  EXPECT_EQ(m.GetFocus(), kOtherEdit);
  EXPECT_EQ(dialog.number, 50);
  EXPECT_EQ(messages.texts.size(), 1u);
}

}  // namespace
}  // namespace tavrix::test
