#pragma once
// The workers of a run: the first one starts with the application; more are added, each with a
// folder of its own, once the window hands over jobs with the setting Workers above 1. All of
// them take jobs from one queue in the order they were handed over.
#include <memory>
#include <vector>

#include "engine/CWrkThread.h"
#include "engine/ToolLauncher.h"
#include "engine/WorkerShare.h"

namespace tavrix {

class WorkerPool {
 public:
  WorkerPool(ConversionSteps& steps, WindowPort& window, ShutdownState& shutdown, ToolLauncher& launcher);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Starts the first worker, which works in the program's own folder; false when it cannot.
  bool Start();
  // Window thread: hands a job to whichever worker is free first, with up to `workers` of them
  // (more are started now when fewer run; one that cannot be started leaves the others).
  void PostJob(std::unique_ptr<JobRecord> job, int workers);
  // The run's result-path claims, for every worker there is and every one started later.
  void UseResultClaims(ResultPathClaims& claims);
  // Every worker quits after its current job.
  void PostQuit();
  void Join();

  CWrkThread* first() { return workers_.empty() ? nullptr : workers_.front().get(); }
  int size() const { return static_cast<int>(workers_.size()); }

 private:
  void Grow(int workers);

  ConversionSteps& steps_;
  WindowPort& window_;
  ShutdownState& shutdown_;
  ToolLauncher& launcher_;
  WorkerShare share_;
  std::vector<std::unique_ptr<CWrkThread>> workers_;
  bool growFailed_ = false;
  ResultPathClaims* claims_ = nullptr;
};

}  // namespace tavrix
