#include "ui/QtPopupMenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace tavrix {

int QtPopupMenu::TrackPopupMenu(const PopupMenuTemplate& menu, int) {
  QMenu popup;
  for (const MenuItemTemplate& item : menu.items) {
    if (item.command == 0) {
      popup.addSeparator();
      continue;
    }
    QAction* action = popup.addAction(QString::fromUtf8(item.text));
    action->setData(item.command);
  }
  const QAction* chosen = popup.exec(QCursor::pos());
  return chosen != nullptr ? chosen->data().toInt() : 0;
}

}  // namespace tavrix
