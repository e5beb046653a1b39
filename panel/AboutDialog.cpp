#include "panel/AboutDialog.h"

#include "framework/Notification.h"

namespace tavrix {
namespace {

constexpr ControlTemplate kControls[] = {
    {kIdStatic, ControlKind::Static, {40, 10, 110, 8}, kProgramNameAndVersion, {}, false, kStyleNone},
    {kIdOk, ControlKind::Button, {113, 41, 50, 14}, "OK", {}, false, kStyleDefaultButton | kStyleTabStop},
};

constexpr DialogTemplate kAboutDialog{
    kAboutDialogTemplateId,
    "О программе",
    "MS Sans Serif",
    8,
    {0, 0, 170, 62},
    kDialogPopup | kDialogVisible | kDialogCaption | kDialogSystemMenu | kDialogModalFrame,
    kControls,
};

}  // namespace

const DialogTemplate& AboutDialogTemplate() {
  return kAboutDialog;
}

CAboutDlg::CAboutDlg(MessageBoxPort& messages) : CDialog(AboutDialogTemplate(), messages) {}

void OpenAboutDialog(ModalDialogRunner& runner, MessageBoxPort& messages) {
  CAboutDlg dialog(messages);
  dialog.DoModal(runner);
}

}  // namespace tavrix
