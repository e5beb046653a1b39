#pragma once
// Everything the Qt host gives the application: the ports of the main window, drawn with Qt.
#include "app/TavrixApp.h"
#include "ui/QtDropProgress.h"
#include "ui/QtFolderBrowser.h"
#include "ui/QtMessageBox.h"
#include "ui/QtModalDialogRunner.h"
#include "ui/QtPopupMenu.h"
#include "ui/QtTimer.h"
#include "ui/QtTrayIcon.h"
#include "ui/QtWindowPlacement.h"
#include "ui/QtWindowState.h"
#include "ui/QtWindowWake.h"

namespace tavrix {

struct QtPorts {
  QtMessageBox messages;
  QtTimer timer;
  QtFolderBrowser folderBrowser;
  QtModalDialogRunner dialogs;
  QtWindowPlacement placement;
  QtWindowState windowState;
  QtTrayIcon tray;
  QtPopupMenu menus;
  QtWindowWake wake;
  QtDropProgress progress;

  AppPorts appPorts() {
    return AppPorts{messages, timer, folderBrowser, dialogs, placement, windowState, tray, menus, progress};
  }
};

}  // namespace tavrix
