// The processors --jobs 0 counts: the affinity mask, bounded by a cgroup CPU quota.
#include <gtest/gtest.h>
#include <sched.h>

#include "platform/ProcessorCount.h"

namespace tavrix {
namespace {

// Quota over period, rounded up: 150000 / 100000 = 1.5 gives 2, and 0.5 gives 1. "max", a zero or
// a malformed line means no quota.
TEST(ProcessorCountTest, CpuMaxLinesGiveWholeProcessorsOrNoQuota) {
  const struct {
    const char* line;
    std::optional<int> processors;
  } kCases[] = {
      {"max 100000\n", std::nullopt}, {"200000 100000\n", 2},     {"150000 100000", 2},
      {"50000 100000\n", 1},          {"100000 100000", 1},       {"", std::nullopt},
      {"12x 100000", std::nullopt},   {"0 100000", std::nullopt}, {"100000", std::nullopt},
      {"400000 0", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(QuotaProcessors(c.line), c.processors) << '"' << c.line << '"';
}

TEST(ProcessorCountTest, NeverMoreThanTheAffinityMaskAllows) {
  // Pid 0 asks for the calling thread's mask.
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
  EXPECT_GE(UsableProcessors(), 1);
  // This is only an upper bound, because a quota may lower the count further.
  EXPECT_LE(UsableProcessors(), CPU_COUNT(&set));
}

}  // namespace
}  // namespace tavrix
