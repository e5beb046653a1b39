#include "ui/RunTavrixWindow.h"

#include <QApplication>

#include "app/RunLock.h"
#include "platform/Paths.h"
#include "ui/MainWindowView.h"
#include "ui/WindowHandover.h"
#include "ui/WindowSize.h"

namespace tavrix {

void RunTavrixWindow(CMainDlg& window, QtPorts& ports, const std::vector<std::string>& paths) {
  MainWindowView view(window, ports);
  window.InitDialog();
  if (const std::optional<QSize> stored = LoadWindowSize(window.settingsPath())) view.RestoreSize(*stored);
  if (!paths.empty()) view.QueueDrop(paths);
  // Later starts in the current folder, the run's own (RunTavrix holds its lock), hand their
  // files to this window.
  HandoverServer handover([&view, &ports](std::vector<std::string> handed) {
    ports.windowState.ShowNormal();
    if (!ports.windowState.IsForeground()) ports.windowState.SetForeground();
    view.QueueDrop(std::move(handed));
  });
  handover.Listen(CurrentFolder());
  view.Exec();
  window.OnDestroy();
  const QSize size = view.isMinimized() ? view.normalGeometry().size() : view.size();
  SaveWindowSize(window.settingsPath(), size, view.openingSize());
}

int RunTavrix(const std::vector<std::string>& paths) {
  // A hidden main window (minimised into the tray) or a closed dialog must not end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  QtPorts ports;
  RunLock runLock;
  if (!runLock.Acquire()) {
    // Another window in this folder takes the files; a folder that cannot be locked is no one's.
    if (runLock.failure() == kRunLockedText && HandOverToWindow(CurrentFolder(), paths)) return 0;
    ports.messages.MessageBox(runLock.failure(), "", kMbOk | kMbIconError);
    return kRunLockedStatus;
  }
  TavrixApp app(ports.appPorts(), OptionsFile(kSettingsFile));
  app.windowPort().SetWake([&ports] { ports.wake.Wake(); });
  const bool ran = app.Run([&ports, &paths](CMainDlg& window) { RunTavrixWindow(window, ports, paths); });
  return ran ? 0 : 1;
}

}  // namespace tavrix
