#include "tools/ExtractAdts.h"

#include <optional>
#include <string>

#include "engine/OutputCheck.h"
#include "engine/ResultCodes.h"
#include "platform/Files.h"
#include "platform/ToolOutputFiles.h"
#include "tools/DecoderCommands.h"
#include "tools/SourceSafeWrite.h"
#include "tools/ToolRuns.h"

namespace tavrix {

int ExtractAdts(JobRecord& job, StepContext& ctx) {
  const std::string savedSource = job.sourcePath;
  job.sourcePath = job.outputPath;  // the MP4 input, for the output check below
  job.outputPath = job.targetBase + ".aac";

  const std::optional<std::string> stem = TempStemIfSource(job, job.outputPath);
  const std::string writePath = stem ? *stem + ".aac" : job.outputPath;
  const bool readOnly = IsReadOnlyFile(job.outputPath);
  if (readOnly || (stem && !CreateToolOutputFile(writePath))) {
    DeleteFileAt(job.sourcePath);
    job.sourcePath = savedSource;
    return readOnly ? kResultReadOnly : kCopyError;
  }

  int result = ctx.launcher.Run(PlainRun(BuildAdtsExtractCommand(writePath, job.sourcePath)), kCopyError);
  // The check is made on the MP4 input, and deletes it on failure.
  result = CheckDecoderOutput(job, kAdtsMinimumInput, result);
  // An exit code of 0 counts only with the ADTS file there.
  if (result == kOk && !IsRegularFile(writePath)) result = kNoResultFile;
  if (result == kOk && FileSize(writePath).value_or(0) == 0) {
    DeleteFileAt(writePath);
    result = kResultEmpty;
  }
  if (stem) {
    if (result == kOk && !ReplaceFile(writePath, job.outputPath)) result = kCopyError;
    if (result != kOk) DeleteFileAt(writePath);
  }
  DeleteFileAt(job.sourcePath);
  job.sourcePath = savedSource;
  return result;
}

}  // namespace tavrix
