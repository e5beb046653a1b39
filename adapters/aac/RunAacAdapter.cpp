#include "adapters/aac/RunAacAdapter.h"

#include "adapters/aac/EncodeAac.h"
#include "adapters/support/AdapterSupport.h"
#include "adapters/support/FfmpegEncode.h"
#include "adapters/support/ServeWithRealTool.h"

namespace tavrix::adapters {

int RunAacAdapter(int argc, char** argv, const char* canonicalName, AacArgumentParser parse) {
  if (std::optional<int> status = ServeWithRealTool(argc, argv, canonicalName)) return *status;
  const std::string name = AdapterName(argc > 0 ? argv[0] : canonicalName);
  std::string error;
  const std::optional<AacRequest> request =
      parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), error);
  if (!request) return Fail(name, error, kEncodeFailedStatus);
  return EncodeAac(name, *request);
}

bool TakeSourceAndTarget(const std::vector<std::string>& files, const char* usage, AacRequest& request,
                         std::string& error) {
  if (files.size() != 2) {
    error = usage;
    return false;
  }
  request.source = files[0];
  request.output = files[1];
  return true;
}

}  // namespace tavrix::adapters
