#include "app/CMainDlg.h"

#include "aac/ItunesAutomation.h"
#include "app/BuildJob.h"
#include "app/ClaimResultPath.h"
#include "app/ExistingResult.h"
#include "app/JobPaths.h"
#include "app/MainAdvancedOptions.h"
#include "app/ResultLog.h"
#include "app/ScanFolder.h"
#include "app/SettingsTable.h"
#include "engine/ResultCodes.h"
#include "engine/WorkerCount.h"
#include "framework/MainDialogTemplate.h"
#include "panel/AboutDialog.h"
#include "panel/AdvancedDialog.h"
#include "panel/ClosingRules.h"
#include "panel/MainDataExchange.h"
#include "panel/TrayMinimize.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace tavrix {
namespace {

struct ToolTip {
  int id;
  const char* text;
};

// Registered at start-up; the option panel sets the empty ones per format.
constexpr ToolTip kToolTips[] = {
    {kIdFormatCombo, "Выходной формат"},
    {kIdModeCombo, "Тип"},
    {kIdChannelsCombo, "Кол-во каналов"},
    {kIdOutputFolderEdit, "Каталог вывода"},
    {kIdReplayGainCombo, "Приведение общей громкости к стандарту"},
    {kIdGainEdit, "Повысить/убавить громкость"},
    {kIdPriorityCombo, "Загрузка процессора"},
    {kIdLogList, "Процесс обработки начнется в момент сброса файла в это окно"},
    {kIdPrimaryCombo, ""},
    {kIdSecondaryCombo, ""},
    {kIdEncoderCombo, ""},
    {kIdPassCombo, ""},
    {kIdValueEdit, ""},
    {kIdExtraCombo, ""},
};

// The browser starts at the folder of the output box without trailing blanks and separators and
// without leading blanks.
std::string TrimmedFolder(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == kPathSeparator)) text.pop_back();
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

CMainDlg::CMainDlg(const MainDlgPorts& ports, const MainDlgServices& services,
                   JobQueue::PostToWorker postToWorker)
    : CDialog(MainDialogTemplate(), ports.messages),
      ports_(ports),
      services_(services),
      priorityFollowers_(services.settings.tools(), services.launcher, services.itunesConverting,
                         [&windows = services.windows](int index) { SetItunesPriority(windows, index); }),
      panel_(model(), services.settings, members_, priorityFollowers_, [this] { return UpdateData(true); }),
      tray_(ports.tray),
      logList_(model()),
      jobQueue_(
          [this, post = std::move(postToWorker)](std::unique_ptr<JobRecord> job) {
            progress_.HandedOut(job->sourcePath);
            post(std::move(job));
          },
          [this] { return WorkerCount(services_.settings.Workers); }) {}

CMainDlg::~CMainDlg() {
  if (initialised_) OnDestroy();
}

bool CMainDlg::OnInitDialog() {
  Settings& settings = services_.settings;
  DialogModel& dialog = model();

  dialog.CreateToolTip();
  tray_.SetTrayIcon(kTrayIdle);
  settings.LookUpRegistry(services_.registry, services_.versions);
  CDialog::OnInitDialog();
  initialised_ = true;
  dialog.SetRange32(kIdGainSpin, -12, 12);

  services_.optionsFile.Load(settings);
  std::vector<std::string> loaded;
  for (const SettingKey& key : SettingsReadOrder()) loaded.push_back(SettingValueText(settings, key));
  LoadSettingsIntoControls();
  panel_.ApplySourceFolderCheck();
  ports_.window.SetWindowExists(true);

  ports_.placement.MoveWindow(settings.PosX, settings.PosY);
  dialog.SetWindowText(kIdOutputFolderEdit, settings.Path);
  RegisterToolTips();
  dialog.ActivateToolTip(settings.ShowHint != 0);

  panel_.SwitchOutputPanel();
  panel_.ApplyReplayGainChoice();
  NoteSettingsNotTaken(loaded);
  StartTrayTimer(ports_.timer);
  return false;
}

void CMainDlg::NoteSettingsNotTaken(const std::vector<std::string>& loaded) {
  // A value the controls could not show was replaced as they were filled; the program's own
  // defaults (the MP2 mode's 1, say) are not the user's to hear about.
  const std::span<const SettingKey> keys = SettingsReadOrder();
  for (std::size_t i = 0; i < keys.size() && i < loaded.size(); ++i) {
    const std::string now = SettingValueText(services_.settings, keys[i]);
    if (now == loaded[i] || loaded[i] == SettingDefaultText(keys[i])) continue;
    Notice("setting " + std::string(keys[i].key) + "=" + loaded[i] + " not taken, " + now +
           " used instead (" + services_.optionsFile.path() + ")");
  }
}

void CMainDlg::Notice(const std::string& text) {
  logList_.AddNote(text);
  if (noticeListener_) noticeListener_(text);
}

void CMainDlg::LoadSettingsIntoControls() {
  const Settings& settings = services_.settings;
  DialogModel& dialog = model();
  members_.priorityIndex = settings.Priority;
  dialog.SetCurSel(kIdFormatCombo, settings.Type);
  dialog.SetCurSel(kIdModeCombo, settings.BR);
  dialog.SetCurSel(kIdChannelsCombo, settings.Channels);
  dialog.SetCurSel(kIdPriorityCombo, settings.Priority);
  dialog.SetCurSel(kIdReplayGainCombo, settings.Norm);
  dialog.SetWindowText(kIdGainEdit, std::to_string(settings.Gain));
  if (settings.Rcs != 0) dialog.SetCheck(kIdRecurseCheck, 1);
  if (settings.UseSrcPath != 0) dialog.SetCheck(kIdUseSourceFolderCheck, 1);
  recurseFolders_ = settings.Rcs;
}

void CMainDlg::RegisterToolTips() {
  for (const ToolTip& tip : kToolTips) model().AddTool(tip.id, tip.text);
}

void CMainDlg::DoDataExchange(DataExchange& dx) {
  ExchangeMainMembers(dx, model(), members_);
}

void CMainDlg::OnCommand(int id, int code) {
  if (id == kIdBrowseButton && code == kBnClicked) {
    Browse();
    return;
  }
  if (id == kIdRecurseCheck && code == kBnClicked) {
    recurseFolders_ = model().GetCheck(kIdRecurseCheck);
    return;
  }
  if (panel_.OnCommand(id, code)) return;
  CDialog::OnCommand(id, code);
}

void CMainDlg::OnOK() {
  MainWindowOnOK(*this);
}

void CMainDlg::OnCancel() {
  MainWindowOnCancel(*this);
}

void CMainDlg::OnClose() {
  MainWindowOnClose(*this, ports_.windowState);
}

bool CMainDlg::OnDropFiles(const std::vector<std::string>& paths) {
  if (!UpdateData(true)) return false;
  dropping_ = true;
  earlyStartsStopped_ = false;
  sliceFiles_ = 0;
  dropSources_.Clear();
  progress_.BeginDrop();
  services_.resultClaims.BeginDrop();
  for (const std::string& path : paths) {
    if (IsFolder(path))
      ScanFolder(path);
    else
      BuildJob(path);
  }
  services_.resultClaims.EndDrop();
  progress_.EndDrop();
  dropping_ = false;
  dropSources_.Clear();
  jobQueue_.HandOff();
  ShowProgress();
  return true;
}

void CMainDlg::ScanFolder(const std::string& folder) {
  // A library's tree rebuilt inside itself: the results already there (in the output folder, or
  // in the tree's own folder when the library is the output folder) are no sources, or every run
  // would nest them one level deeper.
  std::vector<std::string> results;
  if (services_.settings.KeepTree != 0 && members_.useSourceFolder == 0)
    results = {members_.outputFolder, PathAppend(members_.outputFolder, DroppedFolderName(folder))};
  tavrix::ScanFolder(
      folder, recurseFolders_ != 0,
      [this, &folder](const std::string& path, const ScannedFile* scanned) {
        BuildJob(path, folder, scanned);
      },
      results, [this](const std::string& note) { Notice(note); });
}

void CMainDlg::BuildJob(const std::string& path, const std::string& droppedFolder,
                        const ScannedFile* scanned) {
  if (dropping_ && !dropSources_.FirstTime(path, scanned != nullptr && !scanned->maybeLink)) return;
  std::unique_ptr<JobRecord> job = BuildJobRecord(path, members_, model(), services_.settings, droppedFolder);
  if (!job) return;
  if (services_.settings.IfExists != 0 && ResultAlreadyThere(*job, services_.settings.tools())) {
    LogSkipped(path);
    return;
  }
  ResultPathClaims::KnownSource known;
  if (scanned) known.inode = scanned->file;
  const ResultPathClaims::Claimed claimed =
      ClaimResultPath(services_.resultClaims, *job, services_.settings.tools(), scanned ? &known : nullptr);
  if (claimed.madeDuringDrop) return;  // this run's own result, met again by the scan
  const bool mayStart = claimed.mayStartEarly;
  AddQueuedLine(model(), FileNamePart(path), path);
  // The scan has the size already; only a file dropped by itself is looked up.
  progress_.Queued(scanned ? scanned->size : FileSize(path).value_or(0));
  jobQueue_.Append(std::move(job));
  ShowJobCount();
  // In a drop, jobs start in order while each may: the first that may not holds the rest back.
  if (dropping_ && !mayStart) earlyStartsStopped_ = true;
  if (dropping_) {
    HandOffAllowed();
    if (++sliceFiles_ >= kDropSliceFiles) TakePostedDuringDrop();
    return;
  }
  jobQueue_.HandOff();
  ShowProgress();
}

void CMainDlg::HandOffAllowed() {
  if (!dropping_ || !earlyStartsStopped_) jobQueue_.HandOff();
}

void CMainDlg::TakePostedDuringDrop() {
  sliceFiles_ = 0;
  // Only what is waiting now: a fast worker must not keep the drop from going on.
  for (std::size_t waiting = ports_.window.Waiting(); waiting > 0; --waiting) {
    if (runEnding_ && runEnding_()) return;
    auto message = ports_.window.TryGet();
    if (!message) return;
    OnWindowMessage(std::move(*message));
  }
}

void CMainDlg::LogSkipped(const std::string& path) {
  ResultBlock block;
  block.code = kSkippedResultExists;
  block.name = FileNamePart(path).substr(0, kResultNameSize - 1);
  AddQueuedLine(model(), FileNamePart(path), path);
  AddResultLine(model(), ResultLine(block));
  if (resultListener_) resultListener_(block.code, nullptr);
}

void CMainDlg::OnResult(std::unique_ptr<ResultBlock> block) {
  if (!block) return;
  const int code = block->code;
  const std::unique_ptr<JobDetails> details = std::move(block->details);
  AddResultLine(model(), ResultLine(*block));
  progress_.Finished(block->name, code);
  block.reset();
  if (details) logList_.KeepDetailsOfLastLine(details->Text());
  jobQueue_.ResultLogged();
  ShowJobCount();
  HandOffAllowed();
  // During a drop the line is shown once the drop is taken whole.
  if (!dropping_) ShowProgress();
  if (resultListener_) resultListener_(code, details.get());
}

void CMainDlg::OnWindowMessage(PostedWindowPort::Message message) {
  if (message.message != kWmCommand || !message.payload) return;
  if (message.command == kResultCommand)
    OnResult(std::move(message.payload->block));
  else if (message.command == kCaptionCommand)
    model().SetCaption(message.payload->caption);
}

int CMainDlg::DrainWindowMessages() {
  int handled = 0;
  while (auto message = ports_.window.TryGet()) {
    OnWindowMessage(std::move(*message));
    ++handled;
  }
  return handled;
}

void CMainDlg::ShowJobCount() {
  tray_.ShowJobCount(jobQueue_.pendingJobCount());
}

void CMainDlg::ShowProgress() {
  ports_.progress.ShowDropProgress(progress_.State());
}

bool CMainDlg::OnSysCommand(unsigned command) {
  switch (command & ~0xFu) {
    case kAboutCommand:
      OpenAboutDialog(ports_.dialogs, ports_.messages);
      return true;
    case kAdvancedCommand: {
      MainAdvancedOptions options(services_.settings, panel_);
      OpenAdvancedDialog(options, model(), ports_.dialogs, ports_.messages);
      return true;
    }
    default:
      return OnMinimizeCommand(command, ports_.windowState, services_.settings.MINTRAY);
  }
}

void CMainDlg::OnTrayMessage(int mouseMessage) {
  if (tray_.OnTrayMessage(mouseMessage, ports_.windowState, ports_.menus) == kIdAppExit) OnClose();
}

void CMainDlg::OnLogRButtonDown() {
  if (logList_.OnRButtonDown(ports_.menus) != kLogDetailsCommand) return;
  if (const std::string* details = logList_.SelectedDetails())
    ports_.messages.MessageBox(*details, kLogDetailsCaption, kMbOk);
}

void CMainDlg::Browse() {
  const std::string folder = TrimmedFolder(model().GetWindowText(kIdOutputFolderEdit));
  if (auto picked = ports_.folderBrowser.BrowseForFolder(kBrowseTitle, folder))
    model().SetWindowText(kIdOutputFolderEdit, *picked);
}

void CMainDlg::OnTimer(unsigned id) {
  tray_.OnTimer(id, jobQueue_.pendingJobCount());
  // The time left counts down while a long file converts.
  if (jobQueue_.pendingJobCount() > 0) ShowProgress();
}

void CMainDlg::StoreMembersInSettings() {
  Settings& settings = services_.settings;
  settings.Type = members_.formatIndex;
  settings.BR = members_.modeIndex;
  settings.Channels = members_.channelsIndex;
  settings.UseSrcPath = members_.useSourceFolder;
  settings.Norm = members_.replayGainIndex;
  settings.Gain = members_.gainDb;
  settings.Rcs = members_.recurse;
  settings.Path = members_.outputFolder;
}

void CMainDlg::OnDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  StopTrayTimer(ports_.timer);
  StoreMembersInSettings();
  services_.optionsFile.Save(services_.settings, ports_.placement.Position(), ports_.placement.ScreenSize());
  tray_.Remove();
  ports_.window.SetWindowExists(false);
  jobQueue_.Drop();
  progress_.Dropped();
}

}  // namespace tavrix
