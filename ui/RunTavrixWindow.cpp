#include "ui/RunTavrixWindow.h"

#include <QApplication>

#include "app/RunLock.h"
#include "ui/MainWindowView.h"
#include "ui/WindowSize.h"

namespace tavrix {

void RunTavrixWindow(CMainDlg& window, QtPorts& ports) {
  MainWindowView view(window, ports);
  window.InitDialog();
  if (const std::optional<QSize> stored = LoadWindowSize(window.settingsPath())) view.RestoreSize(*stored);
  view.Exec();
  window.OnDestroy();
  const QSize size = view.isMinimized() ? view.normalGeometry().size() : view.size();
  SaveWindowSize(window.settingsPath(), size, view.openingSize());
}

int RunTavrix() {
  // A hidden main window (minimised into the tray) or a closed dialog must not end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  QtPorts ports;
  RunLock runLock;
  if (!runLock.Acquire()) {
    ports.messages.MessageBox(runLock.failure(), "", kMbOk | kMbIconError);
    return kRunLockedStatus;
  }
  TavrixApp app(ports.appPorts(), OptionsFile(kSettingsFile));
  app.windowPort().SetWake([&ports] { ports.wake.Wake(); });
  const bool ran = app.Run([&ports](CMainDlg& window) { RunTavrixWindow(window, ports); });
  return ran ? 0 : 1;
}

}  // namespace tavrix
