#include "ui/QtWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace tavrix {

void QtWindowPlacement::MoveWindow(int x, int y) {
  if (window_) window_->move(x, y);
}

std::optional<WindowPosition> QtWindowPlacement::Position() const {
  if (!window_) return std::nullopt;
  // A minimised or hidden window is where it will be restored to.
  const QPoint corner = window_->isMinimized() ? window_->normalGeometry().topLeft() : window_->pos();
  return WindowPosition{corner.x(), corner.y()};
}

MaximizedSize QtWindowPlacement::ScreenSize() const {
  const QScreen* screen = window_ ? window_->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QSize size = screen->availableGeometry().size();
  return {size.width(), size.height()};
}

}  // namespace tavrix
