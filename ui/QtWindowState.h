#pragma once
// Show, hide, minimise and restore the main window on the screen.
#include <QPointer>
#include <QWidget>

#include "panel/WindowStatePort.h"

namespace tavrix {

class QtWindowState final : public WindowStatePort {
 public:
  // The window the calls act on; none (null) makes them do nothing.
  void Attach(QWidget* window) { window_ = window; }

  void ShowNormal() override;
  void Hide() override;
  void Minimize() override;
  void Restore() override;
  bool IsForeground() const override;
  void SetForeground() override;

 private:
  QPointer<QWidget> window_;
};

}  // namespace tavrix
