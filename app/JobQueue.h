#pragma once
// The window's queue of jobs waiting for the worker, handed over strictly one at a time.
#include <deque>
#include <functional>
#include <memory>

#include "engine/JobRecord.h"

namespace tavrix {

class JobQueue {
 public:
  // Posts a record to the worker (WM_COMMAND 1); the record then belongs to the worker.
  using PostToWorker = std::function<void(std::unique_ptr<JobRecord>)>;

  explicit JobQueue(PostToWorker post) : post_(std::move(post)) {}

  // Appends a record and counts it as pending.
  void Append(std::unique_ptr<JobRecord> job);
  // Gives the head of the queue to the worker when the worker holds no job.
  void HandOff();
  // A job's result line has been written: one job fewer pending, the worker is idle again.
  void ResultLogged();

  int pendingJobCount() const { return pendingJobCount_; }
  bool workerIdle() const { return workerIdle_ != 0; }
  std::size_t queued() const { return jobQueue_.size(); }
  // Forgets the jobs still waiting (the window is closing).
  void Drop() { jobQueue_.clear(); }

 private:
  PostToWorker post_;
  std::deque<std::unique_ptr<JobRecord>> jobQueue_;
  int workerIdle_ = 1;
  int pendingJobCount_ = 0;
};

}  // namespace tavrix
