#pragma once
// The application as one object: the settings, the tool launcher, the product's conversion steps,
// the worker's window port, the application object and the main window, wired together. The CLI
// and the Qt view each give it their ports and run the main window their own way.
#include <functional>

#include "app/CMainDlg.h"
#include "app/FolderBrowserPort.h"
#include "app/OptionsFile.h"
#include "app/PostedWindowPort.h"
#include "app/Settings.h"
#include "app/WindowPlacementPort.h"
#include "engine/ConversionSteps.h"
#include "engine/LauncherToolPort.h"
#include "engine/ResultPathClaims.h"
#include "engine/ToolLauncher.h"
#include "engine/WorkerState.h"
#include "framework/MessageBoxPort.h"
#include "framework/ModalDialogRunner.h"
#include "framework/TimerPort.h"
#include "platform/Automation.h"
#include "platform/FileVersion.h"
#include "platform/Registry.h"
#include "platform/Sleeper.h"
#include "platform/WindowLookup.h"
#include "tools/ProductSteps.h"

namespace tavrix {

// What the host provides for the main window.
struct AppPorts {
  MessageBoxPort& messages;
  TimerPort& timer;
  FolderBrowserPort& folderBrowser;
  ModalDialogRunner& dialogs;
  WindowPlacementPort& placement;
  WindowStatePort& windowState;
  TrayIconPort& tray;
  PopupMenuPort& menus;
  DropProgressPort& progress = NoDropProgress();
};

class TavrixApp {
 public:
  TavrixApp(const AppPorts& ports, OptionsFile optionsFile);
  TavrixApp(const TavrixApp&) = delete;
  TavrixApp& operator=(const TavrixApp&) = delete;

  // Start-up, the main window and shutdown: starts the worker, constructs the main window and
  // hands it to `runModal`, which initialises it and returns once the user is done with it; then
  // the window is destroyed and the application shuts down (the running tool is ended, queued
  // jobs are dropped). False when the worker could not be started; no window is made then.
  bool Run(const std::function<void(CMainDlg& window)>& runModal);

  // Set before Run: called from the worker thread after each post to the window thread.
  PostedWindowPort& windowPort() { return windowPort_; }
  Settings& settings() { return settings_; }
  ToolLauncher& launcher() { return launcher_; }
  ShutdownState& shutdown() { return shutdown_; }
  // Where the settings come from and go to; the main window reads it when it is destroyed.
  OptionsFile& optionsFile() { return optionsFile_; }

 private:
  AppPorts ports_;
  OptionsFile optionsFile_;
  Settings settings_;
  ToolLauncher launcher_{settings_.tools()};
  ShutdownState shutdown_;
  ResultPathClaims resultClaims_;
  PostedWindowPort windowPort_;
  SystemRegistry systemRegistry_;
  SystemFileVersionReader systemVersions_;
  LauncherToolPort standInTools_{launcher_};
  SystemAutomationServer automation_{standInTools_};
  SystemWindowLookup windows_;
  SystemSleeper sleeper_;
  ProductSteps productSteps_;
};

}  // namespace tavrix
