#pragma once
// Notification codes a control sends its dialog (the code of a WM_COMMAND), and the error
// results of list operations.

namespace tavrix {

enum Notification : int {
  kBnClicked = 0,         // BN_CLICKED: button or check box clicked
  kCbnSelChange = 1,      // CBN_SELCHANGE: the user chose another item of a drop-down list
  kLbnSelChange = 1,      // LBN_SELCHANGE: the user chose another line of a list box
  kEnSetFocus = 0x0100,   // EN_SETFOCUS
  kEnKillFocus = 0x0200,  // EN_KILLFOCUS: an edit lost the focus
  kEnChange = 0x0300,     // EN_CHANGE: an edit's text changed (by the user or by code)
};

inline constexpr int kCbErr = -1;       // CB_ERR / LB_ERR: no such item, or no selection
inline constexpr int kLbErrSpace = -2;  // LB_ERRSPACE / CB_ERRSPACE: the list is full

// Dialog command ids of the standard buttons.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

}  // namespace tavrix
