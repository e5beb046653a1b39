#include "engine/ResultPathClaims.h"

#include "engine/ResultCodes.h"

namespace tavrix {

void ResultPathClaims::FileIndex::Add(const FileIdentity& file, JobId id) {
  byPath.emplace(file.canonical, id);
  if (file.inode) byInode.emplace(*file.inode, id);
}

void ResultPathClaims::FileIndex::Remove(const FileIdentity& file, JobId id) {
  auto [from, to] = byPath.equal_range(file.canonical);
  for (auto it = from; it != to; ++it) {
    if (it->second == id) {
      byPath.erase(it);
      break;
    }
  }
  if (!file.inode) return;
  auto [first, last] = byInode.equal_range(*file.inode);
  for (auto it = first; it != last; ++it) {
    if (it->second == id) {
      byInode.erase(it);
      break;
    }
  }
}

ResultPathClaims::JobId ResultPathClaims::FileIndex::Find(const FileIdentity& file, JobId except) const {
  auto [from, to] = byPath.equal_range(file.canonical);
  for (auto it = from; it != to; ++it)
    if (it->second != except) return it->second;
  if (!file.inode) return 0;
  auto [first, last] = byInode.equal_range(*file.inode);
  for (auto it = first; it != last; ++it)
    if (it->second != except) return it->second;
  return 0;
}

void ResultPathClaims::FileIndex::Clear() {
  byPath.clear();
  byInode.clear();
}

ResultPathClaims::JobId ResultPathClaims::Claim(const std::string& sourcePath,
                                                const std::optional<std::string>& resultPath) {
  Entry entry;
  entry.source = IdentifyFile(sourcePath);
  if (resultPath) entry.result = IdentifyFile(*resultPath);
  std::lock_guard lock(mutex_);
  const JobId id = ++lastId_;
  // An earlier job whose result is this job's source can never run: that source stays pending
  // until this job has ended. It gives the name up now, so this job keeps its own result and no
  // worker's timing can let the earlier one write over the source later.
  while (const JobId holder = heldResults_.Find(entry.source, 0)) {
    const auto it = pending_.find(holder);
    if (it == pending_.end()) break;  // an ended job's result stays its own
    heldResults_.Remove(*it->second.result, holder);
    it->second.holdsResult = false;
    it->second.resultIsLaterSource = true;
  }
  entry.holdsResult = entry.result && heldResults_.Find(*entry.result, 0) == 0;
  if (entry.holdsResult) heldResults_.Add(*entry.result, id);
  pendingSources_.Add(entry.source, id);
  pending_.emplace(id, std::move(entry));
  return id;
}

void ResultPathClaims::Release(JobId id) {
  std::lock_guard lock(mutex_);
  const auto it = pending_.find(id);
  if (it == pending_.end()) return;
  pendingSources_.Remove(it->second.source, id);
  pending_.erase(it);
  if (pending_.empty()) {
    pendingSources_.Clear();
    heldResults_.Clear();
  }
}

bool ResultPathClaims::IsPendingSource(const std::string& path, JobId except) const {
  const FileIdentity identity = IdentifyFile(path);
  std::lock_guard lock(mutex_);
  return pendingSources_.Find(identity, except) != 0;
}

int ResultPathClaims::CheckBeforeRun(JobId id) const {
  std::lock_guard lock(mutex_);
  const auto it = pending_.find(id);
  if (it == pending_.end() || !it->second.result) return kOk;
  const Entry& entry = it->second;
  if (entry.resultIsLaterSource) return kResultIsQueuedSource;
  if (!entry.holdsResult) return kResultNameTaken;
  if (pendingSources_.Find(*entry.result, id) != 0) return kResultIsQueuedSource;
  return kOk;
}

}  // namespace tavrix
