#pragma once
// The conversion worker: one thread that runs one job at a time. Several of them may take jobs
// from one shared queue; each then works in a folder of its own.
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "engine/ConversionSteps.h"
#include "engine/JobRecord.h"
#include "engine/ResultBlock.h"
#include "engine/ResultPathClaims.h"
#include "engine/ToolRunLog.h"
#include "engine/WindowPort.h"
#include "engine/WorkerShare.h"
#include "engine/WorkerState.h"
#include "platform/FileIdentity.h"
#include "platform/MessageQueue.h"

namespace tavrix {

inline constexpr unsigned kJobCommand = 1;
inline constexpr unsigned kQuitCommand = 2;

class CWrkThread {
 public:
  CWrkThread(ConversionSteps& steps, WindowPort& window, ShutdownState& shutdown);
  // One of several workers taking jobs from `share`. With `ownFolder`, the thread makes a
  // folder of its own (removed when it ends) and runs there: the tag exchange files and every
  // other file a tool writes by a fixed name land there, and ReplayGain runs in a private
  // folder beside its WAV. A worker started without one makes it before its next job once
  // share.ownFolders is set.
  CWrkThread(ConversionSteps& steps, WindowPort& window, ShutdownState& shutdown, WorkerShare& share,
             bool ownFolder);
  ~CWrkThread();
  CWrkThread(const CWrkThread&) = delete;
  CWrkThread& operator=(const CWrkThread&) = delete;

  // Starts the thread; false when it cannot be created (or its own folder cannot be made).
  bool Start();
  // WM_COMMAND 1: convert this file; the record now belongs to the worker.
  void PostJob(std::unique_ptr<JobRecord> job);
  // WM_COMMAND 2: quit after the current message.
  void PostQuit();
  // Waits for the thread to end.
  void Join();
  bool Joinable() const { return thread_.joinable(); }

  // The job procedure, on the calling thread (the worker's, or a test's).
  void RunJob(std::unique_ptr<JobRecord> job);

  // The run's result-path claims: a job runs only when it may write its result, and its source
  // stops counting as pending when it ends.
  void UseResultClaims(ResultPathClaims& claims) { claims_ = &claims; }

  // Replaces the allocation of result blocks (tests make it fail).
  void SetBlockAllocator(std::function<std::unique_ptr<ResultBlock>()> allocate) {
    allocateBlock_ = std::move(allocate);
  }

 private:
  void Loop();
  bool EnterOwnFolder();
  void JobStarted(const std::string& name);
  void JobEnded(std::unique_ptr<ResultBlock> block);
  int Route(JobRecord& job);
  int DecodeThenEncode(Decoder decoder, JobRecord& job);
  // Tags the written result, checks it and renames it over the result's name.
  int FinishResult(JobRecord& job, int kind);
  // Deletes the source only while it is still the file the job converted; else says so.
  void DeleteConverted(const std::string& entryPath, const std::optional<FileStamp>& stamp, ToolRunLog& runs);

  ConversionSteps& steps_;
  WindowPort& window_;
  ShutdownState& shutdown_;
  WorkerState state_;
  std::unique_ptr<WorkerShare> ownShare_;  // a worker on its own
  WorkerShare& share_;
  MessageQueue<JobRecord>& queue_;
  const bool ownFolder_ = false;
  std::string folder_;  // the thread's own folder, when it has one
  std::thread thread_;
  std::function<std::unique_ptr<ResultBlock>()> allocateBlock_;
  std::unique_ptr<ResultBlock> reserveBlock_;  // reports a job whose own block could not be had
  ResultPathClaims* claims_ = nullptr;
};

}  // namespace tavrix
