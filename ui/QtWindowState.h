#pragma once
// Show, hide, minimise and restore the main window on the screen.
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>

#include "panel/WindowStatePort.h"

namespace tavrix {

class QtWindowState final : public WindowStatePort {
 public:
  // The window the calls act on; none (null) makes them do nothing.
  void Attach(QWidget* window) { window_ = window; }
  // Whether the desktop has a notification area to hide into (tests replace the question).
  void SetTrayAvailable(std::function<bool()> available) { trayAvailable_ = std::move(available); }

  void ShowNormal() override;
  void Hide() override;
  void Minimize() override;
  void Restore() override;
  bool IsForeground() const override;
  void SetForeground() override;

 private:
  QPointer<QWidget> window_;
  std::function<bool()> trayAvailable_ = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
};

}  // namespace tavrix
