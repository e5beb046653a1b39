#include "tools/ReplayGain.h"

#include <optional>

#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "engine/ToolRuns.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"
#include "platform/Process.h"
#include "platform/ToolOutputFiles.h"
#include "tools/DecoderCommands.h"

namespace tavrix {

namespace {

constexpr const char* kWavegainProgram = "wavegain.exe";  // the first word of its command line
constexpr const char* kWavegainAdapter = "wavegain";

int DitherFor(int replayGainMode) {
  if (replayGainMode > 0 && replayGainMode < static_cast<int>(ReplayGainDither.size()))
    return ReplayGainDither[replayGainMode];
  return replayGainMode - 1;  // no such list entry; the number the list's rule would give
}

}  // namespace

bool LevelledByReplacing(const JobRecord& job, ToolLauncher& launcher) {
  if (job.replayGainMode <= 0 || job.formatId == kFormatOgg) return false;
  // The program the launcher will start: ours, not a wavegain of someone's own that might write
  // into the WAV it is given.
  const std::optional<std::string> program = launcher.programs().Find(kWavegainProgram);
  return program && *program == PathAppend(PathAppend(OwnFolder(), kAdaptersFolder), kWavegainAdapter);
}

int ApplyReplayGain(JobRecord& job, StepContext& ctx) {
  std::string workingFolder = FolderPart(job.sourcePath);
  std::optional<std::string> ownFolder;
  if (ctx.state.ownFolders) {
    // Beside other workers: a folder of this job's own, on the WAV's file system, so that
    // wavegain's temporary file meets no other and its rename over the WAV stays one step.
    ownFolder = MakePrivateFolder(workingFolder, ".tavrix-wavegain-");
    if (!ownFolder) return kReplayGainNotStarted;
    workingFolder = AddSeparator(*ownFolder);
  }
  const std::string command = BuildWavegainCommand(job.gainDb, DitherFor(job.replayGainMode), job.sourcePath);
  if (!CreateToolOutputFile(workingFolder + kWavegainTempFile)) {
    if (ownFolder) RemovePrivateFolder(*ownFolder);
    return kReplayGainNotStarted;
  }
  const std::optional<int> exitCode = ctx.launcher.Launch(PlainRun(command, workingFolder));
  DeleteFileAt(workingFolder + kWavegainTempFile);
  if (ownFolder) RemovePrivateFolder(*ownFolder);
  if (!exitCode) return kReplayGainNotStarted;
  return *exitCode;
}

}  // namespace tavrix
