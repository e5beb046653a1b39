#include "panel/CLogListBox.h"

namespace tavrix {
namespace {

constexpr MenuItemTemplate kLogMenuItems[] = {{kLogClearCommand, "Очистить"}};
constexpr PopupMenuTemplate kLogMenu{kLogMenuId, kLogMenuItems};
constexpr MenuItemTemplate kLogMenuWithDetailsItems[] = {{kLogClearCommand, "Очистить"},
                                                         {kLogDetailsCommand, "Подробности…"}};
constexpr PopupMenuTemplate kLogMenuWithDetails{kLogMenuId, kLogMenuWithDetailsItems};

}  // namespace

const PopupMenuTemplate& LogContextMenu(bool withDetails) {
  return withDetails ? kLogMenuWithDetails : kLogMenu;
}

CLogListBox::CLogListBox(DialogModel& dialog, int id) : dialog_(dialog), id_(id) {
  dialog_.AddObserver(this);
}

CLogListBox::~CLogListBox() {
  dialog_.RemoveObserver(this);
}

int CLogListBox::OnRButtonDown(PopupMenuPort& menus) {
  const int command = menus.TrackPopupMenu(LogContextMenu(SelectedDetails() != nullptr), id_);
  if (command != 0) OnCommand(command);
  return command;
}

bool CLogListBox::OnCommand(int command) {
  if (command == kLogClearCommand) dialog_.ResetContent(id_);
  return false;
}

void CLogListBox::KeepDetailsOfLastLine(std::string text) {
  const int last = dialog_.GetCount(id_) - 1;
  if (last < 0 || text.empty()) return;
  std::string& details = details_[last];
  if (!details.empty()) details += '\n';
  details += text;
}

void CLogListBox::AddNote(const std::string& text) {
  const int last = dialog_.GetCount(id_) - 1;
  std::string& details = last >= 0 ? details_[last] : pending_;
  if (!details.empty()) details += '\n';
  details += text;
}

const std::string* CLogListBox::SelectedDetails() const {
  const auto found = details_.find(dialog_.GetCurSel(id_));
  return found == details_.end() ? nullptr : &found->second;
}

void CLogListBox::DialogChanged(int id, DialogChange change, int index) {
  // Lines only go all at once; their details go with them.
  if (id != id_ || change != DialogChange::Items) return;
  if (index < 0) {
    details_.clear();
  } else if (!pending_.empty()) {
    details_[index] = std::move(pending_);
    pending_.clear();
  }
}

}  // namespace tavrix
