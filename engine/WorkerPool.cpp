#include "engine/WorkerPool.h"

#include "platform/Paths.h"

namespace tavrix {

WorkerPool::WorkerPool(ConversionSteps& steps, WindowPort& window, ShutdownState& shutdown,
                       ToolLauncher& launcher)
    : steps_(steps), window_(window), shutdown_(shutdown), launcher_(launcher) {}

WorkerPool::~WorkerPool() {
  PostQuit();
  Join();
}

bool WorkerPool::Start() {
  auto worker = std::make_unique<CWrkThread>(steps_, window_, shutdown_, share_, false);
  if (!worker->Start()) return false;
  workers_.push_back(std::move(worker));
  return true;
}

void WorkerPool::Grow(int workers) {
  if (size() >= workers || growFailed_ || workers_.empty()) return;
  // Workers in folders of their own still look for tools in the run's current folder.
  launcher_.programs().PinCurrentFolder(CurrentFolder());
  share_.ownFolders.store(true);
  for (int added = size(); added < workers; ++added) {
    auto worker = std::make_unique<CWrkThread>(steps_, window_, shutdown_, share_, true);
    if (claims_) worker->UseResultClaims(*claims_);
    if (!worker->Start()) {
      growFailed_ = true;  // the ones there do the work
      return;
    }
    workers_.push_back(std::move(worker));
  }
}

void WorkerPool::UseResultClaims(ResultPathClaims& claims) {
  claims_ = &claims;
  for (const auto& worker : workers_) worker->UseResultClaims(claims);
}

void WorkerPool::PostJob(std::unique_ptr<JobRecord> job, int workers) {
  if (!job) return;
  if (workers > 1) {
    Grow(workers);
    // Workers in folders of their own resolve paths against the run's folder, not theirs.
    job->sourcePath = MakeAbsolute(job->sourcePath);
    if (!job->targetBase.empty()) job->targetBase = MakeAbsolute(job->targetBase);
  }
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
