#include "ui/QtTrayIcon.h"

#include "panel/TrayIcon.h"
#include "ui/TrayIconPicture.h"

namespace tavrix {
namespace {

struct ReasonMessage {
  QSystemTrayIcon::ActivationReason reason;
  int mouseMessage;
};

// Qt reports clicks, not button presses: a click counts as its button going down.
constexpr ReasonMessage kReasonMessages[] = {
    {QSystemTrayIcon::Trigger, kWmLButtonDown},
    {QSystemTrayIcon::DoubleClick, kWmLButtonDblClk},
    {QSystemTrayIcon::Context, kWmRButtonDown},
    {QSystemTrayIcon::MiddleClick, kWmMButtonDown},
};

}  // namespace

int QtTrayIcon::MouseMessageOf(QSystemTrayIcon::ActivationReason reason) {
  for (const ReasonMessage& entry : kReasonMessages)
    if (entry.reason == reason) return entry.mouseMessage;
  return 0;
}

void QtTrayIcon::AddIcon(int, const TrayIconImage& icon, const std::string& tip) {
  if (!icon_) {
    icon_ = std::make_unique<QSystemTrayIcon>();
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                       const int message = MouseMessageOf(reason);
                       if (message != 0 && mouse_) mouse_(message);
                     });
  }
  icon_->setIcon(ToQIcon(icon));
  icon_->setToolTip(QString::fromStdString(tip));
  icon_->show();
  shown_ = true;
}

void QtTrayIcon::ModifyIcon(int, const TrayIconImage& icon) {
  if (shown_) icon_->setIcon(ToQIcon(icon));
}

void QtTrayIcon::DeleteIcon(int) {
  if (!shown_) return;
  icon_->hide();
  shown_ = false;
}

}  // namespace tavrix
