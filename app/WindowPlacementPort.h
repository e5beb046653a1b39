#pragma once
// The main window's place on the screen, as far as the window logic moves or reads it.
#include <optional>

#include "app/Settings.h"

namespace tavrix {

class WindowPlacementPort {
 public:
  virtual ~WindowPlacementPort() = default;
  // Moves the window's top-left corner without resizing it.
  virtual void MoveWindow(int x, int y) = 0;
  // The top-left corner of the window (of the restored window while it is minimised); nothing
  // when there is no window on a screen.
  virtual std::optional<WindowPosition> Position() const = 0;
  // The size of a maximised window on this screen.
  virtual MaximizedSize ScreenSize() const = 0;
};

// No screen: nothing moves, and the stored position is left as it is.
class NoWindowPlacement final : public WindowPlacementPort {
 public:
  void MoveWindow(int, int) override {}
  std::optional<WindowPosition> Position() const override { return std::nullopt; }
  MaximizedSize ScreenSize() const override { return {}; }
};

}  // namespace tavrix
