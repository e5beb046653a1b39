#include "tools/EncodeJob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "aac/EncodeWithItunes.h"
#include "aac/ExtractAdts.h"
#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "engine/ToolRuns.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/PrivateNames.h"
#include "platform/ToolOutputFiles.h"
#include "tools/EncoderCommands.h"
#include "tools/EncoderPlan.h"
#include "tools/ReplayGain.h"
#include "tools/WavLength.h"

namespace tavrix {

namespace {

// Creates `path` empty, exclusively and without following links: a private name of this job's.
bool CreateExclusive(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  return fd >= 0 && close(fd) == 0;
}

// A WAV result is the input's bytes under a private name beside the result. The job's own
// temporary WAV is moved there; the user's file is linked there (or copied where it cannot be, and
// always when it is a symbolic link, whose target stays where it is). The user's file goes only
// once the result is in place. `plan` names the private stem's WAV.
int MoveWav(JobRecord& job, const ToolPlan& plan) {
  if (SameFile(job.sourcePath, job.outputPath)) return kOk;
  if (IsReadOnlyFile(job.outputPath)) return kResultReadOnly;
  // Moved, an empty WAV would be a result of 0 bytes.
  if (const std::optional<std::uint64_t> size = FileSize(job.sourcePath); size && *size == 0)
    return kResultEmpty;
  const std::string folder = FolderPart(job.outputPath);
  struct stat st;
  const bool userFile = job.sourcePath == job.entryPath;
  const bool isLink = lstat(job.sourcePath.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  if (userFile && !isLink) {
    if (link(job.sourcePath.c_str(), plan.resultPath.c_str()) == 0) {
      job.stagedPath = plan.resultPath;
      job.moveSource = true;
      return kOk;
    }
  }
  const std::optional<std::string> staged = CreatePrivateFile(folder, plan.resultExtension);
  if (!staged) return kCopyError;
  job.stagedPath = *staged;
  const bool moved = userFile ? CopyFileOver(job.sourcePath, *staged) : MoveFileOver(job.sourcePath, *staged);
  if (!moved) return kCopyError;
  job.moveSource = userFile && !isLink;
  return kOk;
}

// Runs the encoder on the staged record: every name it writes is a private one of this job's.
int RunEncoder(JobRecord& job, StepContext& ctx, const ToolPlan& plan) {
  if (!CreateExclusive(plan.writePath)) return kCopyError;
  job.outputPath = plan.writePath;

  int result = ctx.launcher.Run(PlainRun(plan.commandLine), plan.notStartedCode);
  if (result != kOk && IsSuccessExit(*plan.tool, result)) result = kOk;

  if (result != kOk) {
    DeleteFileAt(plan.writePath);
    return result;
  }
  // Only Nero's AAC is written elsewhere than its result: the MP4 the ADTS stream is taken from.
  const bool extract = plan.writePath != plan.resultPath;
  // Nero's missing or empty MP4 goes on to the extraction, whose input check reports it (1001012).
  if (!extract) {
    if (!IsRegularFile(plan.writePath)) return kNoResultFile;
    if (FileSize(plan.writePath).value_or(0) == 0) {
      DeleteFileAt(plan.writePath);
      return kResultEmpty;
    }
  }
  return extract ? ExtractAdts(job, ctx) : kOk;
}

// The job's encoder writes under a private stem in the output folder; job.outputPath is the name
// the result takes once it is tagged and checked, job.stagedPath the file written.
int EncodeLevelled(JobRecord& job, StepContext& ctx) {
  job.outputPath = job.targetBase;
  const std::string stem = PrivateStem(FolderPart(job.targetBase));
  const ToolPlan plan = PlanEncoder(job, stem, ctx.settings);
  if (plan.action == PlanAction::Nothing) return kGeneralError;
  job.outputPath = job.targetBase + plan.resultExtension;
  if (plan.action == PlanAction::MoveWav) return MoveWav(job, plan);
  // A file the user cannot write is never replaced: nothing is encoded for it.
  if (IsReadOnlyFile(job.outputPath)) return kResultReadOnly;
  if (job.formatId == kFormatMp3) job.mp3Bitrate = Mp3BitrateFor(job);

  JobRecord staged = job;
  staged.targetBase = stem;
  staged.outputPath = stem;
  const int result = plan.action == PlanAction::ItunesConverts ? EncodeWithItunes(staged, ctx)
                                                               : RunEncoder(staged, ctx, plan);
  // What the step left under the stem (the ".aac" after an ADTS extraction) is the worker's to
  // rename or remove.
  if (staged.outputPath != stem && (result == kOk || FileExists(staged.outputPath)))
    job.stagedPath = staged.outputPath;
  return result;
}

}  // namespace

int EncodeJob(JobRecord& job, StepContext& ctx) {
  if (job.replayGainMode != 0) {
    const int gain = ApplyReplayGain(job, ctx);
    if (gain != kOk) return gain;
  }
  // The audio the encoder is given, measured before a WAV result moves it away: the result must
  // hold as much before it takes its name.
  const std::optional<WavLength> given = MeasureWavAudio(job.sourcePath);
  job.givenFrames = given ? given->frames : 0;
  job.givenRate = given ? given->rate : 0;
  return EncodeLevelled(job, ctx);
}

}  // namespace tavrix
