#pragma once
// A dialog as a model: controls by numeric id with the state the window logic reads and writes,
// the tooltip control and the caption. Runs on the window thread only.
//
// Changes made by code (selections, checks, positions) raise no notification, except that an
// edit's text change always raises EN_CHANGE. Changes made by the user arrive through the User*
// operations, which change the state and then notify the command handler. Every change is also
// reported to the observers.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Control.h"
#include "framework/DialogObserver.h"
#include "framework/DialogTemplate.h"
#include "framework/Notification.h"

namespace tavrix {

class DialogModel {
 public:
  // Notification sent to the window logic: the control's id and the code (Notification).
  using CommandHandler = std::function<void(int id, int code)>;

  // Builds the controls of the template, in its order, with its texts, items and hidden flags.
  // An up-down aligned to the right takes its place at the right end of its buddy.
  explicit DialogModel(const DialogTemplate& tmpl);
  DialogModel(const DialogModel&) = delete;
  DialogModel& operator=(const DialogModel&) = delete;

  const DialogTemplate& Template() const { return *template_; }
  bool HasControl(int id) const;
  // The control's state; an unknown id gives an empty static control.
  const Control& Get(int id) const;
  // Every control in template order (labels with id -1 included), for a view.
  const std::vector<Control>& Controls() const { return controls_; }

  void SetCommandHandler(CommandHandler handler) { handler_ = std::move(handler); }
  void AddObserver(DialogObserver* observer);
  void RemoveObserver(DialogObserver* observer);

  // --- Lists (list box and drop-down list) ---
  void ResetContent(int id);
  // Appends an item; its index, kLbErrSpace when the list is full, kCbErr for no list.
  int AddString(int id, std::string_view text);
  int GetCount(int id) const;
  // Selects an item without notification. -1 or an index past the end clears the selection and
  // gives kCbErr.
  int SetCurSel(int id, int index);
  int GetCurSel(int id) const;
  // First item after `startAfter` (-1: from the top) that begins with `text`, ignoring case; the
  // search wraps round. kCbErr when none does.
  int FindString(int id, int startAfter, std::string_view text) const;
  // The same, for an item equal to `text` ignoring case.
  int FindStringExact(int id, int startAfter, std::string_view text) const;
  // Text of an item; empty for an index that does not exist.
  std::string GetLBText(int id, int index) const;
  // Most items the list takes before AddString refuses.
  void SetCapacity(int id, std::size_t capacity);

  // --- Texts ---
  // The shown text: an edit's or button's text, a drop-down list's selected item (empty when
  // nothing is selected), a list box's selected line.
  std::string GetWindowText(int id) const;
  // Sets the text of an edit (always raising EN_CHANGE), button, check box or static. Ignored by
  // lists.
  void SetWindowText(int id, std::string_view text);
  // Most characters the user may type into an edit; 0 restores the default.
  void LimitText(int id, int count);

  // --- State ---
  void ShowWindow(int id, bool show);
  bool IsWindowVisible(int id) const;
  void EnableWindow(int id, bool enable);
  bool IsWindowEnabled(int id) const;
  void SetCheck(int id, int state);
  int GetCheck(int id) const;

  // --- Up-down controls ---
  void SetRange32(int id, int low, int high);
  void GetRange32(int id, int& low, int& high) const;
  // Sets the position from the low 16 bits of `pos` (as a signed value), kept inside the range,
  // and writes it into the buddy edit as a plain integer (raising the buddy's EN_CHANGE).
  void SetPos(int id, int pos);
  // The position; with a buddy, the number in the buddy's text when it is one inside the range.
  int GetPos(int id) const;
  int GetBuddy(int id) const;

  // --- Focus ---
  // Moves the focus by code: no notification.
  void SetFocus(int id);
  // The control with the focus, 0 when none has it.
  int GetFocus() const { return focus_; }

  // --- Tooltips ---
  void CreateToolTip();
  bool HasToolTip() const { return toolTipCreated_; }
  // Registers a control with the tooltip control.
  void AddTool(int id, std::string_view text);
  // New text for a registered control; unregistered controls are left alone.
  void UpdateTipText(int id, std::string_view text);
  // TTM_ACTIVATE.
  void ActivateToolTip(bool active);
  bool ToolTipActive() const { return toolTipActive_; }

  // --- Caption ---
  void SetCaption(std::string_view caption);
  const std::string& Caption() const { return caption_; }

  // --- The user's actions, reported by a view (or a test) ---
  // Chooses an item of a list: selects it and sends CBN_SELCHANGE (LBN_SELCHANGE for a list box
  // with kStyleNotify). False (nothing sent) when the control is not a list, is hidden or
  // disabled, or the index does not exist.
  bool UserSelect(int id, int index);
  // Clicks a button or check box (an auto check box toggles first) and sends BN_CLICKED.
  bool UserClick(int id);
  // Types into an edit: the text, cut to the edit's limit, replaces the old one; EN_CHANGE
  // follows. Refused for read-only, hidden or disabled edits.
  bool UserSetText(int id, std::string_view text);
  // Moves the focus: an edit losing it sends EN_KILLFOCUS (after the focus has moved), an edit
  // gaining it EN_SETFOCUS.
  bool UserSetFocus(int id);
  // Presses an arrow of an up-down control `steps` times (negative: down); the position stays in
  // the range and is written into the buddy (EN_CHANGE of the buddy).
  bool UserSpin(int id, int steps);
  // A command without a control, such as Enter (kIdOk) or Esc (kIdCancel).
  void UserCommand(int id, int code = kBnClicked);

 private:
  void AlignSpinsToBuddies();
  Control* Find(int id);
  const Control* Find(int id) const;
  void Notify(int id, int code);
  void Changed(int id, DialogChange change, int index = -1);
  void SetText(Control& control, std::string_view text);
  bool Usable(const Control* control) const;

  const DialogTemplate* template_;
  std::vector<Control> controls_;
  std::map<int, std::size_t> byId_;
  std::vector<DialogObserver*> observers_;
  CommandHandler handler_;
  std::string caption_;
  int focus_ = 0;
  bool toolTipCreated_ = false;
  bool toolTipActive_ = true;
};

}  // namespace tavrix
