#include "aac/ExtractAdts.h"

#include <optional>
#include <string>

#include "engine/OutputCheck.h"
#include "engine/ResultCodes.h"
#include "engine/ToolRuns.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/ToolOutputFiles.h"

namespace tavrix {

std::string BuildAdtsExtractCommand(const std::string& adtsTarget, const std::string& mp4Input) {
  return "faad.exe -a " + Quoted(adtsTarget) + " " + Quoted(mp4Input);
}

int ExtractAdts(JobRecord& job, StepContext& ctx) {
  const std::string savedSource = job.sourcePath;
  job.sourcePath = job.outputPath;  // the MP4 input, for the output check below
  job.outputPath = job.targetBase + ".aac";

  // The encode step names a private stem as the target base, so this is a private name too.
  const std::string writePath = job.outputPath;
  const bool readOnly = IsReadOnlyFile(job.outputPath);
  // faad writes the ADTS file by name: a link left at the result path must not lead it elsewhere.
  if (readOnly || !CreateToolOutputFile(writePath)) {
    DeleteFileAt(job.sourcePath);
    job.sourcePath = savedSource;
    return readOnly ? kResultReadOnly : kCopyError;
  }

  int result = ctx.launcher.Run(PlainRun(BuildAdtsExtractCommand(writePath, job.sourcePath)), kCopyError);
  // The check is made on the MP4 input, and deletes it on failure.
  result = CheckDecoderOutput(job, kAdtsMinimumInput, result);
  // An exit code of 0 counts only with the ADTS file there.
  if (result == kOk && !IsRegularFile(writePath)) result = kNoResultFile;
  if (result == kOk && FileSize(writePath).value_or(0) == 0) result = kResultEmpty;
  // A failed extraction leaves what faad wrote at the result path, but never the empty file made
  // for it.
  if (result != kOk && FileSize(writePath).value_or(0) == 0) DeleteFileAt(writePath);
  DeleteFileAt(job.sourcePath);
  job.sourcePath = savedSource;
  return result;
}

}  // namespace tavrix
