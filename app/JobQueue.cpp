#include "app/JobQueue.h"

namespace tavrix {

void JobQueue::Append(std::unique_ptr<JobRecord> job) {
  jobQueue_.push_back(std::move(job));
  ++pendingJobCount_;
}

void JobQueue::HandOff() {
  if (workerIdle_ == 0 || jobQueue_.empty() || !post_) return;
  workerIdle_ = 0;
  std::unique_ptr<JobRecord> head = std::move(jobQueue_.front());
  jobQueue_.pop_front();
  post_(std::move(head));
}

void JobQueue::ResultLogged() {
  if (pendingJobCount_ > 0) --pendingJobCount_;
  workerIdle_ = 1;
}

}  // namespace tavrix
