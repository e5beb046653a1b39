#pragma once
// The window's queue of jobs waiting for the workers, handed over in order, one job to each
// worker at a time (one worker unless told otherwise).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/JobRecord.h"

namespace tavrix {

class JobQueue {
 public:
  // Posts a record to the worker (WM_COMMAND 1); the record then belongs to the worker.
  using PostToWorker = std::function<void(std::unique_ptr<JobRecord>)>;

  // How many jobs may be out with the workers at once, asked at every hand-over.
  using WorkerCapacity = std::function<int()>;

  static int OneWorker() { return 1; }

  explicit JobQueue(PostToWorker post, WorkerCapacity capacity = OneWorker)
      : post_(std::move(post)), capacity_(std::move(capacity)) {}

  // Appends a record and counts it as pending.
  void Append(std::unique_ptr<JobRecord> job);
  // Gives the head of the queue to the workers while fewer jobs than the capacity are out.
  void HandOff();
  // A job's result line has been written: one job fewer pending, a worker is free again.
  void ResultLogged();

  int pendingJobCount() const { return pendingJobCount_; }
  bool workerIdle() const { return jobsOut_ == 0; }
  int jobsOut() const { return jobsOut_; }
  std::size_t queued() const { return jobQueue_.size(); }
  // Forgets the jobs still waiting (the window is closing).
  void Drop();

 private:
  PostToWorker post_;
  WorkerCapacity capacity_;
  // A waiting job: its own paths, and the options it shares with the jobs queued next to it.
  struct QueuedJob {
    std::shared_ptr<const JobOptions> options;
    std::string sourcePath;
    std::string outputPath;
    std::string targetBase;
    std::string sourceExt;
    std::uint64_t claimId = 0;
  };
  std::deque<QueuedJob> jobQueue_;
  std::shared_ptr<const JobOptions> lastOptions_;
  int jobsOut_ = 0;
  int pendingJobCount_ = 0;
};

}  // namespace tavrix
