#include "engine/ResultPathClaims.h"

#include <algorithm>

#include "engine/ResultCodes.h"

namespace tavrix {

ResultPathClaims::JobId ResultPathClaims::Claim(const std::string& sourcePath,
                                                const std::optional<std::string>& resultPath) {
  Entry entry;
  entry.source = IdentifyFile(sourcePath);
  if (resultPath) entry.result = IdentifyFile(*resultPath);
  std::lock_guard lock(mutex_);
  // An earlier job whose result is this job's source can never run: that source stays pending
  // until this job has ended. It gives the name up now, so this job keeps its own result and no
  // worker's timing can let the earlier one write over the source later.
  for (Entry& other : entries_) {
    if (other.pending && other.holdsResult && SameIdentity(*other.result, entry.source)) {
      other.holdsResult = false;
      other.resultIsLaterSource = true;
    }
  }
  entry.holdsResult = entry.result && std::none_of(entries_.begin(), entries_.end(), [&](const Entry& other) {
                        return other.holdsResult && SameIdentity(*other.result, *entry.result);
                      });
  entry.id = ++lastId_;
  entries_.push_back(std::move(entry));
  return lastId_;
}

void ResultPathClaims::Release(JobId id) {
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_)
    if (entry.id == id) entry.pending = false;
  if (std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.pending; }))
    entries_.clear();
}

bool ResultPathClaims::IsPendingSource(const std::string& path, JobId except) const {
  const FileIdentity identity = IdentifyFile(path);
  std::lock_guard lock(mutex_);
  return PendingSourceLocked(identity, except);
}

int ResultPathClaims::CheckBeforeRun(JobId id) const {
  std::lock_guard lock(mutex_);
  const Entry* entry = Find(id);
  if (entry == nullptr || !entry->result) return kOk;
  if (entry->resultIsLaterSource) return kResultIsQueuedSource;
  if (!entry->holdsResult) return kResultNameTaken;
  if (PendingSourceLocked(*entry->result, id)) return kResultIsQueuedSource;
  return kOk;
}

const ResultPathClaims::Entry* ResultPathClaims::Find(JobId id) const {
  for (const Entry& entry : entries_)
    if (entry.id == id) return &entry;
  return nullptr;
}

bool ResultPathClaims::PendingSourceLocked(const FileIdentity& path, JobId except) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.pending && e.id != except && SameIdentity(e.source, path);
  });
}

}  // namespace tavrix
