#pragma once
// The Qt host of the application: the main window on the screen for as long as the user keeps it.
#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "ui/QtPorts.h"

namespace tavrix {

// Puts `window` on the screen, initialises it and handles events until it has ended; then destroys
// it while its widgets still stand, so the position saved is the window's own. `paths` (absolute)
// are queued as one drop once the window is up; so are the paths a later start in the current
// folder hands over (see WindowHandover.h).
void RunTavrixWindow(CMainDlg& window, QtPorts& ports, const std::vector<std::string>& paths = {});

// The exit status when another run holds the current folder (after a message box saying so).
inline constexpr int kRunLockedStatus = 2;
// The exit status of a command line the window does not take.
inline constexpr int kUsageErrorStatus = 2;

// The program in the current folder: the application with the Qt ports, run until the main window
// closes, with `paths` queued as one drop. When a window already runs in the current folder the
// paths go to it instead, and the status is 0. Needs a QApplication. Returns the exit status.
int RunTavrix(const std::vector<std::string>& paths = {});

}  // namespace tavrix
