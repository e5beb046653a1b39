#pragma once
// The number of workers the setting Workers asks for.
#include <algorithm>

#include "platform/ProcessorCount.h"

namespace tavrix {

inline constexpr int kMaxWorkers = 64;

// 0 is one per processor this process may run on; the result is between 1 and kMaxWorkers.
inline int WorkerCount(int setting) {
  const int wanted = setting == 0 ? UsableProcessors() : setting;
  return std::clamp(wanted, 1, kMaxWorkers);
}

}  // namespace tavrix
