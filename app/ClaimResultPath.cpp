#include "app/ClaimResultPath.h"

#include "app/ScanFolder.h"
#include "tools/ResultPath.h"

namespace tavrix {

void ClaimResultPath(ResultPathClaims& claims, JobRecord& job, const ToolSettings& settings) {
  // The scan's extensions are exactly the ones the worker routes.
  std::optional<std::string> result;
  if (IsScanExtension(job.sourceExt)) result = ExpectedResultPath(job, settings);
  job.claimId = claims.Claim(job.sourcePath, result);
}

}  // namespace tavrix
