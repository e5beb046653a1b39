#pragma once
// The main window's logic: start-up, the option members and their exchange, the drop of files
// and folders, the job queue, the result log, the system commands and destruction. It talks to
// the outside only through the ports it is given, so the CLI and the Qt view each host it.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DropProgress.h"
#include "app/DropProgressPort.h"
#include "app/DropSources.h"
#include "app/FolderBrowserPort.h"
#include "app/JobQueue.h"
#include "app/OptionsFile.h"
#include "app/PostedWindowPort.h"
#include "app/Settings.h"
#include "app/WindowPlacementPort.h"
#include "engine/ResultBlock.h"
#include "engine/ResultPathClaims.h"
#include "engine/ToolLauncher.h"
#include "framework/CDialog.h"
#include "framework/ModalDialogRunner.h"
#include "framework/PopupMenu.h"
#include "framework/TimerPort.h"
#include "panel/CLogListBox.h"
#include "panel/MainMembers.h"
#include "panel/OptionPanel.h"
#include "panel/PriorityFollowers.h"
#include "panel/TrayIcon.h"
#include "panel/TrayIconPort.h"
#include "panel/WindowStatePort.h"
#include "platform/FileVersion.h"
#include "platform/Registry.h"
#include "platform/WindowLookup.h"

namespace tavrix {

struct ScannedFile;

inline constexpr unsigned kAdvancedCommand = 784;
inline constexpr unsigned kAboutCommand = 16;
inline constexpr const char* kBrowseTitle = "Каталог вывода";
// A drop is taken in slices of this many queued files; between two slices the window takes what
// the workers have posted, so an early job's result is logged while a long drop is still taken.
inline constexpr int kDropSliceFiles = 256;

// Items the window adds to its system menu; a command of 0 is a separator.
struct SystemMenuItem {
  const char* text;
  unsigned command;
};
inline constexpr std::array<SystemMenuItem, 3> kSystemMenuItems{{
    {"", 0},
    {"&Доп. настройка...", kAdvancedCommand},
    {"&О программе...", kAboutCommand},
}};

// What the window uses of the host.
struct MainDlgPorts {
  MessageBoxPort& messages;
  TimerPort& timer;
  FolderBrowserPort& folderBrowser;
  ModalDialogRunner& dialogs;  // the advanced and About dialogs
  WindowPlacementPort& placement;
  WindowStatePort& windowState;  // show, hide, minimise, restore
  TrayIconPort& tray;
  PopupMenuPort& menus;      // the tray's and the log's context menus
  PostedWindowPort& window;  // the worker's results and captions; whether the window is there
  DropProgressPort& progress = NoDropProgress();  // the line below the log
};

// What the window uses of the application.
struct MainDlgServices {
  Settings& settings;
  const OptionsFile& optionsFile;
  ToolLauncher& launcher;
  const Registry& registry;
  const FileVersionReader& versions;
  // iTunes while it converts: the worker's flag, and where its window is found.
  const std::atomic<int>& itunesConverting;
  const WindowLookup& windows;
  // Each queued job claims its result path here (the worker checks the claim before it runs).
  ResultPathClaims& resultClaims;
};

class CMainDlg : public CDialog {
 public:
  CMainDlg(const MainDlgPorts& ports, const MainDlgServices& services, JobQueue::PostToWorker postToWorker);
  ~CMainDlg() override;

  // WM_DROPFILES: the dropped paths in drop order. False when the exchange refused the drop.
  bool OnDropFiles(const std::vector<std::string>& paths);
  // WM_SYSCOMMAND; the low four bits are ignored. False for commands left to the default path.
  bool OnSysCommand(unsigned command);
  // WM_COMMAND 24987: one job's result.
  void OnResult(std::unique_ptr<ResultBlock> block);
  // Handles one message of the worker's stream (a result or a caption change).
  void OnWindowMessage(PostedWindowPort::Message message);
  // Handles every message of the stream waiting now; returns how many.
  int DrainWindowMessages();
  // WM_TIMER.
  void OnTimer(unsigned id);
  // The tray icon's callback with its mouse message.
  void OnTrayMessage(int mouseMessage);
  // The right button went down on the log list.
  void OnLogRButtonDown();
  // WM_CLOSE (the close box, the tray's "Выход"): restores the window, then closes it like Esc,
  // after a successful exchange.
  void OnClose();
  // WM_DESTROY: stops the timer, writes the settings, removes the tray icon. Runs once; the
  // destructor runs it when the host has not.
  void OnDestroy();

  MainMembers& members() { return members_; }
  OptionPanel& panel() { return panel_; }
  const JobQueue& jobQueue() const { return jobQueue_; }
  const TrayIcon& tray() const { return tray_; }
  int pendingJobCount() const { return jobQueue_.pendingJobCount(); }
  bool recurseFolders() const { return recurseFolders_ != 0; }
  // The settings file the window reads and writes.
  const std::string& settingsPath() const { return services_.optionsFile.path(); }
  // Called after each result line with the job's code (the CLI's exit status) and its details
  // (nullptr when there are none).
  using ResultListener = std::function<void(int code, const JobDetails* details)>;
  void SetResultListener(ResultListener listener) { resultListener_ = std::move(listener); }

  // Called with each thing the window passed over that no result line names (a folder it could
  // not read, a setting it could not take), with its path or key; the log's details hold them too.
  using NoticeListener = std::function<void(const std::string& text)>;
  void SetNoticeListener(NoticeListener listener) { noticeListener_ = std::move(listener); }

  // Asked between the slices of a drop: true once the host is ending the run (Ctrl-C), so the
  // drop takes no more of the workers' messages and starts no more jobs.
  using RunEnding = std::function<bool()>;
  void SetRunEnding(RunEnding ending) { runEnding_ = std::move(ending); }

  // ScanFolder and BuildJob of the intake, on the members of the last exchange. `droppedFolder`
  // is the dropped folder a scanned file was found in (empty for a dropped file).
  void ScanFolder(const std::string& folder);
  void BuildJob(const std::string& path, const std::string& droppedFolder = {},
                const ScannedFile* scanned = nullptr);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(DataExchange& dx) override;
  void OnCommand(int id, int code) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void LoadSettingsIntoControls();
  void StoreMembersInSettings();
  void RegisterToolTips();
  void Browse();
  void ShowJobCount();
  void ShowProgress();
  void Notice(const std::string& text);
  void NoteSettingsNotTaken(const std::vector<std::string>& loaded);
  // A job not run since its result is there already (IfExists): its two lines at once.
  void LogSkipped(const std::string& path);
  // Between two slices of a drop: the messages the workers have posted so far.
  void TakePostedDuringDrop();
  // Hands queued jobs to the workers unless the drop being taken holds them back.
  void HandOffAllowed();

  MainDlgPorts ports_;
  MainDlgServices services_;
  MainMembers members_;
  PriorityFollowers priorityFollowers_;
  OptionPanel panel_;
  TrayIcon tray_;
  CLogListBox logList_;
  DropProgress progress_;
  JobQueue jobQueue_;
  int recurseFolders_ = 0;
  bool destroyed_ = false;
  bool initialised_ = false;
  ResultListener resultListener_;
  NoticeListener noticeListener_;
  // A drop is being queued and claimed: its jobs start early only while each so far may.
  bool dropping_ = false;
  bool earlyStartsStopped_ = false;
  int sliceFiles_ = 0;  // queued since the last slice's end
  RunEnding runEnding_;
  DropSources dropSources_;
};

}  // namespace tavrix
