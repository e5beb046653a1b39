#include "engine/SourceSafeWrite.h"

#include "platform/Files.h"

namespace tavrix {

bool IsJobSource(const JobRecord& job, const std::string& path) {
  if (job.sourceExt.empty() || !FileExists(path)) return false;
  return SameFile(path, job.targetBase + "." + job.sourceExt);
}

std::optional<std::string> TempStemIfSource(const JobRecord& job, const std::string& resultPath) {
  if (!IsJobSource(job, resultPath)) return std::nullopt;
  return SiblingTempName(resultPath);
}

}  // namespace tavrix
