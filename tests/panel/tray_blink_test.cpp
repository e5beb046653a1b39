// The tray icon through the life of the window: added idle, the number of pending files, the
// finished blink on timer 111, and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TraySent.h"
#include "framework/TimerPort.h"
#include "panel/TrayIcon.h"

namespace tavrix {
namespace {

using test::SentNames;
using Names = std::vector<std::string>;

class TrayBlinkTest : public ::testing::Test {
 protected:
  // Ticks of timer 111 with `pending` jobs; returns what they sent.
  Names Ticks(int count, int pending = 0) {
    // The recorder keeps everything since the start of the test, so the count before the ticks is
    // needed to cut off the older messages.
    const std::size_t before = tray.sent.size();
    for (int i = 0; i < count; ++i) icon.OnTimer(kTrayTimerId, pending);
    const Names all = SentNames(tray);
    return Names(all.begin() + static_cast<long>(before), all.end());
  }

  // Declared before the icon, which refers to it and so must be destroyed first.
  RecordingTrayIcon tray;
  TrayIcon icon{tray};
};

TEST_F(TrayBlinkTest, StartsIdleWithItsTipAndFlashesOnce) {
  icon.SetTrayIcon(kTrayIdle);
  EXPECT_EQ(SentNames(tray), (Names{"add idle tip TAVRIX v2.4"}));
  // A new icon starts with a count of 2. Each tick sends finished on an even count and idle on an
  // odd one, then counts down: 2 finished, 1 idle, and at 0 nothing, so three ticks send two
  // messages.
  EXPECT_EQ(Ticks(3), (Names{"modify finished", "modify idle"}));
  EXPECT_EQ(icon.TrayBlinkCount(), 0);
}

TEST_F(TrayBlinkTest, LastJobDoneBlinksFinishedFiveTimesAndEndsIdle) {
  icon.SetTrayIcon(kTrayIdle);
  // Uses up the two starting steps, so that the messages after this come from the job count alone.
  Ticks(2);
  icon.ShowJobCount(1);
  EXPECT_EQ(SentNames(tray).back(), "modify count 1");
  EXPECT_EQ(Ticks(4, 1), Names{}) << "no blink while a job is pending";

  icon.ShowJobCount(0);
  // Ten steps make five pairs of finished and idle, and the last step, an odd one, leaves the idle
  // icon.
  EXPECT_EQ(icon.TrayBlinkCount(), 10);
  EXPECT_EQ(Ticks(10),
            (Names{"modify finished", "modify idle", "modify finished", "modify idle", "modify finished",
                   "modify idle", "modify finished", "modify idle", "modify finished", "modify idle"}));
  EXPECT_EQ(Ticks(5), Names{});
  ASSERT_NE(icon.trayIcon(), nullptr);
  EXPECT_EQ(test::IconName(*icon.trayIcon()), "idle");
}

TEST_F(TrayBlinkTest, AJobQueuedDuringTheBlinkFreezesItUntilTheQueueIsEmptyAgain) {
  icon.SetTrayIcon(kTrayIdle);
  icon.ShowJobCount(0);
  Ticks(3);
  icon.ShowJobCount(2);
  EXPECT_EQ(SentNames(tray).back(), "modify count 2");
  EXPECT_EQ(Ticks(3, 2), Names{});
  // Ten less the three ticks before the new jobs. Ticks with jobs pending do not count down.
  EXPECT_EQ(icon.TrayBlinkCount(), 7);
  icon.ShowJobCount(0);
  // Going on from 7 would send idle, because 7 is odd; finished proves the count was set back to
  // 10.
  EXPECT_EQ(Ticks(1), (Names{"modify finished"})) << "restarts at 10";
}

TEST_F(TrayBlinkTest, OtherTimersDoNotStepTheBlink) {
  icon.SetTrayIcon(kTrayIdle);
  icon.OnTimer(kTrayTimerId + 1, 0);
  EXPECT_EQ(icon.TrayBlinkCount(), kTrayBlinkStart);
  // The single message is the add from SetTrayIcon.
  EXPECT_EQ(tray.sent.size(), 1u);
}

TEST_F(TrayBlinkTest, ManyPendingJobsShow999) {
  icon.SetTrayIcon(kTrayIdle);
  // Counts above 999 are shown as 999, and a message goes out each time even when the picture
  // stays the same.
  icon.ShowJobCount(1000);
  icon.ShowJobCount(12345);
  EXPECT_EQ(SentNames(tray), (Names{"add idle tip TAVRIX v2.4", "modify count 999", "modify count 999"}));
}

TEST_F(TrayBlinkTest, RemovalDeletesTheIcon) {
  icon.SetTrayIcon(kTrayIdle);
  icon.ShowJobCount(3);
  icon.Remove();
  EXPECT_EQ(SentNames(tray).back(), "delete");
  EXPECT_EQ(icon.trayIcon(), nullptr);
}

TEST_F(TrayBlinkTest, ACountBeforeTheFirstIconLeavesTheAddToSetTrayIcon) {
  // With no icon yet, the modify is sent but nothing is kept as the current icon, so SetTrayIcon
  // still sends an add.
  icon.ShowJobCount(4);
  EXPECT_EQ(icon.trayIcon(), nullptr);
  icon.SetTrayIcon(kTrayIdle);
  EXPECT_EQ(SentNames(tray), (Names{"modify count 4", "add idle tip TAVRIX v2.4"}));
}

// Loads nothing for the ids it is told to miss.
class MissingPictures final : public TrayResources {
 public:
  std::unique_ptr<TrayIconImage> LoadIcon(int id) const override {
    return id == missing ? nullptr : BuiltInTrayPictures().LoadIcon(id);
  }
  std::unique_ptr<IndexedBitmap> LoadBitmap(int id) const override {
    return id == missing ? nullptr : BuiltInTrayPictures().LoadBitmap(id);
  }
  // Changed by the test between calls; 0 lets all the pictures used here load.
  int missing = 0;
};

TEST(TrayIconLoadFailure, APictureThatCannotBeLoadedLeavesTheIconAsItWas) {
  RecordingTrayIcon tray;
  MissingPictures pictures;
  TrayIcon icon(tray, pictures);
  pictures.missing = kIdleIconId;
  icon.SetTrayIcon(kTrayIdle);
  EXPECT_TRUE(tray.sent.empty());
  EXPECT_EQ(icon.trayIcon(), nullptr);

  pictures.missing = 0;
  icon.SetTrayIcon(kTrayIdle);
  pictures.missing = kFinishedIconId;
  icon.OnTimer(kTrayTimerId, 0);  // blink 2: the finished icon, missing
  pictures.missing = kCountBackgroundId;
  icon.ShowJobCount(7);
  // The add is the only message: the failed tick and the failed count each sent nothing and kept
  // the idle icon.
  EXPECT_EQ(SentNames(tray), (Names{"add idle tip TAVRIX v2.4"}));
  EXPECT_EQ(test::IconName(*icon.trayIcon()), "idle");
  EXPECT_EQ(icon.TrayBlinkCount(), 1) << "the tick still counts";
}

TEST(TrayTimer, RunsEvery350MillisecondsUntilStopped) {
  FakeTimer timers;
  StartTrayTimer(timers);
  // At 350 ms a step, a full blink of ten steps takes 3.5 seconds.
  EXPECT_EQ(timers.running, (std::map<unsigned, unsigned>{{111u, 350u}}));
  StopTrayTimer(timers);
  EXPECT_FALSE(timers.IsRunning(111));
}

}  // namespace
}  // namespace tavrix
