#pragma once
// The result log (list 1000) with its context menu 149, "Очистить", which empties it.
#include "framework/DialogModel.h"
#include "framework/MainDialogTemplate.h"
#include "framework/PopupMenu.h"

namespace tavrix {

inline constexpr int kLogMenuId = 149;
inline constexpr int kLogClearCommand = 32772;
const PopupMenuTemplate& LogContextMenu();

class CLogListBox {
 public:
  explicit CLogListBox(DialogModel& dialog, int id = kIdLogList) : dialog_(dialog), id_(id) {}

  // The right button went down on the list: menu 149 at the cursor, owned by the list, and the
  // chosen command to OnCommand. The click goes no further, so the selection stays.
  void OnRButtonDown(PopupMenuPort& menus);
  // A command sent to the list: "Очистить" removes every line. Returns false in every case, so
  // the default command handling continues.
  bool OnCommand(int command);

 private:
  DialogModel& dialog_;
  int id_;
};

}  // namespace tavrix
