#include "engine/SourceSafeWrite.h"

#include "platform/Files.h"

namespace tavrix {

bool IsJobSource(const JobRecord& job, const std::string& path) {
  if (job.sourceExt.empty() || !FileExists(path)) return false;
  return SameFile(path, job.targetBase + "." + job.sourceExt);
}

}  // namespace tavrix
