// The main window's start-up, drop handling, queue, result lines, commands and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "panel/AdvancedDialogTemplate.h"
#include "panel/CLogListBox.h"
#include "panel/TrayMinimize.h"
#include "tests/app/MainWindowFixture.h"

namespace tavrix {
namespace {

// Runs the main window over recording fakes. Start builds it from the given settings text,
// OnDropFiles reads the controls and queues the jobs, and posted collects what is handed to the
// worker. Finish plays the worker by delivering a result code for the job in hand, which logs a
// line and releases the next job. Tests then read the log, the controls and the calls kept by the
// timer, tray, placement, menu and message fakes. Settings reach their file when the window is
// destroyed.
class MainWindowTest : public test::MainWindowFixture {};

TEST_F(MainWindowTest, FirstStartShowsTheDefaults) {
  Start();
  DialogModel& d = dialog();
  EXPECT_EQ(d.GetWindowText(kIdFormatCombo), "AAC");
  EXPECT_EQ(d.GetWindowText(kIdModeCombo), "VBR");
  EXPECT_EQ(d.GetWindowText(kIdChannelsCombo), "Auto");
  EXPECT_EQ(d.GetWindowText(kIdPriorityCombo), "Средняя");
  EXPECT_EQ(d.GetWindowText(kIdReplayGainCombo), "Не использовать Replay Gain");
  EXPECT_EQ(d.GetWindowText(kIdGainEdit), "0");
  // The gain box is usable just when a Replay Gain mode is chosen, and the default entry is the
  // one that uses none.
  EXPECT_FALSE(d.IsWindowEnabled(kIdGainEdit));
  EXPECT_EQ(d.GetCheck(kIdUseSourceFolderCheck), 1);
  // While results go next to their sources the output folder has no use, so its box is disabled
  // though it shows "./".
  EXPECT_FALSE(d.IsWindowEnabled(kIdOutputFolderEdit));
  EXPECT_EQ(d.GetWindowText(kIdOutputFolderEdit), "./");
  EXPECT_EQ(d.GetCheck(kIdRecurseCheck), 0);
  EXPECT_EQ(d.GetCheck(kIdDeleteSourceCheck), 0);
  int low = 0, high = 0;
  d.GetRange32(kIdGainSpin, low, high);
  EXPECT_EQ(low, -12);
  EXPECT_EQ(high, 12);
  EXPECT_EQ(d.Caption(), kDropPrompt);

  // The AAC panel with its default encoder, iTunes.
  EXPECT_TRUE(d.IsWindowVisible(kIdEncoderCombo));
  EXPECT_EQ(d.GetWindowText(kIdEncoderCombo), "iTunes [LC]");

  EXPECT_TRUE(d.HasToolTip());
  EXPECT_TRUE(d.ToolTipActive());
  EXPECT_EQ(d.Get(kIdFormatCombo).toolText, "Выходной формат");
  EXPECT_EQ(d.Get(kIdLogList).toolText, "Процесс обработки начнется в момент сброса файла в это окно");
  EXPECT_EQ(d.Get(kIdPriorityCombo).toolText, "Загрузка процессора");
  EXPECT_EQ(d.Get(kIdEncoderCombo).toolText, "Профиль");
  EXPECT_TRUE(d.Get(kIdValueEdit).hasTool);

  // One timer runs, number 111 with interval 350. It is the one that drives the tray blinking.
  EXPECT_EQ(timer.running, (std::map<unsigned, unsigned>{{111, 350}}));
  // front() needs at least one entry. The first call must add the icon, since later ones modify
  // it.
  ASSERT_FALSE(tray.sent.empty());
  EXPECT_EQ(tray.sent.front().call, RecordingTrayIcon::Call::Add);
  EXPECT_EQ(tray.sent.front().iconId, 140);
  EXPECT_TRUE(port.IsWindow());
  ASSERT_EQ(placement.moves.size(), 1u);
  EXPECT_EQ(placement.moves[0].left, 2);
  EXPECT_EQ(placement.moves[0].top, 2);
  EXPECT_EQ(window->members().priorityIndex, 1);
}

TEST_F(MainWindowTest, StoredValuesGoIntoTheControls) {
  Start(
      "Type=5\nBR=1\nChannels=1\nPriority=2\nNorm=3\nGain=-5\nRcs=1\nUseSrcPath=0\nPath=/out\n"
      "ShowHint=0\nPosX=-100\nPosY=40\n");
  DialogModel& d = dialog();
  EXPECT_EQ(d.GetWindowText(kIdFormatCombo), "MP3");
  EXPECT_EQ(d.GetWindowText(kIdPriorityCombo), "Высокая");
  EXPECT_EQ(d.GetCurSel(kIdReplayGainCombo), 3);
  EXPECT_TRUE(d.IsWindowEnabled(kIdGainEdit));
  EXPECT_EQ(d.GetWindowText(kIdGainEdit), "-5");
  EXPECT_EQ(d.GetCheck(kIdRecurseCheck), 1);
  EXPECT_TRUE(window->recurseFolders());
  EXPECT_EQ(d.GetCheck(kIdUseSourceFolderCheck), 0);
  EXPECT_TRUE(d.IsWindowEnabled(kIdOutputFolderEdit));
  EXPECT_EQ(d.GetWindowText(kIdOutputFolderEdit), "/out");
  EXPECT_FALSE(d.ToolTipActive());
  ASSERT_EQ(placement.moves.size(), 1u);
  // A stored position of -100 is brought back to 2, while 40 is used as it stands.
  EXPECT_EQ(placement.moves[0].left, 2);
  EXPECT_EQ(placement.moves[0].top, 40);
  // The MP3 panel: the type comes from its own setting (MP3TP2), not from BR.
  EXPECT_TRUE(d.IsWindowVisible(kIdPrimaryCombo));
  EXPECT_EQ(d.GetWindowText(kIdModeCombo), "VBR");
}

TEST_F(MainWindowTest, StoredTypeOutsideTheListLeavesNoSelectionAndNoPanel) {
  for (const char* type : {"14", "-1", "100"}) {
    SCOPED_TRACE(type);
    Start(std::string("Type=") + type + "\n");
    DialogModel& d = dialog();
    EXPECT_EQ(d.GetCurSel(kIdFormatCombo), -1);
    // The panel's controls must be hidden and, as the counts below show, its lists left unfilled
    // as well.
    for (int id : {kIdPrimaryCombo, kIdSecondaryCombo, kIdValueEdit, kIdValueSpin, kIdExtraCombo})
      EXPECT_FALSE(d.IsWindowVisible(id)) << id;
    EXPECT_EQ(d.GetCount(kIdPrimaryCombo), 0);
    EXPECT_EQ(d.GetCount(kIdEncoderCombo), 0);
    EXPECT_EQ(d.GetCount(kIdSecondaryCombo), 0);
    window.reset();
  }
}

TEST_F(MainWindowTest, RegistryLooksUpTheWindowsMediaTools) {
  // The key has to be there before Start, because the window looks it up while starting. The path
  // is the stored folder plus the program's name.
  registry.Set(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\wm8eutil", "InstallDir", "/opt/wm8");
  Start();
  EXPECT_EQ(settings.tools().wm8eutilPath(), "/opt/wm8/WM8EUTIL.exe");
}

TEST_F(MainWindowTest, OneDroppedFileGivesItsNameAtOnceAndItsResultLater) {
  Start("Type=3\n");
  const std::string a = File("a.wav");
  ASSERT_TRUE(window->OnDropFiles({a}));
  EXPECT_EQ(Log(), std::vector<std::string>{"a.wav"});
  EXPECT_EQ(dialog().GetCurSel(kIdLogList), 0);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0]->sourcePath, a);
  // A job counts as pending until its result is logged, so the one the worker holds is included.
  EXPECT_EQ(window->pendingJobCount(), 1);

  Finish(0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"a.wav", "a.wav [Ok]"}));
  EXPECT_EQ(dialog().GetCurSel(kIdLogList), 1);
  EXPECT_EQ(window->pendingJobCount(), 0);
  EXPECT_TRUE(window->jobQueue().workerIdle());
}

TEST_F(MainWindowTest, TenFilesAreNamedAtOnceAndHandedOverOneAtATimeInDropOrder) {
  Start("Type=3\n");
  std::vector<std::string> drop;
  std::vector<std::string> names;
  for (int i = 0; i < 10; ++i) {
    names.push_back("f" + std::to_string(i) + ".wav");
    drop.push_back(File(names.back()));
  }
  ASSERT_TRUE(window->OnDropFiles(drop));
  EXPECT_EQ(Log(), names);
  // All ten names are in the log already, but a single job has left the queue.
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_EQ(window->pendingJobCount(), 10);

  std::vector<std::string> expected = names;
  for (int i = 0; i < 10; ++i) {
    // Before result i arrives, i + 1 jobs have been handed over, so each result releases exactly
    // one more.
    ASSERT_EQ(posted.size(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(posted[i]->sourcePath, drop[i]);
    // The fifth job fails. Its line shows the text for that code, and the jobs after it go on as
    // usual.
    Finish(i == 4 ? 1001012 : 0);
    expected.push_back(names[i] + (i == 4 ? " [Ошибка декодирования]" : " [Ok]"));
    // After result i there are 9 - i jobs left, down to 0 after the last.
    EXPECT_EQ(window->pendingJobCount(), 9 - i);
  }
  EXPECT_EQ(Log(), expected);
}

TEST_F(MainWindowTest, ADroppedFileIsQueuedWhateverItsTypeButAFolderSkipsUnsupportedOnes) {
  Start();
  std::filesystem::create_directories(dir / "folder");
  test::WriteFile(dir / "folder/inside.txt", "x");
  test::WriteFile(dir / "folder/inside.mp3", "x");
  // notes.txt is queued because it was dropped itself, while inside.txt is passed over during the
  // folder search.
  ASSERT_TRUE(window->OnDropFiles({File("notes.txt"), dir / "folder"}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"notes.txt", "inside.mp3"}));
  EXPECT_EQ(window->pendingJobCount(), 2);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0]->sourceExt, "txt");
  // The unsupported type is reported by the job's result and not at the drop.
  Finish(10000);
  EXPECT_EQ(Log().back(), "notes.txt [Данный тип файла не поддерживается.]");
}

TEST_F(MainWindowTest, RecursionFollowsItsCheckBox) {
  Start();
  std::filesystem::create_directories(dir / "music/sub");
  test::WriteFile(dir / "music/top.mp3", "x");
  test::WriteFile(dir / "music/sub/deep.flac", "x");

  // Nothing is finished in this test, so this job stays pending and the second drop raises the
  // count from 1 to 3.
  ASSERT_TRUE(window->OnDropFiles({dir / "music"}));
  EXPECT_EQ(Log(), std::vector<std::string>{"top.mp3"});

  ASSERT_TRUE(dialog().UserClick(kIdRecurseCheck));
  EXPECT_TRUE(window->recurseFolders());
  ASSERT_TRUE(window->OnDropFiles({dir / "music"}));
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(window->pendingJobCount(), 3);
  std::vector<std::string> second(log.begin() + 1, log.end());
  // The order in which a folder lists its entries is not fixed, so the lines of the second drop
  // are sorted before comparing.
  std::sort(second.begin(), second.end());
  EXPECT_EQ(second, (std::vector<std::string>{"deep.flac", "top.mp3"}));
}

TEST_F(MainWindowTest, TargetBaseFollowsTheSourceFolderCheckBox) {
  Start("Type=3\n");
  std::filesystem::create_directories(dir / "music");
  const std::string source = dir / "music/a.b.mp3";
  test::WriteFile(source, "x");

  ASSERT_TRUE(window->OnDropFiles({source}));
  EXPECT_EQ(posted[0]->sourceExt, "mp3");
  EXPECT_EQ(posted[0]->targetBase, dir / "music/a.b");

  ASSERT_TRUE(dialog().UserClick(kIdUseSourceFolderCheck));  // clear it: results go to "./"
  EXPECT_TRUE(dialog().IsWindowEnabled(kIdOutputFolderEdit));
  ASSERT_TRUE(window->OnDropFiles({source}));
  // The second drop's job waits behind the first, so posted[1] exists after this result.
  Finish(0);
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[1]->targetBase, "./a.b");
}

TEST_F(MainWindowTest, OptionsChangedAfterADropLeaveItsQueuedJobsAlone) {
  Start("Type=3\nFLAC=5\n");
  ASSERT_TRUE(window->OnDropFiles({File("a.wav"), File("b.wav")}));
  // b.wav is still in the queue while the format, the folder choice and the Replay Gain mode
  // change. Its job must keep the values read at the drop.
  ASSERT_TRUE(dialog().UserSelect(kIdFormatCombo, 5));  // MP3
  ASSERT_TRUE(dialog().UserClick(kIdUseSourceFolderCheck));
  ASSERT_TRUE(dialog().UserSelect(kIdReplayGainCombo, 2));
  Finish(0);
  ASSERT_EQ(posted.size(), 2u);
  const JobRecord& queued = *posted[1];
  EXPECT_EQ(queued.formatId, kFormatFlac);
  EXPECT_EQ(queued.flacLevel, 5);
  EXPECT_EQ(queued.replayGainMode, 0);
  EXPECT_EQ(queued.targetBase, dir / "b");

  ASSERT_TRUE(window->OnDropFiles({File("c.wav")}));
  // Answers b.wav, which lets c.wav out with the new options.
  Finish(0);
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_EQ(posted[2]->formatId, kFormatMp3);
  EXPECT_EQ(posted[2]->replayGainMode, 2);
  EXPECT_EQ(posted[2]->targetBase, "./c");
}

// One refused drop: the text typed into a control and the prompt it must bring up.
struct RefusedDrop {
  const char* name;
  const char* options;
  int control;
  const char* text;
  const char* prompt;
};

TEST_F(MainWindowTest, AValueOutsideItsRangeRefusesTheDropWithThePrompt) {
  // The range belongs to the selected encoder and mode, so 100 is refused for Nero HEv2 in CBR,
  // where 71 is the highest value. Text that is not a number gets a prompt without a range. The
  // gain row sets Norm=1, which puts the gain box in use.
  const RefusedDrop cases[] = {
      // faac in VBR: the value box takes 10..500.
      {"value box", "Type=0\nAACProfile=6\nMP4TP2=0\n", kIdValueEdit, "600",
       "Введите целое число от 10 до 500."},
      {"value box not a number", "Type=0\nAACProfile=6\nMP4TP2=0\n", kIdValueEdit, "12a",
       "Введите целое число."},
      {"Nero HEv2 CBR", "Type=1\nAACProfile=13\nMP4TP2=1\n", kIdValueEdit, "100",
       "Введите целое число от 12 до 71."},
      {"gain", "Type=3\nNorm=1\n", kIdGainEdit, "13", "Введите целое число от -12 до 12."},
  };
  for (const RefusedDrop& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's lists outlive the window, so what the row before left in them is removed.
    messages.texts.clear();
    posted.clear();
    Start(c.options);
    dialog().SetWindowText(c.control, c.text);
    // A refusal leaves nothing behind: no log line, no job and no pending count. The focus goes to
    // the control to be corrected.
    EXPECT_FALSE(window->OnDropFiles({File("a.wav")}));
    EXPECT_EQ(messages.texts, std::vector<std::string>{c.prompt});
    EXPECT_EQ(dialog().GetFocus(), c.control);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(window->pendingJobCount(), 0);
    window.reset();
  }
}

TEST_F(MainWindowTest, AHiddenValueBoxIsNotChecked) {
  Start("Type=3\n");
  // FLAC shows no value box, so whatever text is in it must not block a drop the user could not
  // correct.
  ASSERT_FALSE(dialog().IsWindowVisible(kIdValueEdit));
  dialog().SetWindowText(kIdValueEdit, "999999");
  EXPECT_TRUE(window->OnDropFiles({File("a.wav")}));
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(MainWindowTest, ResultsAndCaptionsArriveThroughTheWindowStream) {
  Start("Type=3\n");
  ASSERT_TRUE(window->OnDropFiles({File("a.wav"), File("b.wav")}));
  port.SetCaption("a.wav");
  // The code is left alone and the line comes out as Ok.
  auto block = std::make_unique<ResultBlock>();
  block->name = "a.wav";
  port.PostResult(std::move(block));
  port.SetCaption(kDropPrompt);
  port.SetCaption("b.wav");
  // Three captions and one result are handled in the order posted, so the caption posted last is
  // the one that stays.
  EXPECT_EQ(window->DrainWindowMessages(), 4);
  EXPECT_EQ(dialog().Caption(), "b.wav");
  EXPECT_EQ(Log().back(), "a.wav [Ok]");
  EXPECT_EQ(posted.size(), 2u);  // the result handed the next job over
}

TEST_F(MainWindowTest, TheTrayCountsPendingJobsAndBlinksWhenTheLastIsDone) {
  Start("Type=3\n");
  // Starting the window has already sent tray calls, so the count is taken relative to this point.
  const std::size_t before = tray.sent.size();
  ASSERT_TRUE(window->OnDropFiles({File("a.wav"), File("b.wav")}));
  EXPECT_EQ(tray.sent.size(), before + 2);  // 001, then 002
  EXPECT_EQ(tray.sent.back().call, RecordingTrayIcon::Call::Modify);
  Finish(0);
  Finish(0);
  // The blink count is set to 10 once no job is left, and each tick of timer 111 takes one off.
  EXPECT_EQ(window->tray().TrayBlinkCount(), 10);
  window->OnTimer(111);
  EXPECT_EQ(window->tray().TrayBlinkCount(), 9);
}

TEST_F(MainWindowTest, SystemCommandsOpenTheAboutAndAdvancedDialogs) {
  Start();
  // The extra low bits do not hide the command: 16 | 0x3 is 19, and it still opens the dialog for
  // 16. Windows uses the low four bits of a system command itself, so they have to be masked off
  // before comparing.
  EXPECT_TRUE(window->OnSysCommand(16 | 0x3));
  EXPECT_EQ(dialogs.runs, 1);

  // The script acts as the user while the dialog runs, so it must be set before the command that
  // opens it.
  dialogs.script = [](CDialog& d) {
    d.model().UserSelect(kIdMp4ExtCombo, 1);  // "M4A"
    d.model().UserClick(kIdShowHintCheck);    // tooltips off
    d.model().UserCommand(kIdOk);
  };
  EXPECT_TRUE(window->OnSysCommand(784));
  EXPECT_EQ(dialogs.runs, 2);
  EXPECT_EQ(settings.MP4Ext, 1);
  // The extension text follows the index taken from the dialog, and the tools get the same index
  // below.
  EXPECT_EQ(settings.mp4Extension, ".m4a");
  EXPECT_EQ(settings.tools().MP4Ext(), 1);
  EXPECT_EQ(settings.ShowHint, 0);
  // Switching the hints off acts on the open window at once, without a restart.
  EXPECT_FALSE(dialog().ToolTipActive());

  EXPECT_FALSE(window->OnSysCommand(0xF100));  // left to the default path
}

// KeepTree and IfExists from the advanced dialog take effect for the next drop and are saved.
TEST_F(MainWindowTest, TheLibraryChoicesOfTheAdvancedDialogReachTheNextDropAndTheFile) {
  Start("Type=3\nUseSrcPath=0\nRcs=1\nPath=" + (dir / "out") + "\n");
  dialogs.script = [](CDialog& d) {
    d.model().UserClick(kIdKeepTreeCheck);
    d.model().UserSelect(kIdIfExistsCombo, 1);
    d.model().UserCommand(kIdOk);
  };
  ASSERT_TRUE(window->OnSysCommand(784));
  EXPECT_EQ(settings.KeepTree, 1);
  EXPECT_EQ(settings.IfExists, 1);
  std::filesystem::create_directories(dir / "lib/cd");
  std::filesystem::create_directories(dir / "out/lib/cd");
  test::WriteFile(dir / "lib/cd/a.wav", "x");
  // This is where the result of b.wav would go, since the kept tree puts it under out/lib/cd. With
  // IfExists=1 that job is skipped.
  test::WriteFile(dir / "out/lib/cd/b.flac", "made before");
  test::WriteFile(dir / "lib/cd/b.wav", "x");
  ASSERT_TRUE(window->OnDropFiles({dir / "lib"}));
  // The skipped file gets its name and a reason in the log but is never handed over.
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0]->targetBase, dir / "out/lib/cd/a");
  EXPECT_EQ(Log(), (std::vector<std::string>{"a.wav", "b.wav", "b.wav [Пропущен: результат уже есть]"}));
  // The settings file is read after this call because destruction is what writes it.
  window->OnDestroy();
  const std::string file = test::ReadFile(dir / "tavrix.ini");
  EXPECT_NE(file.find("KeepTree=1\nIfExists=1\n"), std::string::npos) << file;
}

TEST_F(MainWindowTest, MinimisingHidesTheWindowOnlyWithMinTray) {
  Start("MINTRAY=0\n");
  EXPECT_TRUE(window->OnSysCommand(kScMinimize));
  EXPECT_EQ(windowState.calls, std::vector<std::string>{"Minimize"});
  // The first window and its recorded calls are cleared, so the second list holds just the calls
  // made with MINTRAY=1.
  window.reset();
  windowState.calls.clear();
  Start("MINTRAY=1\n");
  EXPECT_TRUE(window->OnSysCommand(kScMinimize));
  EXPECT_EQ(windowState.calls, (std::vector<std::string>{"Minimize", "Hide"}));
}

TEST_F(MainWindowTest, BrowseStartsAtTheTrimmedFolderAndKeepsItWhenCancelled) {
  Start("UseSrcPath=0\nPath=  /music/out/ \n");
  // The browser gets the text without its blanks and trailing slashes, but the box keeps what was
  // typed, since no folder was chosen.
  dialog().SetWindowText(kIdOutputFolderEdit, "  /music/out// ");
  ASSERT_TRUE(dialog().UserClick(kIdBrowseButton));
  EXPECT_EQ(browser.titles, std::vector<std::string>{"Каталог вывода"});
  EXPECT_EQ(browser.preselections, std::vector<std::string>{"/music/out"});
  EXPECT_EQ(dialog().GetWindowText(kIdOutputFolderEdit), "  /music/out// ");

  browser.choice = "/picked";
  ASSERT_TRUE(dialog().UserClick(kIdBrowseButton));
  EXPECT_EQ(dialog().GetWindowText(kIdOutputFolderEdit), "/picked");
  // The member follows at the next exchange.
  ASSERT_TRUE(window->OnDropFiles({File("a.wav")}));
  // The drop reads the box again, so the picked folder is used although picking it changed just
  // the text.
  EXPECT_EQ(posted[0]->targetBase, "/picked/a");
}

TEST_F(MainWindowTest, LogMenuEmptiesTheLogAndTrayExitClosesTheWindow) {
  Start();
  ASSERT_TRUE(window->OnDropFiles({File("a.wav")}));
  menus.choice = kLogClearCommand;
  window->OnLogRButtonDown();
  EXPECT_TRUE(Log().empty());

  menus.choice = 57665;  // "Выход"
  window->OnTrayMessage(0x0204);
  EXPECT_TRUE(window->Ended());
}

// A line whose job left details offers them beside "Очистить"; the line keeps its text.
TEST_F(MainWindowTest, AFailedLineOffersItsDetailsInTheLogMenu) {
  Start();
  ASSERT_TRUE(window->OnDropFiles({File("a.wav"), File("b.wav")}));
  // The result is built by hand because Finish is given just a code and this one needs details.
  auto failed = std::make_unique<ResultBlock>();
  failed->code = 3;
  failed->name = "a.wav";
  failed->details = std::make_unique<JobDetails>();
  failed->details->commandLine = "flac.exe -f  -5 \"a.wav\" -o \"a.flac\"";
  failed->details->outcome = "flac.exe: exit code 3";
  failed->details->output = "flac: cannot open the input";
  window->OnResult(std::move(failed));
  // OnResult was called past Finish, so the fixture's count is moved on here. Without this the
  // next Finish would answer for a.wav again and not for b.wav.
  ++finished;
  Finish(0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"a.wav", "b.wav", "a.wav [Ошибка: 3]", "b.wav [Ok]"}));

  // The Ok line has none: menu 149 as it always was.
  window->OnLogRButtonDown();
  ASSERT_EQ(menus.shown.size(), 1u);
  EXPECT_EQ(LogContextMenu(false).items.size(), 1u);

  dialog().SetCurSel(kIdLogList, 2);
  menus.choice = kLogDetailsCommand;
  window->OnLogRButtonDown();
  EXPECT_EQ(messages.texts, std::vector<std::string>{"flac.exe -f  -5 \"a.wav\" -o \"a.flac\"\n"
                                                     "flac.exe: exit code 3\nflac: cannot open the input"});
  // Both menus keep the id 149, and clearing stays the first item, so the details are an addition
  // at the end.
  const PopupMenuTemplate& withDetails = LogContextMenu(true);
  ASSERT_EQ(withDetails.items.size(), 2u);
  EXPECT_EQ(withDetails.id, 149);
  EXPECT_STREQ(withDetails.items[0].text, "Очистить");
  EXPECT_STREQ(withDetails.items[1].text, "Подробности…");

  // Emptied, the log forgets them.
  menus.choice = kLogClearCommand;
  window->OnLogRButtonDown();
  ASSERT_TRUE(window->OnDropFiles({File("c.wav")}));
  Finish(0);
  dialog().SetCurSel(kIdLogList, 1);
  // The command is forced on a line that has no details. No message appears, so the count stays at
  // the one shown before.
  menus.choice = kLogDetailsCommand;
  window->OnLogRButtonDown();
  EXPECT_EQ(messages.texts.size(), 1u);
}

// A setting the window could not take is named in the log's details, with its key.
TEST_F(MainWindowTest, ASettingNotTakenIsNamedInTheDetailsOfTheFirstLine) {
  Start("Type=3\nFLAC=42\n");
  // The note about the setting hangs on the first log line, so a line has to be there before it
  // can be read. The refused 42 is replaced by 8, the highest level.
  ASSERT_TRUE(window->OnDropFiles({File("a.wav")}));
  dialog().SetCurSel(kIdLogList, 0);
  menus.choice = kLogDetailsCommand;
  window->OnLogRButtonDown();
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find("setting FLAC=42 not taken, 8 used instead"), std::string::npos)
      << messages.texts[0];
}

TEST_F(MainWindowTest, ClosingNeedsAValidExchangeAndEnterNeverCloses) {
  Start("Type=0\nAACProfile=6\nMP4TP2=0\n");
  // The default button's command is ignored even though every value is in range at this point.
  dialog().UserCommand(kIdOk);
  EXPECT_FALSE(window->Ended());
  // 5 is below the lower bound of 10, so the close is refused with the prompt and the window stays
  // open.
  dialog().SetWindowText(kIdValueEdit, "5");
  window->OnClose();
  EXPECT_FALSE(window->Ended());
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Введите целое число от 10 до 500."});
  dialog().SetWindowText(kIdValueEdit, "50");
  window->OnClose();
  EXPECT_TRUE(window->Ended());
  // Closing restores the window before it makes any other call on its state.
  EXPECT_EQ(windowState.calls.front(), "Restore");
}

TEST_F(MainWindowTest, DestructionWritesTheSettingsAndLetsTheWindowGo) {
  Start("Type=3\nGain=-5\nPosX=7\nPosY=8\n");
  ASSERT_TRUE(dialog().UserSelect(kIdFormatCombo, 5));  // MP3
  ASSERT_TRUE(dialog().UserClick(kIdRecurseCheck));
  dialog().SetWindowText(kIdGainEdit, "4");
  // The position to be saved is the one the window has at the end, not the 7 and 8 it was started
  // with.
  placement.position = WindowPosition{30, 40};
  // Closing comes before destruction because its exchange takes the 4 from the gain box into the
  // settings that OnDestroy writes.
  window->OnClose();
  ASSERT_TRUE(window->Ended());
  window->OnDestroy();

  EXPECT_FALSE(timer.IsRunning(111));
  EXPECT_EQ(tray.sent.back().call, RecordingTrayIcon::Call::Delete);
  EXPECT_FALSE(port.IsWindow());
  // A fresh object is loaded, so the values below come from the file and not from the window's own
  // settings.
  Settings reread;
  OptionsFile(dir / "tavrix.ini").Load(reread);
  EXPECT_EQ(reread.Type, 5);
  EXPECT_EQ(reread.Gain, 4);
  EXPECT_EQ(reread.Rcs, 1);
  EXPECT_EQ(reread.UseSrcPath, 1);
  EXPECT_EQ(reread.Path, "./");
  EXPECT_EQ(reread.PosX, 30);
  EXPECT_EQ(reread.PosY, 40);
}

TEST_F(MainWindowTest, QueuedJobsAreDroppedWhenTheWindowGoes) {
  Start("Type=3\n");
  ASSERT_TRUE(window->OnDropFiles({File("a.wav"), File("b.wav"), File("c.wav")}));
  // One job is with the worker and two are waiting. The two are thrown away, so no further job is
  // posted.
  window->OnDestroy();
  EXPECT_EQ(window->jobQueue().queued(), 0u);
  EXPECT_EQ(posted.size(), 1u);
  auto block = std::make_unique<ResultBlock>();
  port.PostResult(std::move(block));  // the worker's late result is not taken any more
  EXPECT_FALSE(port.TryGet());
}

}  // namespace
}  // namespace tavrix
