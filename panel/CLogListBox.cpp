#include "panel/CLogListBox.h"

namespace tavrix {
namespace {

constexpr MenuItemTemplate kLogMenuItems[] = {{kLogClearCommand, "Очистить"}};
constexpr PopupMenuTemplate kLogMenu{kLogMenuId, kLogMenuItems};

}  // namespace

const PopupMenuTemplate& LogContextMenu() {
  return kLogMenu;
}

void CLogListBox::OnRButtonDown(PopupMenuPort& menus) {
  if (const int command = menus.TrackPopupMenu(kLogMenu, id_); command != 0) OnCommand(command);
}

bool CLogListBox::OnCommand(int command) {
  if (command == kLogClearCommand) dialog_.ResetContent(id_);
  return false;
}

}  // namespace tavrix
