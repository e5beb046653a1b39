// The progress line's numbers: files done of the total, failures, the share of the sources' bytes
// and the time left, as jobs are queued, handed out and finished; and the window giving them to
// its port.
#include <gtest/gtest.h>

#include "app/DropProgress.h"
#include "tests/app/MainWindowFixture.h"

namespace tavrix {
namespace {

using std::chrono::seconds;

// A clock the test moves.
struct TestClock {
  std::chrono::steady_clock::time_point now{};
  DropProgress::Clock clock() {
    return [this] { return now; };
  }
  void Advance(int s) { now += seconds(s); }
};

TEST(DropProgressText, SaysHowFarTheFilesHaveGot) {
  struct Case {
    DropProgressState state;
    const char* text;
    int permille;
  };
  const Case cases[] = {
      {{}, "", 0},
      {{.done = 0, .total = 3, .bytesTotal = 900, .left = std::nullopt}, "Файлы: 0 из 3, ошибок: 0", 0},
      {{.done = 1, .total = 3, .failed = 1, .bytesDone = 100, .bytesTotal = 900, .left = seconds(90)},
       "Файлы: 1 из 3, ошибок: 1, осталось около 1:30",
       111},
      {{.done = 2, .total = 4, .left = seconds(3725)},
       "Файлы: 2 из 4, ошибок: 0, осталось около 1:02:05",
       500},
      {{.done = 3,
        .total = 3,
        .failed = 2,
        .bytesDone = 900,
        .bytesTotal = 900,
        .elapsed = seconds(65),
        .left = std::nullopt},
       "Файлы: 3 из 3, ошибок: 2, за 1:05",
       1000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DropProgressText(c.state), c.text);
    EXPECT_EQ(DropProgressPermille(c.state), c.permille) << c.text;
  }
}

TEST(DropProgress, TheTimeLeftFollowsTheBytesDoneAndCountsDownBetweenResults) {
  TestClock clock;
  DropProgress progress(clock.clock());
  for (const std::uint64_t bytes : {100, 300, 600}) progress.Queued(bytes);
  progress.HandedOut("/music/a.wav");
  EXPECT_EQ(progress.State().total, 3);
  EXPECT_FALSE(progress.State().left) << "nothing is known before the first result";

  clock.Advance(10);
  progress.Finished("a.wav", 0);
  progress.HandedOut("/music/b.wav");
  DropProgressState state = progress.State();
  EXPECT_EQ(state.done, 1);
  EXPECT_EQ(state.bytesDone, 100u);
  ASSERT_TRUE(state.left);
  EXPECT_EQ(*state.left, seconds(90));  // 10 s for 100 bytes, 800 to go
  clock.Advance(5);
  EXPECT_EQ(*progress.State().left, seconds(85));
  EXPECT_EQ(progress.State().elapsed, seconds(15));

  clock.Advance(5);
  progress.Finished("b.wav", 1001012);
  progress.HandedOut("/music/c.wav");
  state = progress.State();
  EXPECT_EQ(state.failed, 1);
  EXPECT_EQ(*state.left, seconds(30));  // 20 s for 400 bytes, 600 to go

  clock.Advance(100);  // slower than the estimate: the time left stays at zero, not below
  EXPECT_EQ(*progress.State().left, seconds(0));
  progress.Finished("c.wav", 0);
  state = progress.State();
  EXPECT_EQ(state.done, 3);
  EXPECT_EQ(state.elapsed, seconds(120));
  EXPECT_EQ(DropProgressText(state), "Файлы: 3 из 3, ошибок: 1, за 2:00");
}

TEST(DropProgress, ResultsOfSeveralWorkersCountTheirOwnSources) {
  TestClock clock;
  DropProgress progress(clock.clock());
  progress.Queued(1000);
  progress.Queued(10);
  progress.HandedOut("/a/long.flac");
  progress.HandedOut("/a/short.flac");
  clock.Advance(1);
  progress.Finished("short.flac", 0);
  EXPECT_EQ(progress.State().bytesDone, 10u);
  progress.Finished("long.flac", 0);
  EXPECT_EQ(progress.State().bytesDone, 1010u);
}

TEST(DropProgress, FilesQueuedWhileItRunsJoinItAndAfterItStartANewCount) {
  TestClock clock;
  DropProgress progress(clock.clock());
  progress.Queued(10);
  progress.HandedOut("/x/1.wav");
  progress.Queued(10);  // a second drop while the first runs
  EXPECT_EQ(progress.State().total, 2);
  for (const char* name : {"1.wav", "2.wav"}) {
    if (std::string(name) == "2.wav") progress.HandedOut("/x/2.wav");
    clock.Advance(3);
    progress.Finished(name, 10000);
  }
  EXPECT_EQ(progress.State().done, 2);
  EXPECT_EQ(progress.State().failed, 2);

  clock.Advance(60);
  progress.Queued(5);  // the window was idle: a new count
  const DropProgressState state = progress.State();
  EXPECT_EQ(state.total, 1);
  EXPECT_EQ(state.done, 0);
  EXPECT_EQ(state.failed, 0);
  EXPECT_EQ(state.bytesTotal, 5u);
  EXPECT_EQ(state.elapsed, seconds(0));
}

// Within one drop the count goes on though the drop's early jobs have all finished before its
// next file is queued; after the drop an idle window starts a new one.
TEST(DropProgress, ADropTakenWhileItsEarlyJobsFinishIsOneCount) {
  TestClock clock;
  DropProgress progress(clock.clock());
  progress.BeginDrop();
  progress.Queued(10);
  progress.HandedOut("/x/1.wav");
  clock.Advance(2);
  progress.Finished("1.wav", 0);
  progress.Queued(20);
  progress.EndDrop();
  DropProgressState state = progress.State();
  EXPECT_EQ(state.total, 2);
  EXPECT_EQ(state.done, 1);
  EXPECT_EQ(state.bytesTotal, 30u);
  EXPECT_EQ(state.bytesDone, 10u);

  progress.HandedOut("/x/2.wav");
  progress.Finished("2.wav", 0);
  progress.BeginDrop();
  progress.Queued(5);
  state = progress.State();
  EXPECT_EQ(state.total, 1);
  EXPECT_EQ(state.done, 0);
}

class DropProgressWindowTest : public test::MainWindowFixture {};

TEST_F(DropProgressWindowTest, TheWindowShowsADropCountedToItsEnd) {
  Start("Type=3\n");
  test::WriteFileOfSize(dir / "a.wav", 3000);
  test::WriteFileOfSize(dir / "b.wav", 1000);
  test::WriteFileOfSize(dir / "c.wav", 4000);
  ASSERT_TRUE(window->OnDropFiles({dir / "a.wav", dir / "b.wav", dir / "c.wav"}));
  // The drop is shown once, whole: not once per file queued.
  ASSERT_EQ(progress.states.size(), 1u);
  EXPECT_EQ(progress.states.back().total, 3);
  EXPECT_EQ(progress.states.back().bytesTotal, 8000u);

  const int codes[] = {0, 1001012, 0};
  for (int i = 0; i < 3; ++i) {
    Finish(codes[i]);
    EXPECT_EQ(progress.states.back().done, i + 1);
  }
  const DropProgressState& last = progress.states.back();
  EXPECT_EQ(last.failed, 1);
  EXPECT_EQ(last.bytesDone, 8000u);
  EXPECT_EQ(DropProgressPermille(last), 1000);
  EXPECT_TRUE(DropProgressText(last).starts_with("Файлы: 3 из 3, ошибок: 1, за "));

  // The ticks redraw it only while jobs are pending.
  const std::size_t shown = progress.states.size();
  window->OnTimer(kTrayTimerId);
  EXPECT_EQ(progress.states.size(), shown);
}

}  // namespace
}  // namespace tavrix
