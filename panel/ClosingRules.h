#pragma once
// How the main window closes: Enter never closes it; Esc and the close box close it only after
// its data exchange has succeeded; the close box restores the window first, so the position
// saved on the way out is that of the restored window.
#include "framework/CDialog.h"
#include "panel/WindowStatePort.h"

namespace tavrix {

// OnOK of the main window: nothing.
void MainWindowOnOK(CDialog& window);
// OnCancel of the main window: the full exchange from the controls; the window ends with
// kIdCancel only when it succeeded, otherwise the prompt has been shown and it stays.
void MainWindowOnCancel(CDialog& window);
// The close message (the close box, and the tray menu's "Выход"): SC_RESTORE to the window,
// then the default path, which is OnCancel.
void MainWindowOnClose(CDialog& window, WindowStatePort& state);

}  // namespace tavrix
