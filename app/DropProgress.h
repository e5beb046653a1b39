#pragma once
// The numbers of the progress line: counted as jobs are queued, handed to the workers and
// finished, at a constant cost each however many jobs are queued (the window thread stays free
// with a hundred thousand of them).
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/DropProgressPort.h"

namespace tavrix {

class DropProgress {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  explicit DropProgress(Clock clock = [] { return std::chrono::steady_clock::now(); });

  // A job joined the queue with a source of `bytes`. The first after an idle window starts a
  // new count; within one drop only the drop's first may, though its early jobs may all have
  // finished before the next file is queued.
  void Queued(std::uint64_t bytes);
  // A drop is being taken, and has been taken whole.
  void BeginDrop();
  void EndDrop();
  // The head of the queue went to a worker (its source path).
  void HandedOut(const std::string& sourcePath);
  // A result line was written for the job of source file name `name`.
  void Finished(const std::string& name, int code);
  // The jobs still queued were forgotten (the window is closing).
  void Dropped();

  // The numbers now; the time left counts down between two results.
  DropProgressState State() const;

 private:
  Clock clock_;
  DropProgressState state_;
  bool inDrop_ = false;
  bool dropCounted_ = false;  // the drop being taken has queued a job
  std::chrono::steady_clock::time_point start_{};
  std::chrono::steady_clock::time_point lastDone_{};
  std::deque<std::uint64_t> queuedBytes_;  // in queue order, as the jobs are handed out
  // The jobs out with the workers (a few): file name and source size. Results of several workers
  // come in any order.
  std::vector<std::pair<std::string, std::uint64_t>> out_;
};

}  // namespace tavrix
