#include "ui/QtWindowState.h"

namespace tavrix {

void QtWindowState::ShowNormal() {
  if (window_) window_->showNormal();
}

void QtWindowState::Hide() {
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
