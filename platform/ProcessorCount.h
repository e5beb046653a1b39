#pragma once
// How many processors this process may keep busy: its affinity mask, bounded by a cgroup CPU quota.
#include <optional>
#include <string_view>

namespace tavrix {

// The processors of this process's affinity mask, lowered to the quota of its cgroup (v2
// cpu.max, this group's and its parents') where one is set; at least 1. Worked out once.
int UsableProcessors();

// The whole processors a cgroup v2 "cpu.max" line grants ("150000 100000" is 2); nothing for
// "max" or a line that cannot be read.
std::optional<int> QuotaProcessors(std::string_view cpuMax);

}  // namespace tavrix
