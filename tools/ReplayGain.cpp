#include "tools/ReplayGain.h"

#include <optional>

#include "engine/ResultCodes.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ToolOutputFiles.h"
#include "tools/DecoderCommands.h"
#include "tools/ToolRuns.h"

namespace tavrix {

namespace {

int DitherFor(int replayGainMode) {
  if (replayGainMode > 0 && replayGainMode < static_cast<int>(ReplayGainDither.size()))
    return ReplayGainDither[replayGainMode];
  return replayGainMode - 1;  // no such list entry; the number the list's rule would give
}

}  // namespace

int ApplyReplayGain(JobRecord& job, StepContext& ctx) {
  const std::string workingFolder = FolderPart(job.sourcePath);
  const std::string command = BuildWavegainCommand(job.gainDb, DitherFor(job.replayGainMode), job.sourcePath);
  if (!CreateToolOutputFile(workingFolder + kWavegainTempFile)) return kReplayGainNotStarted;
  const std::optional<int> exitCode = ctx.launcher.Launch(PlainRun(command, workingFolder));
  DeleteFileAt(workingFolder + kWavegainTempFile);
  if (!exitCode) return kReplayGainNotStarted;
  return *exitCode;
}

}  // namespace tavrix
