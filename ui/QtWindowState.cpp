#include "ui/QtWindowState.h"

namespace tavrix {

void QtWindowState::ShowNormal() {
  if (window_) window_->showNormal();
}

void QtWindowState::Hide() {
  // Hiding is minimising into the tray; on a desktop without a notification area there would be
  // no way back, so the window stays minimised on the task bar instead.
  if (!trayAvailable_()) return;
  if (window_) window_->hide();
}

void QtWindowState::Minimize() {
  if (window_ && !window_->isMinimized()) window_->showMinimized();
}

void QtWindowState::Restore() {
  if (window_ && window_->isMinimized()) window_->showNormal();
}

bool QtWindowState::IsForeground() const {
  return window_ && window_->isActiveWindow();
}

void QtWindowState::SetForeground() {
  if (!window_) return;
  window_->raise();
  window_->activateWindow();
}

}  // namespace tavrix
