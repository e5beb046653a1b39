#pragma once
// The main window's icon in the notification area: the idle and finished pictures, the number of
// pending files, the finished blink driven by timer 111, and the mouse on the icon.
#include <memory>

#include "framework/PopupMenu.h"
#include "framework/TimerPort.h"
#include "panel/TrayIconImage.h"
#include "panel/TrayIconPort.h"
#include "panel/TrayResources.h"
#include "panel/WindowStatePort.h"

namespace tavrix {

inline constexpr int kTrayIconId = 140;  // the id of the window's one tray icon
inline constexpr const char* kTrayTip = "TAVRIX v2.4";
inline constexpr const char* kTrayMessageName = "TAVRIX_TrayIcon";
inline constexpr unsigned kTrayTimerId = 111;
inline constexpr unsigned kTrayTimerPeriod = 350;  // milliseconds
inline constexpr int kTrayBlinkStart = 2;          // one flash right after start-up
inline constexpr int kTrayBlinkAfterLastJob = 10;  // five flashes

// SetTrayIcon kinds.
enum TrayIconKind : int { kTrayIdle = 1, kTrayFinished = 2 };

// Mouse messages of the tray callback, with the system's numbers.
enum TrayMouseMessage : int {
  kWmMouseMove = 0x0200,
  kWmLButtonDown = 0x0201,
  kWmLButtonUp = 0x0202,
  kWmLButtonDblClk = 0x0203,
  kWmRButtonDown = 0x0204,
  kWmRButtonUp = 0x0205,
  kWmRButtonDblClk = 0x0206,
  kWmMButtonDown = 0x0207,
  kWmMButtonUp = 0x0208,
  kWmMButtonDblClk = 0x0209,
};

// Menu 141: "Выход", the framework's application-exit command, which closes the main window.
inline constexpr int kTrayMenuId = 141;
inline constexpr int kIdAppExit = 57665;
const PopupMenuTemplate& TrayMenu();

class TrayIcon {
 public:
  explicit TrayIcon(TrayIconPort& shell, const TrayResources& resources = BuiltInTrayPictures());
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Shows icon 140 (kind 1) or 143 (kind 2): added with its tooltip the first time, changed
  // afterwards. An icon that cannot be loaded changes nothing.
  void SetTrayIcon(int kind);
  // The pending job count changed: a nonzero count is drawn, zero starts the finished blink.
  void ShowJobCount(int count);
  // A window timer tick. Timer 111 steps the blink while no job is pending.
  void OnTimer(unsigned id, int pendingJobCount);
  // The tray callback. A click ends a blink at the next tick and brings the window back; a right
  // click shows menu 141. Returns the menu command the user chose (0 for none), which the window
  // hands to its command handling.
  int OnTrayMessage(int mouseMessage, WindowStatePort& window, PopupMenuPort& menus);
  // The window is being destroyed: the icon goes from the notification area.
  void Remove();

  int TrayBlinkCount() const { return trayBlinkCount_; }
  // The icon now shown; null before the first one.
  const TrayIconImage* trayIcon() const { return trayIcon_.get(); }

 private:
  TrayIconPort& shell_;
  const TrayResources& resources_;
  std::unique_ptr<TrayIconImage> trayIcon_;
  int trayBlinkCount_ = kTrayBlinkStart;
};

// Timer 111 of the main window: started at the end of its start-up, stopped when it goes.
void StartTrayTimer(TimerPort& timers);
void StopTrayTimer(TimerPort& timers);

}  // namespace tavrix
