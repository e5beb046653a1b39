#pragma once
// The main window's place on the screen.
#include <QPointer>
#include <QWidget>

#include "app/WindowPlacementPort.h"

namespace tavrix {

class QtWindowPlacement final : public WindowPlacementPort {
 public:
  // The window placed; none (null) leaves the stored position alone.
  void Attach(QWidget* window) { window_ = window; }

  void MoveWindow(int x, int y) override;
  std::optional<WindowPosition> Position() const override;
  MaximizedSize ScreenSize() const override;

 private:
  QPointer<QWidget> window_;
};

}  // namespace tavrix
