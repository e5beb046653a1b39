#include "engine/ResultPathClaims.h"

#include "engine/ResultCodes.h"
#include "platform/Paths.h"

namespace tavrix {

namespace {

template <typename Index, typename Key>
void EraseOne(Index& index, const Key& key, ResultPathClaims::JobId id) {
  auto [from, to] = index.equal_range(key);
  for (auto it = from; it != to; ++it) {
    if (it->second == id) {
      index.erase(it);
      return;
    }
  }
}

template <typename Index, typename Key>
ResultPathClaims::JobId FindOther(const Index& index, const Key& key, ResultPathClaims::JobId except) {
  auto [from, to] = index.equal_range(key);
  for (auto it = from; it != to; ++it)
    if (it->second != except) return it->second;
  return 0;
}

}  // namespace

void ResultPathClaims::FileIndex::Add(const FileIdentity& file, JobId id) {
  byPath.emplace(file.normal, id);
  if (!file.located.empty()) byPath.emplace(file.located, id);
  if (file.inode) byInode.emplace(*file.inode, id);
}

void ResultPathClaims::FileIndex::Remove(const FileIdentity& file, JobId id) {
  EraseOne(byPath, file.normal, id);
  if (!file.located.empty()) EraseOne(byPath, file.located, id);
  if (file.inode) EraseOne(byInode, *file.inode, id);
}

ResultPathClaims::JobId ResultPathClaims::FileIndex::Find(const FileIdentity& file, JobId except) const {
  if (const JobId id = FindOther(byPath, file.normal, except)) return id;
  if (!file.located.empty())
    if (const JobId id = FindOther(byPath, file.located, except)) return id;
  if (file.inode) return FindOther(byInode, *file.inode, except);
  return 0;
}

void ResultPathClaims::FileIndex::Clear() {
  byPath.clear();
  byInode.clear();
}

FileIdentity ResultPathClaims::Identify(const std::string& path, const KnownSource* known) const {
  const std::string normal = LexicallyNormal(path);
  std::optional<FileId> folder = known ? known->folder : std::nullopt;
  const std::string folderPath = FolderPart(normal);
  {
    std::lock_guard lock(foldersMutex_);
    if (folder) {
      folders_.emplace(folderPath, *folder);
    } else if (const auto it = folders_.find(folderPath); it != folders_.end()) {
      folder = it->second;
    }
  }
  if (!folder) {
    // A missing folder is asked again next time: it may have been made meanwhile.
    folder = IdOf(folderPath);
    std::lock_guard lock(foldersMutex_);
    if (folder) folders_.emplace(folderPath, *folder);
  }
  return IdentityOf(normal, folder, known ? known->inode : IdOf(path));
}

ResultPathClaims::JobId ResultPathClaims::Claim(const std::string& sourcePath,
                                                const std::optional<std::string>& resultPath) {
  return Claim(sourcePath, nullptr, resultPath).id;
}

ResultPathClaims::Claimed ResultPathClaims::Claim(const std::string& sourcePath, const KnownSource* known,
                                                  const std::optional<std::string>& resultPath) {
  Entry entry;
  entry.source = Identify(sourcePath, known);
  if (resultPath) entry.result = Identify(*resultPath, nullptr);
  std::lock_guard lock(mutex_);
  if (dropping_ && entry.source.inode) {
    // An existing file that a job of this drop holds as its result did not stand there when that
    // job claimed it (else it could not have started early): the run made it.
    const JobId holder = heldResults_.Find(entry.source, 0);
    if (holder != 0 && holder >= dropFirstId_) {
      const auto it = pending_.find(holder);
      if (it == pending_.end() || !it->second.result->inode) return {.madeDuringDrop = true};
    }
  }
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
  const bool early = !entry.result || !entry.result->inode;
  pending_.emplace(id, std::move(entry));
  return {.id = id, .mayStartEarly = early};
}

void ResultPathClaims::BeginDrop() {
  std::lock_guard lock(mutex_);
  dropping_ = true;
  dropFirstId_ = lastId_ + 1;
}

void ResultPathClaims::EndDrop() {
  std::lock_guard lock(mutex_);
  dropping_ = false;
  EndRunIfIdle();
}

void ResultPathClaims::EndRunIfIdle() {
  if (!pending_.empty() || dropping_) return;
  pendingSources_.Clear();
  heldResults_.Clear();
  std::lock_guard lock(foldersMutex_);
  folders_.clear();
}

void ResultPathClaims::Release(JobId id) {
  std::lock_guard lock(mutex_);
  const auto it = pending_.find(id);
  if (it == pending_.end()) return;
  pendingSources_.Remove(it->second.source, id);
  pending_.erase(it);
  EndRunIfIdle();
}

bool ResultPathClaims::IsPendingSource(const std::string& path, JobId except) const {
  const FileIdentity identity = Identify(path, nullptr);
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
