#pragma once
// What the workers of one run share: the one queue they all take jobs from, in the order the
// window hands them over, the count of busy workers that decides when the caption goes back
// to the drop prompt, and who works in the run's own folder.
#include <mutex>

#include "engine/JobRecord.h"
#include "platform/MessageQueue.h"

namespace tavrix {

struct WorkerShare {
  MessageQueue<JobRecord> queue;
  std::mutex windowMutex;  // a job's start and end reach the window in the order they happened
  int busyWorkers = 0;     // guarded by windowMutex
  std::mutex folderMutex;
  int workers = 0;              // started and not yet ended; guarded by folderMutex
  bool runFolderTaken = false;  // a worker has the run's folder as its own; guarded by folderMutex
};

}  // namespace tavrix
