/*
 * Turns control clicks into the start, data transfer and end of a dialog run. The constructor
 * routes the model's notifications to the virtual OnCommand, so an overriding class receives them
 * before the default OK and Cancel handling. A runner calls InitDialog, which clears the last
 * result, and the run counts as finished once EndDialog has set the flag that Ended reports.
 */
#include "framework/CDialog.h"

namespace tavrix {

CDialog::CDialog(const DialogTemplate& tmpl, MessageBoxPort& messages) : model_(tmpl), messages_(messages) {
  model_.SetCommandHandler([this](int id, int code) { OnCommand(id, code); });
}

void CDialog::InitDialog() {
  ended_ = false;
  result_ = kIdCancel;
  if (!OnInitDialog()) return;
  for (const Control& c : model_.Controls()) {
    if (c.id == kIdStatic || !c.visible || !c.enabled) continue;
    if (c.kind == ControlKind::Static || c.kind == ControlKind::GroupBox || c.kind == ControlKind::UpDown)
      continue;
    model_.SetFocus(c.id);
    break;
  }
}

bool CDialog::UpdateData(bool saveAndValidate) {
  DataExchange dx(model_, messages_, saveAndValidate);
  DoDataExchange(dx);
  return !dx.failed();
}

void CDialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
}

int CDialog::DoModal(ModalDialogRunner& runner) {
  return runner.RunModal(*this);
}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnCommand(int id, int code) {
  if (code != kBnClicked) return;
  if (id == kIdOk)
    OnOK();
  else if (id == kIdCancel)
    OnCancel();
}

void CDialog::OnOK() {
  // A failed validation leaves the dialog open, with its prompt already shown.
  if (UpdateData(true)) EndDialog(kIdOk);
}

void CDialog::OnCancel() {
  EndDialog(kIdCancel);
}

int ScriptedModalRunner::RunModal(CDialog& dialog) {
  ++runs;
  dialog.InitDialog();
  if (script_) script_(dialog);
  // The user closes what the script left open.
  if (!dialog.Ended()) dialog.model().UserCommand(kIdCancel);
  // An overridden OnCancel may leave the dialog open; the run then counts as cancelled.
  return dialog.Ended() ? dialog.Result() : kIdCancel;
}

}  // namespace tavrix
