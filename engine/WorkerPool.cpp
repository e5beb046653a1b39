#include "engine/WorkerPool.h"

#include "platform/Paths.h"

namespace tavrix {

WorkerPool::WorkerPool(ConversionSteps& steps, WindowPort& window, ShutdownState& shutdown,
                       ToolLauncher& launcher, ResultPathClaims& claims)
    : steps_(steps), window_(window), shutdown_(shutdown), launcher_(launcher), claims_(claims) {}

WorkerPool::~WorkerPool() {
  PostQuit();
  Join();
}

bool WorkerPool::Start() {
  // Workers in folders of their own still look for tools in the run's current folder.
  launcher_.programs().PinCurrentFolder(CurrentFolder());
  return AddWorker();
}

bool WorkerPool::AddWorker() {
  auto worker = std::make_unique<CWrkThread>(steps_, window_, shutdown_, share_, claims_, blocks_);
  if (!worker->Start()) return false;
  workers_.push_back(std::move(worker));
  return true;
}

void WorkerPool::Grow(int workers) {
  if (growFailed_ || workers_.empty()) return;
  while (size() < workers) {
    if (!AddWorker()) {
      growFailed_ = true;  // the ones there do the work
      return;
    }
  }
}

void WorkerPool::PostJob(std::unique_ptr<JobRecord> job, int workers) {
  if (!job) return;
  Grow(workers);
  MakeJobPathsAbsolute(*job);
  share_.queue.Post(kWmCommand, kJobCommand, std::move(job));
}

void WorkerPool::PostQuit() {
  // Each quit command ends one worker.
  for (const auto& worker : workers_)
    if (worker->Joinable()) share_.queue.Post(kWmCommand, kQuitCommand);
}

void WorkerPool::Join() {
  for (const auto& worker : workers_) worker->Join();
}

}  // namespace tavrix
