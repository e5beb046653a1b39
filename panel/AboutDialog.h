#pragma once
// CAboutDlg: the program's name and version (system command 16). It exchanges nothing.
#include "framework/CDialog.h"
#include "framework/DialogTemplate.h"
#include "framework/ModalDialogRunner.h"

namespace tavrix {

inline constexpr int kAboutDialogTemplateId = 100;
inline constexpr const char* kProgramNameAndVersion = "TAVRIX v2.4";

const DialogTemplate& AboutDialogTemplate();

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(MessageBoxPort& messages);
};

// Constructs the dialog, runs it and lets it go.
void OpenAboutDialog(ModalDialogRunner& runner, MessageBoxPort& messages);

}  // namespace tavrix
