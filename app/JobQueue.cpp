#include "app/JobQueue.h"

namespace tavrix {

void JobQueue::Append(std::unique_ptr<JobRecord> job) {
  jobQueue_.push_back(std::move(job));
  ++pendingJobCount_;
}

void JobQueue::HandOff() {
  if (!post_) return;
  while (!jobQueue_.empty() && jobsOut_ < (capacity_ ? capacity_() : 1)) {
    ++jobsOut_;
    std::unique_ptr<JobRecord> head = std::move(jobQueue_.front());
    jobQueue_.pop_front();
    post_(std::move(head));
  }
}

void JobQueue::ResultLogged() {
  if (pendingJobCount_ > 0) --pendingJobCount_;
  if (jobsOut_ > 0) --jobsOut_;
}

}  // namespace tavrix
