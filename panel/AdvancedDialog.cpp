#include "panel/AdvancedDialog.h"

#include "panel/AdvancedDialogTemplate.h"

namespace tavrix {

CAdvancedDlg::CAdvancedDlg(MessageBoxPort& messages) : CDialog(AdvancedDialogTemplate(), messages) {}

void CAdvancedDlg::DoDataExchange(DataExchange& dx) {
  dx.Check(kIdHiddenCheck, values.Hidden);
  dx.Text(kIdAzidGainEdit, values.AzidGain);
  dx.MaxChars(values.AzidGain, kAzidGainMaxChars);
  dx.Text(kIdFaacQualityEdit, values.qFAAC);
  dx.MinMaxInt(values.qFAAC, kFaacQualityMin, kFaacQualityMax);
  dx.CBIndex(kIdMp4ExtCombo, values.MP4Ext);
  dx.CBIndex(kIdMp4DecoderCombo, values.MP4DEC);
  dx.Check(kIdShowHintCheck, values.ShowHint);
  dx.Check(kIdMinTrayCheck, values.MINTRAY);
  dx.Text(kIdWorkersEdit, values.Workers);
  dx.MinMaxInt(values.Workers, kWorkersMin, kMaxWorkers);
  dx.Check(kIdKeepTreeCheck, values.KeepTree);
  dx.CBIndex(kIdIfExistsCombo, values.IfExists);
}

bool OpenAdvancedDialog(AdvancedSettingsPort& settings, DialogModel& mainWindow, ModalDialogRunner& runner,
                        MessageBoxPort& messages) {
  CAdvancedDlg dialog(messages);
  dialog.values = settings.ReadAdvancedOptions();
  if (dialog.DoModal(runner) != kIdOk) return false;
  settings.WriteAdvancedOptions(dialog.values);
  if (mainWindow.HasToolTip()) mainWindow.ActivateToolTip(dialog.values.ShowHint != 0);
  settings.SwitchOutputPanel();
  return true;
}

}  // namespace tavrix
