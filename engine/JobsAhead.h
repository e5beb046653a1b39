#pragma once
// Jobs the window hands to the workers ahead of the results it waits for, so that a worker goes
// straight on to its next job instead of waiting, between every two files, for the window thread
// to log the result and hand the next one over. Nothing else changes: the caption still goes back
// to the drop prompt between two files, and a job handed ahead that no worker has begun is
// dropped with the window's queue.
#include <atomic>

namespace tavrix {

struct JobsAhead {
  explicit JobsAhead(int jobs) : count(jobs) {}
  const int count;                   // jobs out beyond one per worker
  std::atomic<bool> dropped{false};  // the window has dropped its queue
};

}  // namespace tavrix
