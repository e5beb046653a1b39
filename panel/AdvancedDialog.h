#pragma once
// CAdvancedDlg: the advanced options dialog, one member per control, and how the main window
// opens it (system command 784).
#include "framework/CDialog.h"
#include "framework/DialogModel.h"
#include "framework/ModalDialogRunner.h"
#include "panel/AdvancedOptions.h"

namespace tavrix {

class CAdvancedDlg : public CDialog {
 public:
  explicit CAdvancedDlg(MessageBoxPort& messages);

  AdvancedOptions values;  // the members, exchanged with the controls

 protected:
  void DoDataExchange(DataExchange& dx) override;
};

// Copies the settings into a new dialog and runs it. Only when it ends with OK: stores the
// values, switches the main window's tooltips on or off by ShowHint (when it has a tooltip
// control) and rebuilds the option panel. True when it ended with OK.
bool OpenAdvancedDialog(AdvancedSettingsPort& settings, DialogModel& mainWindow, ModalDialogRunner& runner,
                        MessageBoxPort& messages);

}  // namespace tavrix
