// The main window with the setting Workers above 1: as many jobs handed over at once, in drop
// order; result lines as the jobs end; the tray counts the jobs not yet finished and blinks
// after the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/ProcessorCount.h"
#include "tests/app/MainWindowFixture.h"

namespace tavrix {
namespace {

class ParallelWindowTest : public test::MainWindowFixture {
 protected:
  // The worker reports the job handed over `index`-th (0 the first).
  void FinishJob(std::size_t index, int code = 0) {
    auto block = std::make_unique<ResultBlock>();
    block->code = code;
    block->name = FileNamePart(posted.at(index)->sourcePath);
    window->OnResult(std::move(block));
  }
  std::vector<std::string> PostedNames() const {
    std::vector<std::string> names;
    for (const auto& job : posted) names.push_back(FileNamePart(job->sourcePath));
    return names;
  }
};

TEST_F(ParallelWindowTest, HandsOverAsManyJobsAsWorkersAndLogsResultsAsTheyEnd) {
  Start("Type=3\nWorkers=3\n");
  ASSERT_TRUE(
      window->OnDropFiles({File("a.wav"), File("b.wav"), File("c.wav"), File("d.wav"), File("e.wav")}));
  EXPECT_EQ(PostedNames(), (std::vector<std::string>{"a.wav", "b.wav", "c.wav"}));
  EXPECT_EQ(window->pendingJobCount(), 5);

  FinishJob(1);  // b ends first
  EXPECT_EQ(Log().back(), "b.wav [Ok]");
  EXPECT_EQ(PostedNames().back(), "d.wav");
  EXPECT_EQ(window->pendingJobCount(), 4);
  FinishJob(0, 1001001);
  EXPECT_EQ(Log().back(), "a.wav [Ошибка: Не запустился ReplayGain]");
  EXPECT_EQ(PostedNames().back(), "e.wav");
  for (std::size_t i : {4u, 2u, 3u}) FinishJob(i);

  EXPECT_EQ(Log(), (std::vector<std::string>{"a.wav", "b.wav", "c.wav", "d.wav", "e.wav", "b.wav [Ok]",
                                             "a.wav [Ошибка: Не запустился ReplayGain]", "e.wav [Ok]",
                                             "c.wav [Ok]", "d.wav [Ok]"}));
  EXPECT_EQ(posted.size(), 5u);
  EXPECT_EQ(window->pendingJobCount(), 0);
  EXPECT_EQ(window->tray().TrayBlinkCount(), 10);
}

TEST_F(ParallelWindowTest, ZeroWorkersIsOnePerUsableProcessorAndOneKeepsOneJobOut) {
  Start("Type=3\nWorkers=0\n");
  std::vector<std::string> files;
  for (int i = 0; i < 80; ++i) files.push_back(File(std::to_string(i) + ".wav"));
  ASSERT_TRUE(window->OnDropFiles(files));
  EXPECT_EQ(posted.size(), std::min<std::size_t>(static_cast<std::size_t>(UsableProcessors()), 64u));

  settings.Workers = 1;  // as the advanced dialog stores it: the jobs out finish, one at a time follows
  const std::size_t out = posted.size();
  for (std::size_t i = 0; i < out; ++i) FinishJob(i);
  EXPECT_EQ(posted.size(), out + 1);
}

}  // namespace
}  // namespace tavrix
