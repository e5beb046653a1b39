#include "app/JobQueue.h"

namespace tavrix {

void JobQueue::Append(std::unique_ptr<JobRecord> job) {
  jobQueue_.push_back(std::move(job));
  ++pendingJobCount_;
}

void JobQueue::HandOff() {
  if (!post_) return;
  while (!jobQueue_.empty() && jobsOut_ < (capacity_ ? capacity_() : 1) + (ahead_ ? ahead_->count : 0)) {
    ++jobsOut_;
    std::unique_ptr<JobRecord> head = std::move(jobQueue_.front());
    jobQueue_.pop_front();
    head->jobsAhead = ahead_;
    post_(std::move(head));
  }
}

void JobQueue::Drop() {
  jobQueue_.clear();
  if (ahead_) ahead_->dropped.store(true);
}

void JobQueue::ResultLogged() {
  if (pendingJobCount_ > 0) --pendingJobCount_;
  if (jobsOut_ > 0) --jobsOut_;
}

}  // namespace tavrix
