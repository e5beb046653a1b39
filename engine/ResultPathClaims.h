#pragma once
// The result files of one run and the sources still waiting: a result path is written by one job
// of a run only, never onto a source of a job still queued or running. Jobs claim at queue time,
// in drop order, so which job keeps a contested path never depends on timing. Thread-safe; each
// call costs the same however many jobs the run has.
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "engine/KeyTable.h"
#include "platform/FileIdentity.h"

namespace tavrix {

class ResultPathClaims {
 public:
  using JobId = std::uint64_t;  // 0: a job that claimed nothing

  // What a folder scan already knows of a source: its device and inode.
  struct KnownSource {
    std::optional<FileId> inode;
  };
  struct Claimed {
    JobId id = 0;
    // No later source of the drop can be this job's result (it names no existing file), so the
    // job may start before the drop is claimed whole.
    bool mayStartEarly = false;
    // The source is the result of a job of this drop that may have started: a file the run itself
    // made (or that appeared after the drop began), not one of the drop's sources. Nothing claimed.
    bool madeDuringDrop = false;
  };

  ResultPathClaims() = default;
  ResultPathClaims(const ResultPathClaims&) = delete;
  ResultPathClaims& operator=(const ResultPathClaims&) = delete;
  ~ResultPathClaims();

  // Queue time: the job's source counts as pending until Release, and it claims `resultPath`
  // (nothing: it writes no result) unless an earlier job of this run holds the same file.
  JobId Claim(const std::string& sourcePath, const std::optional<std::string>& resultPath);
  Claimed Claim(const std::string& sourcePath, const KnownSource* known,
                const std::optional<std::string>& resultPath);
  // A drop is being claimed: the run cannot end in between, even when its early jobs all have.
  void BeginDrop();
  void EndDrop();
  // The job has ended. When no job is pending any more the run is over and its results are
  // forgotten: a later run replaces them.
  void Release(JobId id);
  // Whether `path` is the source of a job still queued or running, other than `except`.
  bool IsPendingSource(const std::string& path, JobId except) const;
  // Just before the job runs: 0 when it may write its result, else the code it fails with.
  int CheckBeforeRun(JobId id) const;

 private:
  // Values by job id from the run's first job on: ids are handed out in order, so a slot each
  // instead of a node per job.
  template <typename T>
  struct BySlot {
    JobId first = 1;
    std::deque<std::optional<T>> values;
    T* Find(JobId id) {
      if (id < first || id - first >= values.size() || !values[id - first]) return nullptr;
      return &*values[id - first];
    }
    const T* Find(JobId id) const { return const_cast<BySlot*>(this)->Find(id); }
    void Put(JobId id, T value) {
      while (values.size() <= id - first) values.emplace_back();
      values[id - first] = std::move(value);
    }
    void Erase(JobId id) {
      if (Find(id) != nullptr) values[id - first].reset();
    }
    void Reset(JobId nextFirst) {
      values.clear();
      first = nextFirst;
    }
  };

  // Files by job, found again by their keys: a file is the same when its normal path, its
  // folder and name, or its existing inode is.
  struct FileIndex {
    BySlot<FileIdentity> files;
    KeyTable keys;
    void Add(FileIdentity file, JobId id);
    void Remove(JobId id);
    const FileIdentity* Of(JobId id) const;
    // The first id for `file` other than `except`, 0 when none.
    JobId Find(const FileIdentity& file, JobId except) const;
    void Clear(JobId nextFirst);
  };
  struct Entry {
    bool hasResult = false;
    bool resultExisted = false;  // a file stood at the result path when the job claimed it
    bool holdsResult = false;
    bool resultIsLaterSource = false;  // gave its result up to the job whose source it is
  };

  FileIdentity Identify(const std::string& path, const KnownSource* known) const;
  void EndRunIfIdle();

  mutable std::mutex mutex_;
  BySlot<Entry> pending_;  // jobs queued or running
  std::size_t pendingCount_ = 0;
  FileIndex pendingSources_;
  FileIndex heldResults_;  // kept for the run's whole life: a result path is written once
  JobId lastId_ = 0;
  bool dropping_ = false;
  JobId dropFirstId_ = 0;  // the first job of the drop being claimed
  // The folders of the last paths looked up (a source's and a result's take turns), held open
  // and resolved once: the next file there is looked up by its name alone.
  struct OpenFolder {
    std::string path;
    int fd = -1;
    std::string resolved;
  };
  mutable std::mutex folderMutex_;
  static constexpr std::size_t kOpenFolders = 4;
  mutable std::array<OpenFolder, kOpenFolders> openFolders_;
  mutable std::size_t nextFolder_ = 0;  // the one to give up next
  // The open folder holding `folderPath`, opened now when none does; nullptr when it cannot be.
  const OpenFolder* OpenFolderFor(const std::string& folderPath) const;
};

}  // namespace tavrix
