#include "app/JobQueue.h"

namespace tavrix {

void JobQueue::Append(std::unique_ptr<JobRecord> job) {
  if (!job) return;
  const JobOptions& options = *job;
  if (!lastOptions_ || !(*lastOptions_ == options))
    lastOptions_ = std::make_shared<const JobOptions>(options);
  jobQueue_.push_back(QueuedJob{lastOptions_, std::move(job->sourcePath), std::move(job->outputPath),
                                std::move(job->targetBase), std::move(job->sourceExt), job->claimId});
  ++pendingJobCount_;
}

void JobQueue::HandOff() {
  if (!post_) return;
  while (!jobQueue_.empty() && jobsOut_ < capacity_()) {
    ++jobsOut_;
    QueuedJob& next = jobQueue_.front();
    auto head = std::make_unique<JobRecord>();
    static_cast<JobOptions&>(*head) = *next.options;
    head->sourcePath = std::move(next.sourcePath);
    head->outputPath = std::move(next.outputPath);
    head->targetBase = std::move(next.targetBase);
    head->sourceExt = std::move(next.sourceExt);
    head->claimId = next.claimId;
    jobQueue_.pop_front();
    post_(std::move(head));
  }
}

void JobQueue::Drop() {
  jobQueue_.clear();
  lastOptions_.reset();
}

void JobQueue::ResultLogged() {
  if (pendingJobCount_ > 0) --pendingJobCount_;
  if (jobsOut_ > 0) --jobsOut_;
}

}  // namespace tavrix
