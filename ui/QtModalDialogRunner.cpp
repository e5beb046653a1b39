#include "ui/QtModalDialogRunner.h"

#include <QApplication>

#include "framework/CDialog.h"
#include "ui/AboutBoxIcon.h"
#include "ui/DialogView.h"

namespace tavrix {

int QtModalDialogRunner::RunModal(CDialog& dialog) {
  QWidget* owner = QApplication::activeWindow();
  DialogView view(dialog, owner);
  AddAboutBoxIcon(view);
  view.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  view.setWindowModality(Qt::ApplicationModal);
  if (owner != nullptr) view.move(owner->geometry().center() - view.rect().center());
  dialog.InitDialog();
  return view.Exec();
}

}  // namespace tavrix
