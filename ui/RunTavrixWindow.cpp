#include "ui/RunTavrixWindow.h"

#include <QApplication>

#include "app/RunLock.h"
#include "ui/MainWindowView.h"

namespace tavrix {

void RunTavrixWindow(CMainDlg& window, QtPorts& ports) {
  MainWindowView view(window, ports);
  window.InitDialog();
  view.Exec();
  window.OnDestroy();
}

int RunTavrix() {
  // A hidden main window (minimised into the tray) or a closed dialog must not end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  QtPorts ports;
  RunLock runLock;
  if (!runLock.Acquire()) {
    ports.messages.MessageBox(kRunLockedText, "", kMbOk | kMbIconError);
    return kRunLockedStatus;
  }
  TavrixApp app(ports.appPorts(), OptionsFile(kSettingsFile));
  app.windowPort().SetWake([&ports] { ports.wake.Wake(); });
  const bool ran = app.Run([&ports](CMainDlg& window) { RunTavrixWindow(window, ports); });
  return ran ? 0 : 1;
}

}  // namespace tavrix
