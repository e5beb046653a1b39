#include "panel/TrayIcon.h"

#include "panel/CountIcon.h"

namespace tavrix {
namespace {

constexpr MenuItemTemplate kTrayMenuItems[] = {{kIdAppExit, "Выход"}};
constexpr PopupMenuTemplate kTrayMenu{kTrayMenuId, kTrayMenuItems};

struct IconOfKind {
  int kind;
  int iconId;
};

constexpr IconOfKind kIconsOfKinds[] = {{kTrayIdle, kIdleIconId}, {kTrayFinished, kFinishedIconId}};

enum class TrayAction { RestoreWindow, ShowMenu };

struct TrayMouseRow {
  int message;
  TrayAction action;
};

constexpr TrayMouseRow kTrayMouseRows[] = {
    {kWmLButtonDown, TrayAction::RestoreWindow},
    {kWmLButtonDblClk, TrayAction::RestoreWindow},
    {kWmRButtonDblClk, TrayAction::RestoreWindow},
    {kWmRButtonDown, TrayAction::ShowMenu},
};

// Any click ends a running blink: the next tick shows the idle icon.
constexpr int kTrayBlinkAfterClick = 1;

}  // namespace

const PopupMenuTemplate& TrayMenu() {
  return kTrayMenu;
}

TrayIcon::TrayIcon(TrayIconPort& shell, const TrayResources& resources)
    : shell_(shell), resources_(resources) {}

void TrayIcon::SetTrayIcon(int kind) {
  std::unique_ptr<TrayIconImage> icon;
  for (const IconOfKind& row : kIconsOfKinds)
    if (row.kind == kind) icon = resources_.LoadIcon(row.iconId);
  if (!icon) return;
  if (!trayIcon_)
    shell_.AddIcon(kTrayIconId, *icon, kTrayTip);
  else
    shell_.ModifyIcon(kTrayIconId, *icon);
  trayIcon_ = std::move(icon);
}

void TrayIcon::ShowJobCount(int count) {
  if (count == 0) {
    trayBlinkCount_ = kTrayBlinkAfterLastJob;
    return;
  }
  std::unique_ptr<TrayIconImage> icon = MakeCountIcon(count, resources_);
  if (!icon) return;
  shell_.ModifyIcon(kTrayIconId, *icon);
  // Before the first icon has been added nothing is kept, so SetTrayIcon still adds one.
  if (trayIcon_) trayIcon_ = std::move(icon);
}

void TrayIcon::OnTimer(unsigned id, int pendingJobCount) {
  if (id != kTrayTimerId || pendingJobCount != 0 || trayBlinkCount_ <= 0) return;
  SetTrayIcon(trayBlinkCount_ % 2 == 0 ? kTrayFinished : kTrayIdle);
  --trayBlinkCount_;
}

int TrayIcon::OnTrayMessage(int mouseMessage, WindowStatePort& window, PopupMenuPort& menus) {
  for (const TrayMouseRow& row : kTrayMouseRows) {
    if (row.message != mouseMessage) continue;
    trayBlinkCount_ = kTrayBlinkAfterClick;
    if (row.action == TrayAction::RestoreWindow) {
      window.ShowNormal();
      if (!window.IsForeground()) window.SetForeground();
      return 0;
    }
    // The window comes to the front first, so the menu closes when the user clicks elsewhere.
    window.SetForeground();
    return menus.TrackPopupMenu(kTrayMenu, kMenuOwnerWindow);
  }
  return 0;
}

void TrayIcon::Remove() {
  trayIcon_.reset();
  shell_.DeleteIcon(kTrayIconId);
}

void StartTrayTimer(TimerPort& timers) {
  timers.SetTimer(kTrayTimerId, kTrayTimerPeriod);
}

void StopTrayTimer(TimerPort& timers) {
  timers.KillTimer(kTrayTimerId);
}

}  // namespace tavrix
