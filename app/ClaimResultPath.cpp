#include "app/ClaimResultPath.h"

#include "app/ScanFolder.h"
#include "tools/ResultPath.h"

namespace tavrix {

ResultPathClaims::Claimed ClaimResultPath(ResultPathClaims& claims, JobRecord& job,
                                          const ToolSettings& settings,
                                          const ResultPathClaims::KnownSource* known) {
  // The scan's extensions are exactly the ones the worker routes.
  std::optional<std::string> result;
  if (IsScanExtension(job.sourceExt)) result = ExpectedResultPath(job, settings);
  const ResultPathClaims::Claimed claimed = claims.Claim(job.sourcePath, known, result);
  job.claimId = claimed.id;
  return claimed;
}

}  // namespace tavrix
