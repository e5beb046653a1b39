#include "cli/CliRun.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/RunLock.h"
#include "app/TavrixApp.h"
#include "cli/CliArguments.h"
#include "cli/CliReport.h"
#include "cli/CliSetChecks.h"
#include "cli/CliSignals.h"
#include "cli/CliWake.h"
#include "cli/MissingToolHint.h"
#include "cli/NoJobReason.h"
#include "engine/ResultCodes.h"
#include "framework/MainDialogTemplate.h"
#include "platform/Paths.h"
#include "platform/ToolOutput.h"

namespace tavrix {
namespace {

void PrintLine(std::FILE* stream, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

// Prompts go to standard error.
class StderrMessageBox final : public MessageBoxPort {
 public:
  int MessageBox(const std::string& text, const std::string&, unsigned) override {
    PrintLine(stderr, text);
    return kIdOk;
  }
};

// No screen, no ticks: nothing of the window's timer is visible here.
class NoTimer final : public TimerPort {
 public:
  void SetTimer(unsigned, unsigned) override {}
  void KillTimer(unsigned) override {}
};

// No notification area: the icons are drawn and thrown away.
class NoTrayIcon final : public TrayIconPort {
 public:
  void AddIcon(int, const TrayIconImage&, const std::string&) override {}
  void ModifyIcon(int, const TrayIconImage&) override {}
  void DeleteIcon(int) override {}
};

// No window on a screen: nothing to show, hide or restore.
class NoWindowState final : public WindowStatePort {
 public:
  void ShowNormal() override {}
  void Hide() override {}
  void Minimize() override {}
  void Restore() override {}
  bool IsForeground() const override { return true; }
  void SetForeground() override {}
};

// Prints every line added to the log, at the moment it is added; the caption names the file
// now converting.
class LogPrinter final : public DialogObserver {
 public:
  LogPrinter(const DialogModel& dialog, CliReport& report) : dialog_(dialog), report_(report) {}
  void DialogChanged(int id, DialogChange change, int index) override {
    if (id == kIdLogList && change == DialogChange::Items && index >= 0)
      report_.LogLine(dialog_.GetLBText(kIdLogList, index));
    if (change == DialogChange::Caption) report_.CaptionChanged(dialog_.Caption());
  }

 private:
  const DialogModel& dialog_;
  CliReport& report_;
};

enum class Ending { Finished, Refused, Interrupted };

// The window thread's loop: handles the worker's messages until no job is pending or Ctrl-C.
Ending RunWindow(CMainDlg& window, const CliArguments& arguments, PostedWindowPort& port, const CliWake& wake,
                 CliReport& report) {
  LogPrinter printer(window.model(), report);
  window.model().AddObserver(&printer);
  window.InitDialog();
  if (arguments.deleteSource) window.model().SetCheck(kIdDeleteSourceCheck, 1);

  std::vector<std::string> drop;
  for (const std::string& path : arguments.paths) drop.push_back(MakeAbsolute(path));
  Ending ending = Ending::Finished;
  if (!window.OnDropFiles(drop)) {
    ending = Ending::Refused;
  } else {
    report.Queued(window.pendingJobCount());
    // A drop whose files were all skipped (their results are there) did make its lines.
    const CliCounts early = report.counts();
    if (window.pendingJobCount() == 0 && early.converted + early.failed + early.skipped == 0)
      for (const std::string& reason : NoJobReasons(drop, window.recurseFolders()))
        PrintLine(stderr, "tavrix-cli: " + reason);
    for (;;) {
      if (CliWake::Interrupted()) {
        ending = Ending::Interrupted;
        break;
      }
      if (window.pendingJobCount() == 0) break;
      if (auto message = port.TryGet()) {
        window.OnWindowMessage(std::move(*message));
        continue;
      }
      wake.Wait();
    }
    window.OnClose();
  }
  window.model().RemoveObserver(&printer);
  return ending;
}

}  // namespace

int RunCli(const std::vector<std::string>& args) {
  const CliParseResult parsed = ParseCliArguments(args);
  if (!parsed.arguments) {
    PrintLine(stderr, "tavrix-cli: " + parsed.error);
    PrintLine(stderr, CliUsageLine());
    return kCliUsageError;
  }
  const CliArguments& arguments = *parsed.arguments;
  if (arguments.help) {
    std::fputs(CliHelpText().c_str(), stdout);
    return kCliAllOk;
  }
  if (arguments.version) {
    PrintLine(stdout, std::string("tavrix-cli ") + TAVRIX_VERSION);
    return kCliAllOk;
  }

  RunLock runLock;
  if (!runLock.Acquire()) {
    PrintLine(stderr, "tavrix-cli: " + runLock.failure());
    return kCliUsageError;
  }

  OptionsFile optionsFile(kSettingsFile);
  for (const auto& [key, value] : arguments.sets) optionsFile.Override(key, value);
  optionsFile.SetWriteOnSave(arguments.save);
  if (const std::optional<std::string> refusal = RefusedSetValue(optionsFile, arguments.sets)) {
    PrintLine(stderr, "tavrix-cli: " + *refusal);
    return kCliUsageError;
  }
  SetShownToolOutputPassed(arguments.verbose);
  CliReport report(stdout, stderr, StderrIsTerminal());

  StderrMessageBox messages;
  NoTimer timer;
  NoFolderBrowser folderBrowser;
  ScriptedModalRunner dialogs;
  NoWindowPlacement placement;
  NoWindowState windowState;
  NoTrayIcon tray;
  ScriptedPopupMenu menus;
  TavrixApp app(AppPorts{messages, timer, folderBrowser, dialogs, placement, windowState, tray, menus},
                std::move(optionsFile));

  CliWake wake;
  CatchEndingSignals(wake);
  app.windowPort().SetWake([&wake] { wake.Wake(); });

  bool anyFailed = false;
  MissingToolHint missingTools;
  Ending ending = Ending::Finished;
  const bool ran = app.Run([&](CMainDlg& window) {
    window.SetRunEnding([] { return CliWake::Interrupted(); });
    window.SetNoticeListener([&report](const std::string& text) { report.Notice(text); });
    window.SetResultListener(
        [&anyFailed, &missingTools, &report, &window](int code, const JobDetails* details) {
          anyFailed = anyFailed || (code != 0 && code != kSkippedResultExists);
          if (details) report.Details(*details);
          missingTools.Note(code, details);
          report.Finished(code);
          // A result of a drop still being taken: the progress line's total is what is queued so far.
          report.Queued(window.pendingJobCount());
        });
    ending = RunWindow(window, arguments, app.windowPort(), wake, report);
    // A refused drop leaves the window open in the desktop program, and it cannot be closed until
    // the value is valid; so here nothing of the half-done exchange is written either.
    if (ending == Ending::Refused) app.optionsFile().SetWriteOnSave(false);
  });
  if (!ran) {
    PrintLine(stderr, "tavrix-cli: the worker thread could not be started");
    return kCliSomeFailed;
  }
  if (ending != Ending::Refused) report.PrintSummary();
  if (const int error = app.optionsFile().saveError(); error != 0) {
    // A settings file the user made read-only is left as it is.
    PrintLine(stderr,
              error == EACCES
                  ? "tavrix-cli: " + app.optionsFile().path() +
                        " is read-only: the settings were not saved, the file is left as it was"
                  : "tavrix-cli: cannot write " + app.optionsFile().path() + ": " + std::strerror(error));
    if (ending == Ending::Finished) return kCliSomeFailed;
  }
  switch (ending) {
    case Ending::Refused:
      return kCliUsageError;
    case Ending::Interrupted:
      return InterruptedExitStatus();
    case Ending::Finished:
      break;
  }
  return anyFailed ? kCliSomeFailed : kCliAllOk;
}

}  // namespace tavrix
