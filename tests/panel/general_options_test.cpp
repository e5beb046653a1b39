// The output folder, ReplayGain and priority handlers, and the window's data exchange with the
// value box check.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "PanelState.h"
#include "tests/support/TestSupport.h"

namespace tavrix::test {
namespace {

TEST(GeneralOptions, TheOutputFolderBoxIsEnabledWhileTheSourceFolderBoxIsClear) {
  PanelWindow w;
  w.OpenFormat(kFormatMp3);
  // With the default settings the source folder check starts set, so the box opens disabled. Each
  // click then toggles the check, and the handler has to follow in both directions.
  EXPECT_FALSE(w.Enabled(kIdOutputFolderEdit));
  ASSERT_TRUE(w.model().UserClick(kIdUseSourceFolderCheck));
  EXPECT_TRUE(w.Enabled(kIdOutputFolderEdit));
  ASSERT_TRUE(w.model().UserClick(kIdUseSourceFolderCheck));
  EXPECT_FALSE(w.Enabled(kIdOutputFolderEdit));
}

TEST(GeneralOptions, TheGainBoxIsEnabledUnlessReplayGainIsOff) {
  PanelWindow w;
  w.OpenFormat(kFormatMp3);
  EXPECT_FALSE(w.Enabled(kIdGainEdit));
  // Item 0 is the off choice and items 1 to 5 each need the gain. Going back to 0 at the end shows
  // that the handler disables the box again and does not only enable it.
  for (int item = 1; item < 6; ++item) {
    ASSERT_TRUE(w.model().UserSelect(kIdReplayGainCombo, item));
    EXPECT_TRUE(w.Enabled(kIdGainEdit)) << item;
  }
  ASSERT_TRUE(w.model().UserSelect(kIdReplayGainCombo, 0));
  EXPECT_FALSE(w.Enabled(kIdGainEdit));
}

TEST(GeneralOptions, ThePriorityGoesToTheSettingsTheMemberAndTheWorker) {
  ToolSettings tools;
  ToolLauncher launcher(tools);
  const std::atomic<int> converting{0};
  PriorityFollowers followers(tools, launcher, converting, [](int) {});
  PanelWindow w(followers);
  w.OpenFormat(kFormatFlac);
  // The list opens on 1, so the order 2, 0, 1 makes each selection a real change, and a value left
  // from the step before would fail the comparison.
  for (int index : {2, 0, 1}) {
    ASSERT_TRUE(w.model().UserSelect(kIdPriorityCombo, index));
    EXPECT_EQ(w.settings.Priority, index);
    EXPECT_EQ(w.members.priorityIndex, index);
    EXPECT_EQ(tools.Priority(), index);
  }
}

TEST(GeneralOptions, ThePriorityReachesITunesOnlyWhileItConverts) {
  ToolSettings tools;
  ToolLauncher launcher(tools);
  std::atomic<int> converting{0};
  std::vector<int> calls;
  // The callback stands where the iTunes priority call goes and records each index it receives. It
  // captures calls by reference, so calls is declared first and outlives the followers.
  PriorityFollowers followers(tools, launcher, converting, [&](int index) { calls.push_back(index); });
  PanelWindow w(followers);
  w.OpenFormat(kFormatAac);
  ASSERT_TRUE(w.model().UserSelect(kIdPriorityCombo, 2));
  EXPECT_TRUE(calls.empty());
  // The counter is looked at when a selection is made, not when the followers are built, so
  // raising it here is enough for the next selection to be passed on.
  converting = 1;
  ASSERT_TRUE(w.model().UserSelect(kIdPriorityCombo, 0));
  // Holds only the 0 chosen while converting was 1. The earlier choice of 2 is neither passed on
  // late nor repeated.
  EXPECT_EQ(calls, std::vector<int>{0});
}

TEST(GeneralOptions, ThePriorityChangesTheRunningToolAtOnceAndTheNextOneStartsWithIt) {
  TempDir dir;
  // The fake tool creates ready in its working folder, waits for go, and then writes its own
  // niceness to nice. A priority change made between ready and go is therefore what it reports.
  const std::string tool =
      InstallFakeTool(dir.path(), "lame", "touchcwd ready\nwaitfile $CWD/go\nnicefile $CWD/nice\n");
  ToolSettings tools;
  ToolLauncher launcher(tools);
  const std::atomic<int> converting{0};
  PriorityFollowers followers(tools, launcher, converting, [](int) {});
  PanelWindow w(followers);
  w.OpenFormat(kFormatMp3);
  // The test's own niceness is the value expected for the middle class later. It has to be below
  // 19, or the idle class could not be told from no change at all.
  const int own = getpriority(PRIO_PROCESS, getpid());
  ASSERT_LT(own, 19) << "the test needs a niceness below the idle class";

  ToolRun run;
  run.commandLine = tool;
  run.workingFolder = dir.path();
  // Launch returns only when the tool has ended, so it runs on a second thread while this one
  // plays the user.
  auto result = std::async(std::launch::async, [&] { return launcher.Launch(run); });
  // Waits for the tool to be up. The second condition ends the loop when Launch returns early, for
  // example after a failed start, so the test fails at the next assertion and does not hang.
  while (!Exists(dir / "ready") &&
         result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
  }
  ASSERT_TRUE(launcher.ToolRunning());
  ASSERT_TRUE(w.Choose(kIdPriorityCombo, "Низкая"));
  // Must come after the priority choice: it releases the tool, which then reads its niceness.
  WriteFile(dir / "go", "");
  EXPECT_EQ(result.get(), 0);
  EXPECT_EQ(std::stoi(ReadFile(dir / "nice")), 19);

  // The next tool starts in the class chosen; with none running the change touches nothing.
  ASSERT_TRUE(w.Choose(kIdPriorityCombo, "Средняя"));
  // The go file is still there from the first run, so this tool passes its wait at once and Launch
  // can be called directly on this thread.
  EXPECT_EQ(launcher.Launch(run), 0);
  EXPECT_EQ(std::stoi(ReadFile(dir / "nice")), own);
}

TEST(ValueBox, AValueOutsideTheRangeIsRefusedAtFocusLossAndTheFocusReturns) {
  PanelWindow w;
  w.settings.AACProfile = 6;  // faac VBR: 10..500
  w.OpenFormat(kFormatAac);
  // The box needs the focus first; the range check runs when the focus leaves it, not while the
  // text is typed.
  ASSERT_TRUE(w.model().UserSetFocus(kIdValueEdit));
  ASSERT_TRUE(w.model().UserSetText(kIdValueEdit, "600"));
  EXPECT_EQ(w.settings.FAACCBR, 600);  // taken as typed
  ASSERT_TRUE(w.model().UserSetFocus(kIdFormatCombo));
  EXPECT_EQ(w.Prompts(), std::vector<std::string>{"Введите целое число от 10 до 500."});
  EXPECT_EQ(w.model().GetFocus(), kIdValueEdit);
}

TEST(ValueBox, TextThatIsNoNumberGetsTheIntegerPrompt) {
  PanelWindow w;
  w.settings.AACProfile = 14;
  w.OpenFormat(kFormatMp4);
  ASSERT_TRUE(w.model().UserSetFocus(kIdValueEdit));
  ASSERT_TRUE(w.model().UserSetText(kIdValueEdit, "12a"));
  // The setting takes the leading digits of "12a" as they are typed, while the check on leaving
  // looks at the whole text and refuses it.
  EXPECT_EQ(w.settings.WALC, 12);
  ASSERT_TRUE(w.model().UserSetFocus(kIdPriorityCombo));
  EXPECT_EQ(w.Prompts(), std::vector<std::string>{"Введите целое число."});
  EXPECT_EQ(w.model().GetFocus(), kIdValueEdit);
}

TEST(ValueBox, AValueInsideTheRangePassesAndIsExchanged) {
  PanelWindow w;
  w.settings.AACProfile = 16;  // 96..256
  w.OpenFormat(kFormatAac);
  ASSERT_TRUE(w.model().UserSetFocus(kIdValueEdit));
  // 96 is the lower bound itself, so this also shows that the range includes its ends.
  ASSERT_TRUE(w.model().UserSetText(kIdValueEdit, "96"));
  ASSERT_TRUE(w.model().UserSetFocus(kIdPriorityCombo));
  EXPECT_TRUE(w.Prompts().empty());
  EXPECT_EQ(w.model().GetFocus(), kIdPriorityCombo);
  EXPECT_EQ(w.members.valueNumber, 96);
}

TEST(ValueBox, AHiddenValueBoxIsNotCheckedAgainstTheRange) {
  PanelWindow w;
  w.settings.AACProfile = 6;
  w.OpenFormat(kFormatAac);
  ASSERT_TRUE(w.model().UserSetText(kIdValueEdit, "600"));
  // Switching to MP3 hides the box with 600 still in it. The exchange then copies the number into
  // the member but skips the 10 to 500 range, so a value the user can't see does not block the
  // window.
  ASSERT_TRUE(w.ChooseFormat(kFormatMp3));
  EXPECT_FALSE(w.Visible(kIdValueEdit));
  EXPECT_TRUE(w.UpdateData(true));
  EXPECT_EQ(w.members.valueNumber, 600);
  EXPECT_TRUE(w.Prompts().empty());
}

TEST(MainDataExchange, SavesEveryMemberFromItsControl) {
  PanelWindow w;
  w.settings.AACProfile = 10;
  w.settings.MP4TP2 = 2;
  w.settings.ND2P = 1;
  w.OpenFormat(kFormatAac);
  DialogModel& m = w.model();
  m.SetWindowText(kIdOutputFolderEdit, "/music/out");
  m.SetCheck(kIdDeleteSourceCheck, 1);
  m.SetCheck(kIdRecurseCheck, 1);
  m.SetWindowText(kIdGainEdit, "-5");
  m.SetCurSel(kIdReplayGainCombo, 2);
  ASSERT_TRUE(w.UpdateData(true));
  const MainMembers& v = w.members;
  EXPECT_EQ(v.formatIndex, 0);
  // The mode and pass positions come from MP4TP2 and ND2P, set before the panel was opened.
  EXPECT_EQ(v.modeIndex, 2);
  EXPECT_EQ(v.channelsIndex, 0);
  EXPECT_EQ(v.outputFolder, "/music/out");
  EXPECT_EQ(v.useSourceFolder, 1);
  EXPECT_EQ(v.deleteSource, 1);
  EXPECT_EQ(v.recurse, 1);
  EXPECT_EQ(v.priorityIndex, 1);
  EXPECT_EQ(v.replayGainIndex, 2);
  EXPECT_EQ(v.gainDb, -5);
  // The member holds the position in the encoder list, not the profile code: profile 10 sits at
  // position 4.
  EXPECT_EQ(v.encoderIndex, 4);
  EXPECT_EQ(v.passIndex, 1);
  EXPECT_EQ(v.valueNumber, 128);
  // A combo without a selection is saved as -1.
  EXPECT_EQ(v.primaryIndex, -1);
  EXPECT_EQ(v.extraIndex, -1);
}

TEST(MainDataExchange, AGainOutsideItsRangeFailsOnTheGainBox) {
  PanelWindow w;
  w.OpenFormat(kFormatWav);
  // One above the upper limit of 12. The exchange returns false, prompts, and puts the focus on
  // the box that failed.
  w.model().SetWindowText(kIdGainEdit, "13");
  EXPECT_FALSE(w.UpdateData(true));
  EXPECT_EQ(w.Prompts(), std::vector<std::string>{"Введите целое число от -12 до 12."});
  EXPECT_EQ(w.model().GetFocus(), kIdGainEdit);
}

TEST(MainDataExchange, TheValueBoxIsCheckedAfterEveryOtherValue) {
  // With both wrong, the gain prompt comes first and the exchange stops there.
  PanelWindow w;
  w.settings.AACProfile = 12;
  w.settings.MP4TP2 = 1;
  w.OpenFormat(kFormatAac);
  w.model().SetWindowText(kIdGainEdit, "20");
  w.model().SetWindowText(kIdValueEdit, "500");
  EXPECT_FALSE(w.UpdateData(true));
  EXPECT_EQ(w.Prompts(), std::vector<std::string>{"Введите целое число от -12 до 12."});
  // With the gain corrected the exchange gets as far as the value box, where 500 is above the 191
  // allowed for this profile and mode.
  w.model().SetWindowText(kIdGainEdit, "0");
  EXPECT_FALSE(w.UpdateData(true));
  EXPECT_EQ(w.Prompts().back(), "Введите целое число от 12 до 191.");
  EXPECT_EQ(w.model().GetFocus(), kIdValueEdit);
  EXPECT_EQ(w.members.valueNumber, 500);  // exchanged before the check
  EXPECT_EQ(w.members.extraIndex, -1);
}

TEST(MainDataExchange, LoadingPutsTheMembersIntoTheControls) {
  PanelWindow w;
  w.members.formatIndex = 5;
  w.members.gainDb = -7;
  w.members.outputFolder = "./";
  w.members.recurse = 1;
  // Passing false copies from the members to the controls. No panel has been opened here, so the
  // texts below come from the members alone: position 5 shows as "MP3", and the untouched value
  // number as "0".
  ASSERT_TRUE(w.UpdateData(false));
  EXPECT_EQ(w.Shown(kIdFormatCombo), "MP3");
  EXPECT_EQ(w.Shown(kIdGainEdit), "-7");
  EXPECT_EQ(w.Shown(kIdOutputFolderEdit), "./");
  EXPECT_EQ(w.model().GetCheck(kIdRecurseCheck), 1);
  EXPECT_EQ(w.Shown(kIdValueEdit), "0");
}

}  // namespace
}  // namespace tavrix::test
