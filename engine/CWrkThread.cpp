#include "engine/CWrkThread.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/OutputFolder.h"
#include "engine/ResultCodes.h"
#include "engine/SourceFormats.h"
#include "engine/ToolRunLog.h"
#include "platform/FileIdentity.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"
#include "platform/PrivateNames.h"
#include "platform/SourceFiles.h"
#include "platform/ToolOutputFiles.h"

namespace tavrix {
namespace {

// The tag exchange files and the side file that carries the source's pictures beside them.
inline constexpr const char* kTagBufferFiles[] = {"tagbuf.txt", "tagbuf.mpc", "tagbuf.pic"};

// The encoders would take any other bytes for raw samples and report success.
bool IsRiffWaveFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 12> header{};
  if (!in.read(header.data(), header.size())) return false;
  const std::string_view h(header.data(), header.size());
  return h.substr(0, 4) == "RIFF" && h.substr(8, 4) == "WAVE";
}

}  // namespace

void MakeJobPathsAbsolute(JobRecord& job) {
  job.sourcePath = MakeAbsolute(job.sourcePath);
  if (!job.targetBase.empty()) job.targetBase = MakeAbsolute(job.targetBase);
}

CWrkThread::CWrkThread(ConversionSteps& steps, WindowPort& window, ShutdownState& shutdown,
                       WorkerShare& share, ResultPathClaims& claims, ResultBlockSource& blocks)
    : steps_(steps),
      window_(window),
      shutdown_(shutdown),
      share_(share),
      queue_(share.queue),
      claims_(claims),
      blocks_(blocks),
      reserveBlock_(HeapResultBlocks().Allocate()) {}

CWrkThread::~CWrkThread() {
  if (thread_.joinable()) {
    PostQuit();
    thread_.join();
  }
}

bool CWrkThread::Start() {
  {
    std::lock_guard lock(share_.folderMutex);
    ++share_.workers;
  }
  try {
    thread_ = std::thread([this] {
      Loop();
      RemovePrivateFolder(privateFolder_);
      WorkerEnded();
    });
    return true;
  } catch (const std::system_error&) {
    WorkerEnded();
    return false;
  }
}

void CWrkThread::WorkerEnded() {
  std::lock_guard lock(share_.folderMutex);
  --share_.workers;
}

bool CWrkThread::TakeOwnFolder() {
  // The run lock keeps every other run out of the run's folder: it is the own folder of a worker
  // that is alone, and of one that can make no other while no worker has it.
  std::lock_guard lock(share_.folderMutex);
  if (share_.workers > 1 || share_.runFolderTaken) {
    std::optional<std::string> folder = MakePrivateFolder({}, "tavrix-worker-");
    if (folder && EnterThreadFolder(*folder)) {
      privateFolder_ = *folder;
      return true;
    }
    const int error = errno;
    if (folder) RemovePrivateFolder(*folder);
    std::fprintf(stderr, "tavrix: a worker could not make a folder of its own: %s\n", std::strerror(error));
  }
  if (share_.runFolderTaken) return false;
  share_.runFolderTaken = true;
  return true;
}

void CWrkThread::PostJob(std::unique_ptr<JobRecord> job) {
  if (job) MakeJobPathsAbsolute(*job);
  queue_.Post(kWmCommand, kJobCommand, std::move(job));
}

void CWrkThread::PostQuit() {
  queue_.Post(kWmCommand, kQuitCommand);
}

void CWrkThread::Join() {
  if (thread_.joinable()) thread_.join();
}

void CWrkThread::Loop() {
  for (;;) {
    MessageQueue<JobRecord>::Message message = queue_.Get();
    if (message.message == kWmQuit) return;
    if (message.message != kWmCommand) continue;
    if (message.command == kQuitCommand) {
      queue_.Post(kWmQuit, 0);
    } else if (message.command == kJobCommand && message.payload) {
      if (!hasFolder_) hasFolder_ = TakeOwnFolder();
      if (!hasFolder_) {
        // Without a folder of its own the worker ends; the job goes to the others, one of which
        // has the run's folder.
        queue_.Post(kWmCommand, kJobCommand, std::move(message.payload));
        return;
      }
      RunJob(std::move(message.payload));
    }
  }
}

void CWrkThread::RunJob(std::unique_ptr<JobRecord> job) {
  ToolRunLog runs;
  const ToolRunLog::Scope bound(runs);
  const std::string entryPath = job->sourcePath;
  job->entryPath = entryPath;
  // What the job converts: only this file is deleted afterwards.
  const std::optional<FileStamp> stamp = StampOf(entryPath);
  // Only a regular file is a source; nothing else is opened or handed to a tool.
  const bool openable = CanOpenAsSource(entryPath);
  const int kind = openable ? steps_.ReadSourceTags(entryPath, state_) : 0;

  if (shutdown_.cancelReleased.load()) {
    state_.sourceId3Block.reset();
    for (const char* name : kTagBufferFiles) DeleteFileAt(name);
    claims_.Release(job->claimId);
    return;
  }

  std::unique_ptr<ResultBlock> block = blocks_.Allocate();
  const bool haveBlock = block != nullptr;
  if (!haveBlock) {
    // No block of its own: report the job through the reserve block so the window never waits
    // for ever, and run no step.
    block = std::exchange(reserveBlock_, nullptr);
    if (!block) {
      state_.sourceId3Block.reset();
      claims_.Release(job->claimId);
      return;
    }
    block->itunesErrorText.clear();
    block->details.reset();
  }
  block->name = FileNamePart(job->sourcePath).substr(0, kResultNameSize - 1);
  JobStarted(block->name);

  int code = kGeneralError;
  if (haveBlock) {
    code = !openable ? kCannotOpenFile : claims_.CheckBeforeRun(job->claimId);
    if (code == kOk) {
      // A killed run's staged results and temporaries in this folder go before new ones join them
      // (and beside the source, where a run that wrote its results there left them).
      RemoveDeadRunLeftovers(FolderPart(job->targetBase));
      RemoveDeadRunLeftovers(FolderPart(entryPath));
      code = Route(*job);
    }
    if (code == kOk) code = FinishResult(*job, kind);
    // Whatever did not take its name goes; what stood at the name is untouched.
    if (!job->stagedPath.empty()) DeleteFileAt(job->stagedPath);
  }
  block->code = code;
  if (code == kItunesFailure) block->itunesErrorText = state_.itunesErrorText;

  for (const char* name : kTagBufferFiles) DeleteFileAt(name);

  // The source goes only when its result is really there and is another file: a WAV moved to the
  // output folder, or with delete-source, never when the user has made it read-only (Windows
  // refuses to delete such a file; here unlink would not). A moved WAV shares its inode with the
  // result: there only the names are compared.
  if (code == kOk && !job->outputPath.empty() && FileExists(job->outputPath)) {
    const bool movedAway =
        job->moveSource && IdentifyFile(entryPath).canonical != IdentifyFile(job->outputPath).canonical;
    const bool deleteAsked = job->deleteSource != 0 && !SameFile(entryPath, job->outputPath);
    if (deleteAsked && !movedAway && IsReadOnlyFile(entryPath))
      runs.Note("source kept: it is read-only (" + entryPath + ")");
    else if (movedAway || deleteAsked)
      DeleteConverted(entryPath, stamp, runs);
  }
  if (haveBlock) {
    try {
      block->details = code == kOk ? runs.Notes() : runs.Details();
    } catch (const std::bad_alloc&) {
      // The job is reported all the same, without its details.
    }
  }
  claims_.Release(job->claimId);

  JobEnded(std::move(block));
  if (!reserveBlock_) reserveBlock_ = HeapResultBlocks().Allocate();
  state_.sourceId3Block.reset();
}

int CWrkThread::FinishResult(JobRecord& job, int kind) {
  if (kind != 0 || state_.sourceId3Block) {
    if (steps_.WriteResultTags(WrittenResult(job), kind, state_) != kOk) return kTagsNotCarried;
  }
  if (const int checked = steps_.CheckResult(job, state_); checked != kOk) return checked;
  if (job.stagedPath.empty()) return kOk;
  // One rename: until here whatever stood at the result's name keeps every byte.
  if (IsReadOnlyFile(job.outputPath)) return kResultReadOnly;
  if (!ReplaceFile(job.stagedPath, job.outputPath)) return kCopyError;
  job.stagedPath.clear();
  return kOk;
}

void CWrkThread::DeleteConverted(const std::string& entryPath, const std::optional<FileStamp>& stamp,
                                 ToolRunLog& runs) {
  if (stamp && StampOf(entryPath) == stamp) {
    DeleteFileAt(entryPath);
    return;
  }
  runs.Note("source kept: it is not the file that was converted (" + entryPath + ")");
  std::fprintf(stderr,
               "tavrix: %s is not the file that was converted (changed or replaced meanwhile); it is kept\n",
               entryPath.c_str());
}

void CWrkThread::JobStarted(const std::string& name) {
  std::lock_guard lock(share_.windowMutex);
  ++share_.busyWorkers;
  window_.SetCaption(name);
}

void CWrkThread::JobEnded(std::unique_ptr<ResultBlock> block) {
  // The drop prompt comes back once no worker is busy and no job waits.
  std::lock_guard lock(share_.windowMutex);
  --share_.busyWorkers;
  if (window_.IsWindow()) {
    window_.PostResult(std::move(block));
    if (share_.busyWorkers == 0 && !queue_.Peek(kWmCommand)) window_.SetCaption(kDropPrompt);
  }
}

int CWrkThread::DecodeThenEncode(Decoder decoder, JobRecord& job) {
  const int decoded = steps_.Decode(decoder, job, state_);
  if (decoded != kOk) return decoded;
  const int encoded = steps_.EncodeJob(job, state_);
  DeleteFileAt(job.sourcePath);
  return encoded;
}

int CWrkThread::Route(JobRecord& job) {
  const SourceFormat* row = FindSourceFormat(job.sourceExt, job);
  if (row == nullptr || (row->action == RouteAction::Decode && !row->decoder)) return kUnsupportedType;
  if (row->action != RouteAction::Decode && !IsRiffWaveFile(job.sourcePath)) return kSourceNotWav;
  // Every route writes beside targetBase, its temporary files first.
  if (const int made = MakeOutputFolder(job.targetBase); made != kOk) return made;
  switch (row->action) {
    case RouteAction::Decode:
      return DecodeThenEncode(row->decoder->id, job);
    case RouteAction::EncodeDirect:
      return steps_.EncodeJob(job, state_);
    case RouteAction::CopyWav: {
      const std::optional<std::string> made = CreatePrivateFile(FolderPart(job.targetBase), ".wav");
      if (!made) return kCopyError;
      const std::string& copy = *made;
      if (!steps_.StageWav(job, copy)) {
        DeleteFileAt(copy);
        return kCopyError;
      }
      job.sourcePath = copy;
      const int code = steps_.EncodeJob(job, state_);
      DeleteFileAt(copy);
      return code;
    }
  }
  return kUnsupportedType;
}

}  // namespace tavrix
