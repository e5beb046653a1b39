#include "panel/ClosingRules.h"

namespace tavrix {

void MainWindowOnOK(CDialog&) {}

void MainWindowOnCancel(CDialog& window) {
  if (window.UpdateData(true)) window.EndDialog(kIdCancel);
}

void MainWindowOnClose(CDialog& window, WindowStatePort& state) {
  state.Restore();
  MainWindowOnCancel(window);
}

}  // namespace tavrix
