#pragma once
// The workers of a run, every one the same shape: the first one starts with the application;
// more are added once the window hands over jobs with the setting Workers above 1. All of them
// take jobs from one queue in the order they were handed over.
#include <memory>
#include <vector>

#include "engine/CWrkThread.h"
#include "engine/ResultBlockSource.h"
#include "engine/ResultPathClaims.h"
#include "engine/ToolLauncher.h"
#include "engine/WorkerShare.h"

namespace tavrix {

class WorkerPool {
 public:
  // `claims`: the run's result-path claims, which every worker checks and releases.
  WorkerPool(ConversionSteps& steps, WindowPort& window, ShutdownState& shutdown, ToolLauncher& launcher,
             ResultPathClaims& claims);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Starts the first worker; false when it cannot. From now on tools are looked for in the
  // current folder of this moment, the run's, wherever a worker works.
  bool Start();
  // Window thread: hands a job, its paths made absolute, to whichever worker is free first, with
  // up to `workers` of them (more are started now when fewer run; one that cannot be started
  // leaves the others).
  void PostJob(std::unique_ptr<JobRecord> job, int workers);
  // Every worker quits after its current job.
  void PostQuit();
  void Join();

  CWrkThread* first() { return workers_.empty() ? nullptr : workers_.front().get(); }
  int size() const { return static_cast<int>(workers_.size()); }

 private:
  bool AddWorker();
  void Grow(int workers);

  ConversionSteps& steps_;
  WindowPort& window_;
  ShutdownState& shutdown_;
  ToolLauncher& launcher_;
  ResultPathClaims& claims_;
  HeapResultBlocks blocks_;
  WorkerShare share_;
  std::vector<std::unique_ptr<CWrkThread>> workers_;
  bool growFailed_ = false;
};

}  // namespace tavrix
