#include "engine/ResultPathClaims.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "engine/ResultCodes.h"
#include "platform/Paths.h"

namespace tavrix {

namespace {

std::array<std::optional<std::size_t>, 3> KeysOf(const FileIdentity& file) {
  return {PathKey(file), CanonicalKey(file), InodeKey(file)};
}

}  // namespace

void ResultPathClaims::FileIndex::Add(FileIdentity file, JobId id) {
  for (const std::optional<std::size_t>& key : KeysOf(file))
    if (key) keys.Add(*key, id);
  files.Put(id, std::move(file));
}

void ResultPathClaims::FileIndex::Remove(JobId id) {
  const FileIdentity* file = files.Find(id);
  if (file == nullptr) return;
  for (const std::optional<std::size_t>& key : KeysOf(*file))
    if (key) keys.Remove(*key, id);
  files.Erase(id);
}

const FileIdentity* ResultPathClaims::FileIndex::Of(JobId id) const {
  return files.Find(id);
}

ResultPathClaims::JobId ResultPathClaims::FileIndex::Find(const FileIdentity& file, JobId except) const {
  for (const std::optional<std::size_t>& key : KeysOf(file)) {
    if (!key) continue;
    const JobId found =
        keys.FindIf(*key, [&](JobId id) { return id != except && SameIdentity(*files.Find(id), file); });
    if (found != 0) return found;
  }
  return 0;
}

void ResultPathClaims::FileIndex::Clear(JobId nextFirst) {
  files.Reset(nextFirst);
  keys.Clear();
}

ResultPathClaims::~ResultPathClaims() {
  for (const OpenFolder& folder : openFolders_)
    if (folder.fd >= 0) close(folder.fd);
}

const ResultPathClaims::OpenFolder* ResultPathClaims::OpenFolderFor(const std::string& folderPath) const {
  for (const OpenFolder& folder : openFolders_)
    if (folder.fd >= 0 && folder.path == folderPath) return &folder;
  // A folder that cannot be opened is asked again next time: it may be made meanwhile.
  const int fd = open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(folderPath.c_str(), nullptr),
                                                             &std::free);
  if (!resolved) {
    close(fd);
    return nullptr;
  }
  OpenFolder& slot = openFolders_[nextFolder_];
  nextFolder_ = (nextFolder_ + 1) % kOpenFolders;
  if (slot.fd >= 0) close(slot.fd);
  slot = {folderPath, fd, resolved.get()};
  return &slot;
}

FileIdentity ResultPathClaims::Identify(const std::string& path, const KnownSource* known) const {
  std::string normal = LexicallyNormal(path);
  std::lock_guard lock(folderMutex_);
  const OpenFolder* folder = OpenFolderFor(FolderPart(normal));
  if (folder == nullptr) {
    std::string canonical = ResolvedAsFarAsItExists(normal);
    return FileIdentity{std::move(normal), std::move(canonical), known ? known->inode : IdOf(path)};
  }
  const std::string name = FileNamePart(normal);
  FileIdentity identity{std::move(normal), PathAppend(folder->resolved, name), std::nullopt};
  if (known) {
    identity.inode = known->inode;
  } else if (struct stat st; fstatat(folder->fd, name.c_str(), &st, 0) == 0) {
    identity.inode = FileId{st.st_dev, st.st_ino};
  }
  return identity;
}

ResultPathClaims::JobId ResultPathClaims::Claim(const std::string& sourcePath,
                                                const std::optional<std::string>& resultPath) {
  return Claim(sourcePath, nullptr, resultPath).id;
}

ResultPathClaims::Claimed ResultPathClaims::Claim(const std::string& sourcePath, const KnownSource* known,
                                                  const std::optional<std::string>& resultPath) {
  FileIdentity source = Identify(sourcePath, known);
  std::optional<FileIdentity> result;
  if (resultPath) result = Identify(*resultPath, nullptr);
  std::lock_guard lock(mutex_);
  if (dropping_ && source.inode) {
    // An existing file that a job of this drop holds as its result did not stand there when that
    // job claimed it (else it could not have started early): the run made it.
    const JobId holder = heldResults_.Find(source, 0);
    if (holder != 0 && holder >= dropFirstId_) {
      const Entry* entry = pending_.Find(holder);
      if (entry == nullptr || !entry->resultExisted) return {.madeDuringDrop = true};
    }
  }
  const JobId id = ++lastId_;
  // An earlier job whose result is this job's source can never run: that source stays pending
  // until this job has ended. It gives the name up now, so this job keeps its own result and no
  // worker's timing can let the earlier one write over the source later.
  while (const JobId holder = heldResults_.Find(source, 0)) {
    Entry* earlier = pending_.Find(holder);
    if (earlier == nullptr) break;  // an ended job's result stays its own
    heldResults_.Remove(holder);
    earlier->holdsResult = false;
    earlier->resultIsLaterSource = true;
  }
  Entry entry;
  entry.hasResult = result.has_value();
  entry.resultExisted = result && result->inode;
  entry.holdsResult = result && heldResults_.Find(*result, 0) == 0;
  if (entry.holdsResult) heldResults_.Add(std::move(*result), id);
  pendingSources_.Add(std::move(source), id);
  pending_.Put(id, entry);
  ++pendingCount_;
  return {.id = id, .mayStartEarly = !entry.resultExisted};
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
  if (pendingCount_ != 0 || dropping_) return;
  pendingSources_.Clear(lastId_ + 1);
  heldResults_.Clear(lastId_ + 1);
  pending_.Reset(lastId_ + 1);
}

void ResultPathClaims::Release(JobId id) {
  std::lock_guard lock(mutex_);
  if (pending_.Find(id) == nullptr) return;
  pendingSources_.Remove(id);
  pending_.Erase(id);
  --pendingCount_;
  EndRunIfIdle();
}

bool ResultPathClaims::IsPendingSource(const std::string& path, JobId except) const {
  const FileIdentity identity = Identify(path, nullptr);
  std::lock_guard lock(mutex_);
  return pendingSources_.Find(identity, except) != 0;
}

int ResultPathClaims::CheckBeforeRun(JobId id) const {
  std::lock_guard lock(mutex_);
  const Entry* found = pending_.Find(id);
  if (found == nullptr || !found->hasResult) return kOk;
  const Entry& entry = *found;
  if (entry.resultIsLaterSource) return kResultIsQueuedSource;
  if (!entry.holdsResult) return kResultNameTaken;
  const FileIdentity* result = heldResults_.Of(id);
  if (result != nullptr && pendingSources_.Find(*result, id) != 0) return kResultIsQueuedSource;
  return kOk;
}

}  // namespace tavrix
