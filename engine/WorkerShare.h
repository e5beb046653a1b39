#pragma once
// What the workers of one run share: the one queue they all take jobs from, in the order the
// window hands them over, and the count of busy workers that decides when the caption goes back
// to the drop prompt.
#include <atomic>
#include <mutex>

#include "engine/JobRecord.h"
#include "platform/MessageQueue.h"

namespace tavrix {

struct WorkerShare {
  MessageQueue<JobRecord> queue;
  std::mutex windowMutex;  // a job's start and end reach the window in the order they happened
  int busyWorkers = 0;     // guarded by windowMutex
  // Set once several workers run: a worker without a folder of its own makes one before its
  // next job.
  std::atomic<bool> ownFolders{false};
};

}  // namespace tavrix
