#include "platform/ProcessorCount.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <thread>

namespace tavrix {

namespace {

constexpr const char* kCgroupRoot = "/sys/fs/cgroup";

std::optional<long long> Number(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int AffinityProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}

// This process's cgroup v2 folder ("0::/path" in /proc/self/cgroup), empty when there is none.
std::string OwnCgroup() {
  std::ifstream in("/proc/self/cgroup");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("0::", 0) == 0) return line.substr(3);
  return {};
}

std::optional<int> CgroupQuota() {
  std::string group = OwnCgroup();
  if (group.empty()) return std::nullopt;
  std::optional<int> lowest;
  // A parent's quota bounds its children too.
  for (;;) {
    std::ifstream in(std::string(kCgroupRoot) + group + "/cpu.max");
    std::string line;
    if (in && std::getline(in, line)) {
      if (const std::optional<int> quota = QuotaProcessors(line))
        lowest = std::min(lowest.value_or(*quota), *quota);
    }
    const std::size_t slash = group.find_last_of('/');
    if (slash == std::string::npos || group == "/") break;
    group = slash == 0 ? "/" : group.substr(0, slash);
  }
  return lowest;
}

int WorkOut() {
  int processors = AffinityProcessors();
  if (const std::optional<int> quota = CgroupQuota()) processors = std::min(processors, *quota);
  return std::max(processors, 1);
}

}  // namespace

std::optional<int> QuotaProcessors(std::string_view cpuMax) {
  while (!cpuMax.empty() && (cpuMax.back() == '\n' || cpuMax.back() == ' ')) cpuMax.remove_suffix(1);
  const std::size_t blank = cpuMax.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::optional<long long> quota = Number(cpuMax.substr(0, blank));
  const std::optional<long long> period = Number(cpuMax.substr(blank + 1));
  if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;  // "max" among them
  return static_cast<int>(std::max<long long>(1, (*quota + *period - 1) / *period));
}

int UsableProcessors() {
  static const int processors = WorkOut();
  return processors;
}

}  // namespace tavrix
