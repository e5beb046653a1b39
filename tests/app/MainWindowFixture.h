#pragma once
// A main window with every port recorded and the worker replaced by a list of posted jobs.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "engine/ResultPathClaims.h"
#include "framework/MainDialogTemplate.h"
#include "platform/Paths.h"
#include "tests/support/TestSupport.h"

namespace tavrix::test {

class ScriptedFolderBrowser final : public FolderBrowserPort {
 public:
  std::optional<std::string> BrowseForFolder(const std::string& title,
                                             const std::string& preselected) override {
    titles.push_back(title);
    preselections.push_back(preselected);
    return choice;
  }
  std::optional<std::string> choice;
  std::vector<std::string> titles;
  std::vector<std::string> preselections;
};

// Runs the advanced and About dialogs with whatever script the test sets.
class SettableModalRunner final : public ModalDialogRunner {
 public:
  int RunModal(CDialog& dialog) override {
    ++runs;
    dialog.InitDialog();
    if (script) script(dialog);
    if (!dialog.Ended()) dialog.model().UserCommand(kIdCancel);
    return dialog.Ended() ? dialog.Result() : kIdCancel;
  }
  std::function<void(CDialog&)> script;
  int runs = 0;
};

class RecordingPlacement final : public WindowPlacementPort {
 public:
  void MoveWindow(int x, int y) override { moves.push_back({x, y}); }
  std::optional<WindowPosition> Position() const override { return position; }
  MaximizedSize ScreenSize() const override { return {1928, 1088}; }
  std::vector<WindowPosition> moves;
  std::optional<WindowPosition> position;
};

// Every state the progress line was given.
class RecordingDropProgress final : public DropProgressPort {
 public:
  void ShowDropProgress(const DropProgressState& state) override { states.push_back(state); }
  std::vector<DropProgressState> states;
};

class MainWindowFixture : public ::testing::Test {
 protected:
  // Writes the settings file (lines of the section "Options") and starts the window.
  void Start(const std::string& optionLines = "") { Start(optionLines, claims); }
  // The same with result-path claims of the caller's (a run of its own).
  void Start(const std::string& optionLines, ResultPathClaims& runClaims) {
    if (!optionLines.empty()) WriteFile(dir / "tavrix.ini", "[Options]\n" + optionLines);
    window.reset();  // an earlier window may hold claims that are gone
    window = std::make_unique<CMainDlg>(
        MainDlgPorts{messages, timer, browser, dialogs, placement, windowState, tray, menus, port, progress},
        MainDlgServices{settings, optionsFile, launcher, registry, versions, itunesConverting, windows,
                        runClaims},
        [this](std::unique_ptr<JobRecord> job) {
          if (onPost) onPost(*job);
          posted.push_back(std::move(job));
        });
    window->InitDialog();
  }

  DialogModel& dialog() { return window->model(); }
  std::vector<std::string> Log() { return dialog().Get(kIdLogList).items; }

  // The worker reports the oldest job it holds that has no result yet.
  void Finish(int code) {
    ASSERT_LT(finished, posted.size());
    auto block = std::make_unique<ResultBlock>();
    block->code = code;
    block->name = FileNamePart(posted[finished++]->sourcePath);
    window->OnResult(std::move(block));
  }

  // A small file in the test folder.
  std::string File(const std::string& name) {
    WriteFile(dir / name, "x");
    return dir / name;
  }

  TempDir dir;
  CurrentDirGuard cwd{dir.path()};
  RecordingMessageBox messages;
  FakeTimer timer;
  ScriptedFolderBrowser browser;
  SettableModalRunner dialogs;
  RecordingPlacement placement;
  RecordingWindowState windowState;
  RecordingTrayIcon tray;
  ScriptedPopupMenu menus;
  PostedWindowPort port;
  RecordingDropProgress progress;
  Settings settings;
  OptionsFile optionsFile{dir / "tavrix.ini"};
  ToolLauncher launcher{settings.tools()};
  FakeRegistry registry;
  FakeFileVersionReader versions;
  std::atomic<int> itunesConverting{0};
  FakeWindowLookup windows;
  ResultPathClaims claims;
  std::vector<std::unique_ptr<JobRecord>> posted;
  std::function<void(const JobRecord&)> onPost;  // called as each job is handed to the worker
  std::size_t finished = 0;
  std::unique_ptr<CMainDlg> window;
};

}  // namespace tavrix::test
