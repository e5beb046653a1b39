#pragma once
// The notification-area icon as QSystemTrayIcon. Its clicks reach the handler the window sets as
// the mouse messages of the tray callback.
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

#include "panel/TrayIconPort.h"

namespace tavrix {

class QtTrayIcon final : public TrayIconPort {
 public:
  using MouseHandler = std::function<void(int mouseMessage)>;

  void AddIcon(int iconId, const TrayIconImage& icon, const std::string& tip) override;
  void ModifyIcon(int iconId, const TrayIconImage& icon) override;
  void DeleteIcon(int iconId) override;

  void SetMouseHandler(MouseHandler handler) { mouse_ = std::move(handler); }
  // The icon while it is added; null before and after.
  QSystemTrayIcon* icon() const { return shown_ ? icon_.get() : nullptr; }
  // The mouse message a click of this kind sends; 0 for none.
  static int MouseMessageOf(QSystemTrayIcon::ActivationReason reason);

 private:
  std::unique_ptr<QSystemTrayIcon> icon_;
  bool shown_ = false;
  MouseHandler mouse_;
};

}  // namespace tavrix
