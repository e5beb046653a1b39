#include "app/ExistingResult.h"

#include <sys/stat.h>

#include "app/ScanFolder.h"
#include "tools/ResultPath.h"

namespace tavrix {

bool ResultAlreadyThere(const JobRecord& job, const ToolSettings& settings) {
  if (!IsScanExtension(job.sourceExt)) return false;
  const std::optional<std::string> result = ExpectedResultPath(job, settings);
  struct stat st;
  return result && stat(result->c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

}  // namespace tavrix
