#pragma once
// The life of the process: start the worker, run the main window, shut down in order.
#include <functional>
#include <memory>

#include "engine/CWrkThread.h"
#include "engine/ResultPathClaims.h"
#include "engine/ToolLauncher.h"
#include "engine/WorkerPool.h"
#include "engine/WorkerState.h"

namespace tavrix {

class CBatchApp {
 public:
  // `claims`: the run's result-path claims, handed to every worker.
  CBatchApp(ConversionSteps& steps, WindowPort& window, ToolLauncher& launcher, ShutdownState& shutdown,
            ResultPathClaims& claims);
  ~CBatchApp();

  // Start-up: clears the running-tool record, takes the shutdown signal, starts the worker, then
  // runs `runMainWindow` (the modal main window) and returns when it ends. False when the
  // worker cannot be started; the window is then never run.
  bool InitInstance(const std::function<void(CWrkThread& worker)>& runMainWindow);
  // Shutdown: releases the signal, posts quit, ends every running tool with 1001, stops the
  // iTunes wait and waits for every worker. Returns the process exit code (0).
  int ExitInstance();

  CWrkThread* workerThread() { return workers_ ? workers_->first() : nullptr; }
  // Every worker of the run (the first one is workerThread()).
  WorkerPool* workers() { return workers_.get(); }
  ShutdownState& shutdown() { return shutdown_; }

 private:
  ConversionSteps& steps_;
  WindowPort& window_;
  ToolLauncher& launcher_;
  ShutdownState& shutdown_;
  ResultPathClaims& claims_;
  std::unique_ptr<WorkerPool> workers_;
};

}  // namespace tavrix
