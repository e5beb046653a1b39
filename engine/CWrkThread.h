#pragma once
// The conversion worker: one thread that runs one job at a time in a folder of its own, taking
// jobs from the queue it shares with the run's other workers.
#include <memory>
#include <optional>
#include <thread>

#include "engine/ConversionSteps.h"
#include "engine/JobRecord.h"
#include "engine/ResultBlock.h"
#include "engine/ResultBlockSource.h"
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

// The paths of a job made absolute against the run's folder, on the window thread: a worker may
// work in a folder of its own.
void MakeJobPathsAbsolute(JobRecord& job);

// Every worker is this one shape, one of them or several taking jobs from `share`. Before its
// first job a worker takes a folder of its own for the files tools write by fixed names (the tag
// exchange files among them): the run's folder when it is the run's only worker then, else a new
// private folder, removed when the worker ends.
class CWrkThread {
 public:
  CWrkThread(ConversionSteps& steps, WindowPort& window, ShutdownState& shutdown, WorkerShare& share,
             ResultPathClaims& claims, ResultBlockSource& blocks);
  ~CWrkThread();
  CWrkThread(const CWrkThread&) = delete;
  CWrkThread& operator=(const CWrkThread&) = delete;

  // Starts the thread; false when it cannot be created.
  bool Start();
  // WM_COMMAND 1: convert this file; the record now belongs to the worker.
  void PostJob(std::unique_ptr<JobRecord> job);
  // WM_COMMAND 2: quit after the current message.
  void PostQuit();
  // Waits for the thread to end.
  void Join();
  bool Joinable() const { return thread_.joinable(); }

  // The job procedure, on the calling thread (the worker's; one that calls it itself works in its
  // own current folder). A job runs only when its claim
  // lets it write its result, and its source stops counting as pending when it ends.
  void RunJob(std::unique_ptr<JobRecord> job);

 private:
  void Loop();
  // False: no folder of its own can be had (none can be made, and another worker has the run's).
  bool TakeOwnFolder();
  void WorkerEnded();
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
  WorkerShare& share_;
  MessageQueue<JobRecord>& queue_;
  ResultPathClaims& claims_;
  ResultBlockSource& blocks_;
  WorkerState state_;
  bool hasFolder_ = false;
  std::string privateFolder_;  // the folder the worker made for itself, when it did
  std::thread thread_;
  std::unique_ptr<ResultBlock> reserveBlock_;  // reports a job whose own block could not be had
};

}  // namespace tavrix
