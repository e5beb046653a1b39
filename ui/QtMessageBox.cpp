#include "ui/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "framework/Notification.h"

namespace tavrix {
namespace {

struct BoxIcon {
  unsigned type;
  QMessageBox::Icon icon;
};

constexpr BoxIcon kBoxIcons[] = {
    {kMbIconError, QMessageBox::Critical},
    {kMbIconQuestion, QMessageBox::Question},
    {kMbIconExclamation, QMessageBox::Warning},
    {kMbIconInformation, QMessageBox::Information},
};

constexpr unsigned kIconMask = 0xF0;

QMessageBox::Icon IconOf(unsigned type) {
  for (const BoxIcon& entry : kBoxIcons)
    if (entry.type == (type & kIconMask)) return entry.icon;
  return QMessageBox::NoIcon;
}

}  // namespace

int QtMessageBox::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  QMessageBox box(IconOf(type),
                  QString::fromStdString(caption.empty() ? std::string(kProgramTitle) : caption),
                  QString::fromStdString(text), QMessageBox::Ok, owner);
  box.exec();
  return kIdOk;
}

}  // namespace tavrix
